"""Runs two builds of pondel-check side by side and compares what they write:
standard output byte for byte, and the exit status. It is how a change to
the check's inner workings is shown to keep its output: build the check as it
was (for instance `git worktree add /tmp/check-old main` and build it there),
then run this with the old program and the new.

The cases:
  shapes      the settings of bench/check_scaling.py, checked (text, JSON)
  explained   the cases of bench/make_case.py (files that only the last mask
              of the last pattern takes) and the mixed settings with files of
              every kind, explained (text, JSON), with SingleProc 1 and 0
  generated   COUNT settings files made at random from the pieces of real
              ones (sections, masks of stars, '?', dots, separators and
              double-byte characters, keys misspelt, twice, without '=' or
              before the first section, gaps), each checked and explained for
              a few files, in a UTF-8 and a Shift_JIS locale

usage: python3 bench/check_side_by_side.py OLD NEW [--count N] [--seed N]
                                           [--where-old-decides] [--no-stray-lines]
                                           [--keep FOLDER]
  --count              generated settings files (default 3000)
  --seed               of the random cases (default 1)
  --where-old-decides  compare the findings where OLD decides: the lines that
                       OLD reports shadow-undecided, and the summaries, may
                       differ, and where OLD tells that the patterns before a
                       mask take its every name, NEW may name the one pattern
                       that does (OLD's search of it may have run out of room)
  --no-stray-lines     generate no line without '=' that names no key Pondel
                       reads (for a build from before such lines were told as
                       stray lines rather than unknown keys)
  --keep               keep the cases that differ in FOLDER
Prints each case that differs (the first lines where it does) and a count;
the exit status is 1 when any differs.
"""
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_scaling import SHAPES  # noqa: E402
from make_case import settings_text  # noqa: E402

LOCALES = ["C.UTF-8", "ja_JP.SJIS"]


def run(program, args, folder, locale):
    """Runs program, which the check's output names (the Pondel beside it), from
    one place for both builds: its folder is moved to folder/bin for the run."""
    place = os.path.join(folder, "bin")
    os.rename(os.path.dirname(program), place)
    try:
        env = {"PATH": "/usr/bin:/bin", "HOME": folder, "LC_ALL": locale}
        done = subprocess.run([os.path.join(place, "pondel-check")] + args, cwd=folder,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=600)
    finally:
        os.rename(place, os.path.dirname(program))
    return done.returncode, done.stdout


def placed(out, as_json):
    """Each line of out, with the settings line it tells of ("summary" for the
    summary) and whether it reports shadow-undecided."""
    for line in out.splitlines():
        if as_json:
            record = json.loads(line)
            place = record.get("line") if record["kind"] == "finding" else "summary"
            yield line, place, record.get("code") == "shadow-undecided"
        else:
            yield line, text_place(line), line.endswith(b"[shadow-undecided]")


def text_place(line):
    if b": " not in line:
        return "summary"
    place = line.split(b": ")[0]
    return place.rsplit(b":", 1)[1] if b":" in place else None


def undecided_lines(out, as_json):
    """The lines of the settings that out reports shadow-undecided."""
    return {place for _, place, undecided in placed(out, as_json) if undecided}


TAKER = re.compile(rb"\[[^]]*\] takes every name")
EARLIER = b"the patterns before it take every name"


def where_decided(out, undecided, as_json):
    return [line for line, place, _ in placed(out, as_json)
            if place not in undecided and place != "summary"]


def same_where_decided(old, new):
    """true when the lines are the same, but for a taker NEW names where OLD
    tells of the patterns before."""
    if len(old) != len(new):
        return False
    return all(a == b or (EARLIER in a and TAKER.sub(EARLIER, b) == a)
               for a, b in zip(old, new))


class Comparison:
    def __init__(self, old, new, where_old_decides, keep):
        self.old, self.new = old, new
        self.where_old_decides = where_old_decides
        self.keep = keep
        self.cases = 0
        self.differing = 0

    def compare(self, name, args, folder, locale="C.UTF-8", check_mode=False):
        self.cases += 1
        old = run(self.old, args, folder, locale)
        new = run(self.new, args, folder, locale)
        as_json = "--json" in args
        if self.where_old_decides and check_mode:
            undecided = undecided_lines(old[1], as_json)
            same = same_where_decided(where_decided(old[1], undecided, as_json),
                                      where_decided(new[1], undecided, as_json))
        else:
            same = old == new
        if same:
            return
        self.differing += 1
        print("DIFFERS: %s (%s, %s): status %d and %d" % (name, " ".join(args), locale,
                                                          old[0], new[0]))
        old_lines, new_lines = old[1].splitlines(), new[1].splitlines()
        for i, (a, b) in enumerate(zip(old_lines + [b""] * len(new_lines),
                                       new_lines + [b""] * len(old_lines))):
            if a != b:
                print("  line %d\n    old: %r\n    new: %r" % (i + 1, a[:300], b[:300]))
                break
        if self.keep:
            target = os.path.join(self.keep, "case%d" % self.differing)
            shutil.copytree(folder, target, dirs_exist_ok=True)
            with open(os.path.join(target, "args"), "w") as f:
                f.write(json.dumps([args, locale]) + "\n")


# ---- Generated settings -------------------------------------------------------

MASK_PIECES = ["*", "*", "?", ".", "a", "b", "B", "txt", "TXT", "c", "log", "\\", "/", "e1",
               "x", "\x83\x5c", "\x82\xa0", "*.", ".*", "??", "1"]
KEYS = ["ExecProg", "ExecPath", "ExecState", "SingleProc", "UseDosName", "ExecProgs", "execprog",
        "MaskStr", "junk line", "; comment", "IniEdit", "FormVisible", "Debug", ""]
# The keys that a line without '=' may hold when no stray line is to be made.
READ_KEYS = ["ExecProg", "ExecPath", "ExecState", "SingleProc", "UseDosName", "execprog",
             "; comment"]
PROGRAMS = ["/bin/true", "/usr/bin/env", "notepad.exe", "no-such-program", "$P", "\"/bin/true\"",
            "C:\\Program Files\\x.exe", "/bin/tr\\ue"]


REAL_MASKS = ["*.txt", "*.TXT", "a*.txt", "*.*", "*", "?.c", "*.c", "*.t?t", "a?.txt", "b*",
              "*.log", "x.*", "*.e1", "?*.txt", "*.\x83\x5c", "dir\\"]


def random_mask(rng):
    if rng.random() < 0.5:
        return rng.choice(REAL_MASKS)
    return "".join(rng.choice(MASK_PIECES) for _ in range(rng.randint(1, 5)))


def random_template(rng):
    program = rng.choice(PROGRAMS)
    tail = rng.choice([" $P", " $P", " $p", "", " x\\$P", " $P $P", " -a $P b", " \"$P\""])
    return program + tail


def random_value(rng, key):
    if key.lower().startswith("execprog"):
        return random_template(rng)
    if key == "ExecPath":
        return rng.choice(["", "$P", "/tmp", "docs", "/no/such", "$P/x"])
    if key in ("ExecState", "FormVisible", "Debug", "SingleProc", "UseDosName"):
        return rng.choice(["0", "1", "-1", "3", "12", "yes", "", "4294967297", " 2"])
    return rng.choice(["", "x", "notepad.exe x", "/bin/true \"a b\""])


def random_settings(rng, stray_lines=True):
    lines = []
    if rng.random() < 0.2:
        lines.append("%s=%s" % (rng.choice(["ExecProg", "UseDosName", "x"]),
                                random_template(rng)))
    if rng.random() < 0.8:
        lines += ["[Pondel]", "FormVisible=%s" % rng.choice(["0", "3", "", "536870912"]),
                  "IniEdit=%s" % rng.choice(["/bin/true x", "notepad.exe x", ""])]
        if rng.random() < 0.3:
            lines.append("Debug=1")
    if rng.random() < 0.8:
        lines += ["[Default]", "ExecProg=%s" % random_template(rng)]
        if rng.random() < 0.5:
            lines.append("SingleProc=%s" % rng.choice(["0", "1"]))
    numbers = list(range(1, rng.randint(1, 9)))
    if rng.random() < 0.2 and numbers:
        numbers.remove(rng.choice(numbers))
    for n in numbers:
        lines.append(rng.choice(["[Pattern%d]", "[pattern%d]", "[Pattern%d]", "[Patern%d]"]) % n)
        masks = list(range(1, rng.randint(1, 6)))
        if rng.random() < 0.2 and masks:
            masks.remove(rng.choice(masks))
        for k in masks:
            lines.append("MaskStr%d=%s" % (k, random_mask(rng)))
        for _ in range(rng.randint(0, 4)):
            key = rng.choice(KEYS)
            bare = key in ("junk line", "; comment") or rng.random() < 0.05
            if bare and (stray_lines or key in READ_KEYS):
                lines.append(key)
            elif bare:
                continue
            else:
                lines.append("%s=%s" % (key or "MaskStr%d" % rng.randint(1, 6),
                                        random_value(rng, key)))
        if rng.random() < 0.1:
            lines.append("[Pattern%d]" % n)
    if rng.random() < 0.1:
        lines.append("[Unknown]")
    return lines


def random_files(rng):
    names = ["a.txt", "B.TXT", "c.log", "x", "e1.e1", "dir\\", "dir/", "a..txt", "\x83\x5c.txt",
             "n.o.d", "nothing", ".txt", "1.b"]
    return [rng.choice(names) for _ in range(rng.randint(1, 6))]


# ---- The cases ----------------------------------------------------------------

def write(path, lines, line_end="\n"):
    with open(path, "wb") as f:
        f.write((line_end.join(lines) + line_end).encode("latin-1"))


def shapes(comparison, folder):
    settings = os.path.join(folder, "pondel.ini")
    for name, shape in SHAPES:
        for count in (2000, 20000) if name == "mixed masks" else (2000,):
            write(settings, shape(count))
            for args in (["--settings", settings], ["--json", "--settings", settings]):
                comparison.compare("shape %s, %d patterns" % (name, count), args, folder,
                                   check_mode=True)


def explained(comparison, folder):
    settings = os.path.join(folder, "pondel.ini")
    files = os.path.join(folder, "files")
    os.makedirs(files, exist_ok=True)
    for patterns, count in ((1, 1), (10, 50), (100, 20), (300, 3)):
        names = []
        for i in range(1, count + 1):
            names.append(os.path.join(files, "f%05d.dat" % i))
            open(names[-1], "w").close()
        for single in ("1", "0"):
            with open(settings, "w", newline="") as f:
                f.write(settings_text(patterns, "/bin/true", single))
            for form in ([], ["--json"]):
                comparison.compare("explain %d patterns, %d files, SingleProc %s"
                                   % (patterns, count, single),
                                   form + ["--settings", settings, "--"] + names, folder)
    kinds = ["a.txt", "b.e5", "name9.x", "a12.txt", "z.f12", "q.h10", "docs/y.k3", "none"]
    for name, shape in SHAPES:
        write(settings, shape(200))
        for form in ([], ["--json"]):
            comparison.compare("explain shape " + name, form + ["--settings", settings, "--"]
                               + kinds, folder)


def generated(comparison, folder, count, seed, stray_lines):
    rng = random.Random(seed)
    settings = os.path.join(folder, "pondel.ini")
    for i in range(count):
        lines = random_settings(rng, stray_lines)
        write(settings, lines, rng.choice(["\n", "\r\n"]))
        locale = LOCALES[i % len(LOCALES)]
        form = [] if i % 4 < 2 else ["--json"]
        comparison.compare("generated %d" % i, form + ["--settings", settings], folder, locale,
                           check_mode=True)
        comparison.compare("generated %d" % i, form + ["--settings", settings, "--"]
                           + random_files(rng), folder, locale)


def main():
    args = sys.argv[1:]
    options = {"--count": "3000", "--seed": "1", "--keep": None}
    where_old_decides = False
    stray_lines = True
    programs = []
    while args:
        if args[0] == "--where-old-decides":
            where_old_decides = True
            args = args[1:]
        elif args[0] == "--no-stray-lines":
            stray_lines = False
            args = args[1:]
        elif args[0] in options:
            options[args[0]] = args[1]
            args = args[2:]
        else:
            programs.append(os.path.abspath(args[0]))
            args = args[1:]
    if len(programs) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        copies = []
        for n, program in enumerate(programs):
            os.mkdir(os.path.join(folder, "build%d" % n))
            copies.append(os.path.join(folder, "build%d" % n, "pondel-check"))
            shutil.copy(program, copies[-1])
        comparison = Comparison(copies[0], copies[1], where_old_decides, options["--keep"])
        shapes(comparison, folder)
        explained(comparison, folder)
        generated(comparison, folder, int(options["--count"]), int(options["--seed"]),
                  stray_lines)
    print("%d cases, %d differ" % (comparison.cases, comparison.differing))
    sys.exit(1 if comparison.differing else 0)


if __name__ == "__main__":
    main()
