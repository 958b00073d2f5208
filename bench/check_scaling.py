"""How pondel-check grows with its input: the time and the peak memory of the
explanation of many files over many masks, of the check of settings of many
patterns, and how many questions of the mask search stay undecided. It is
not a test: nothing here asserts a time or a size.

The first table has a row for each goal of the check at scale:

  explain F x M     pondel-check --settings FILE -- FILES: F files that only
                    the last of M masks takes (M/5 patterns of five masks, as
                    bench/make_case.py writes them), in text and in JSON; the
                    peak beside the size of the settings and of the output
  extension masks   the check of 200,000 patterns of five masks, each its own
                    extension (*.aN ... *.eN): the peak per byte of settings
  mixed masks       the check of 200,000 patterns of five masks of kinds that
                    meet: an extension (*.eN), a mask an earlier ?M*.t?t
                    takes (?N*.t?t, M a prefix of N), one an earlier *.M*
                    takes (*.N*), a name (nameN.*) and another (aN.*)
  undecided         shadow-undecided findings of the mixed masks at 2,000,
                    20,000 and 200,000 patterns, and their share of the patterns

The second table, each shape of settings at each count of patterns: the time,
the time per pattern (a cost linear in the patterns shows as a time per
pattern that stays about the same from one count to the next), the peak and
the summary line.

  extensions   one mask each, every one its own extension (*.e1, *.e2, ...)
  five masks   the scaling case of bench.py: five masks each (*.p1m1 ...)
  shadowed     every pattern *.txt and *.TXT: each one after the first is
               taken first by the first (a finding per pattern)
  mixed        in turn: an extension, a name (nameN.*), a mask that an earlier
               *.txt takes first, a mask that an earlier pattern already has,
               a misspelt key, a key twice and a mask after a gap
  mixed masks  the mixed masks above

The peak is the peak resident set of the check's process (GNU time, from
getrusage), the time the wall-clock time of the run. It needs /usr/bin/time
(scripts/setup.sh bench installs it).

usage: python3 bench/check_scaling.py [--check PROGRAM] [--before PROGRAM]
                                      [--most SECONDS] [--no-goals] [COUNT...]
  --check     the pondel-check to run (default: build/native/pondel-check)
  --before    another pondel-check (an earlier build) whose figures the goals
              table shows beside
  --most      stop a run after SECONDS (default 180) and print it as stopped
  --no-goals  only the second table
  COUNT       the pattern counts of the second table (default: 2000 8000 200000)
"""
import os
import subprocess
import sys
import tempfile
import time

from make_case import settings_text

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
PROGRAM_KEYS = ["[Pondel]", "Version=0.21", "FormVisible=0", "IniEdit=/bin/true x",
                "[Default]", "ExecProg=/bin/true $P"]
COMMAND = ["ExecProg=/bin/true $P"]


def extensions(patterns):
    lines = list(PROGRAM_KEYS)
    for n in range(1, patterns + 1):
        lines += ["[Pattern%d]" % n, "MaskStr1=*.e%d" % n] + COMMAND
    return lines


def five_masks(patterns):
    return settings_text(patterns, "/bin/true").split("\r\n")


def shadowed(patterns):
    lines = list(PROGRAM_KEYS)
    for n in range(1, patterns + 1):
        lines += ["[Pattern%d]" % n, "MaskStr1=*.txt", "MaskStr2=*.TXT"] + COMMAND
    return lines


def mixed(patterns):
    lines = list(PROGRAM_KEYS) + ["[Pattern1]", "MaskStr1=*.txt"] + COMMAND
    kinds = [
        lambda n: ["MaskStr1=*.e%d" % n],
        lambda n: ["MaskStr1=name%d.*" % n],
        lambda n: ["MaskStr1=a%d*.txt" % n, "MaskStr2=*.f%d" % n],
        lambda n: ["MaskStr1=*.e%d" % (n - 4), "MaskStr2=*.g%d" % n],
        lambda n: ["MaskStr1=*.h%d" % n, "ExecProgs=/bin/true $P"],
        lambda n: ["MaskStr1=*.i%d" % n, "MaskStr1=*.j%d" % n],
        lambda n: ["MaskStr1=*.k%d" % n, "MaskStr3=*.l%d" % n],
    ]
    for n in range(2, patterns + 1):
        lines += ["[Pattern%d]" % n] + kinds[n % len(kinds)](n) + COMMAND
    return lines


def five_masks_of(masks_of, first=()):
    def shape(patterns):
        lines = list(PROGRAM_KEYS)
        for n in range(1, patterns + 1):
            masks = list(first) if n == 1 and first else masks_of(n)
            lines.append("[Pattern%d]" % n)
            lines += ["MaskStr%d=%s" % (k + 1, mask) for k, mask in enumerate(masks)]
            lines += COMMAND
        return lines
    return shape


extension_masks = five_masks_of(lambda n: ["*.%s%d" % (letter, n) for letter in "abcde"])
mixed_masks = five_masks_of(
    lambda n: ["*.e%d" % n, "?%d*.t?t" % n, "*.%d*" % n, "name%d.*" % n, "a%d.*" % n],
    first=["*.txt"])

SHAPES = [("extensions", extensions), ("five masks", five_masks), ("shadowed", shadowed),
          ("mixed", mixed), ("mixed masks", mixed_masks)]


def write(path, lines):
    with open(path, "w", newline="") as f:
        for line in lines:
            f.write(line + "\n")
    return os.path.getsize(path)


def run(program, args, most):
    """(seconds, peak resident KB, bytes of output, last line of output);
    seconds None when stopped after most seconds. The peak is GNU time's
    (getrusage of the check's process): a process started from this one would
    begin with this one's resident set as its peak, which it keeps past exec."""
    peak = os.path.join(tempfile.gettempdir(), "pondel-check-peak.%d" % os.getpid())
    start = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak, program] + args,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL,
                            env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
    size = 0
    last = b""
    while True:
        if time.monotonic() - start > most:
            proc.kill()
            proc.wait()
            return None, 0, 0, ""
        chunk = proc.stdout.read(1 << 16)
        if not chunk:
            break
        size += len(chunk)
        last = (last + chunk)[-4096:]
    proc.wait()
    seconds = time.monotonic() - start
    with open(peak) as f:
        kilobytes = int(f.read().split()[-1])
    os.unlink(peak)
    lines = last.decode("utf-8", "replace").splitlines()
    return seconds, kilobytes, size, lines[-1] if lines else ""


def megabytes(kilobytes):
    return kilobytes / 1024.0


def goals(programs, most, folder):
    settings = os.path.join(folder, "pondel.ini")
    names = ["before", "after"] if len(programs) == 2 else ["now"]
    print("Goals (peak = peak resident set; %s)" % ", ".join(
        "%s: %s" % (n, p) for n, p in zip(names, programs)))
    files = os.path.join(folder, "files")
    os.makedirs(files, exist_ok=True)
    paths = []
    for i in range(1, 1001):
        paths.append(os.path.join(files, "f%05d.dat" % i))
        open(paths[-1], "w").close()
    print("  %-40s %-7s %9s %10s %12s" % ("row", "build", "run", "peak", "output"))
    for count, masks in ((100, 1000), (100, 5000), (1000, 5000)):
        with open(settings, "w", newline="") as f:
            f.write(settings_text(masks // 5, "/bin/true"))
        size = os.path.getsize(settings)
        for form in ([], ["--json"]):
            if count == 100 and form:
                continue
            row = "explain %d files x %d masks%s" % (count, masks, " (JSON)" if form else "")
            for name, program in zip(names, programs):
                seconds, peak, output, _ = run(
                    program, form + ["--settings", settings, "--"] + paths[:count], most)
                if seconds is None:
                    print("  %-40s %-7s %9s" % (row, name, "> %.0f s" % most), flush=True)
                    continue
                print("  %-40s %-7s %7.2f s %7.1f MB %9.1f MB   (settings %.2f MB)" % (
                    row, name, seconds, megabytes(peak), output / 1e6, size / 1e6), flush=True)
    for label, shape in (("extension masks", extension_masks), ("mixed masks", mixed_masks)):
        size = write(settings, shape(200000))
        row = "check 200,000 patterns x 5 %s" % label
        for name, program in zip(names, programs):
            seconds, peak, _, summary = run(program, ["--settings", settings], most)
            if seconds is None:
                print("  %-40s %-7s %9s" % (row, name, "> %.0f s" % most), flush=True)
                continue
            print("  %-40s %-7s %7.2f s %7.1f MB   %.2f bytes a byte of %.1f MB; %s" % (
                row, name, seconds, megabytes(peak), peak * 1024.0 / size, size / 1e6,
                summary), flush=True)
    for count in (2000, 20000, 200000):
        write(settings, mixed_masks(count))
        row = "shadow-undecided, mixed masks, %d" % count
        for name, program in zip(names, programs):
            done = subprocess.run([program, "--settings", settings], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
            undecided = done.stdout.count(b"[shadow-undecided]\n")
            print("  %-40s %-7s %9d   %.2f %% of the patterns" % (
                row, name, undecided, 100.0 * undecided / count), flush=True)


def shapes(check, counts, most, folder):
    print("pondel-check --settings FILE: %s (one run each, stopped after %g s)" % (check, most))
    print("  %-11s %9s %11s %14s %10s  %s" % ("shape", "patterns", "run", "per pattern",
                                              "peak", "summary"))
    settings = os.path.join(folder, "pondel.ini")
    for name, shape in SHAPES:
        for count in counts:
            write(settings, shape(count))
            seconds, peak, _, summary = run(check, ["--settings", settings], most)
            if seconds is None:
                print("  %-11s %9d %11s %14s" % (name, count, "> %.0f s" % most, "(stopped)"),
                      flush=True)
                continue
            print("  %-11s %9d %9.2f s %11.2f µs %7d KB  %s" % (
                name, count, seconds, seconds / count * 1e6, peak, summary), flush=True)


def main():
    args = sys.argv[1:]
    check = os.path.join(ROOT, "build", "native", "pondel-check")
    before = None
    most = 180.0
    with_goals = True
    while args and args[0] in ("--check", "--before", "--most", "--no-goals"):
        if args[0] == "--no-goals":
            with_goals = False
            args = args[1:]
            continue
        if args[0] == "--check":
            check = os.path.abspath(args[1])
        elif args[0] == "--before":
            before = os.path.abspath(args[1])
        else:
            most = float(args[1])
        args = args[2:]
    counts = [int(a) for a in args] or [2000, 8000, 200000]
    # The settings go in a folder of the build tree: the profile service reads
    # a settings file anew when a folder on its path changes, and /tmp of a
    # shared machine changes all the time.
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    with tempfile.TemporaryDirectory(dir=os.path.join(ROOT, "build")) as folder:
        if with_goals:
            goals([before, check] if before else [check], most, folder)
            print()
        shapes(check, counts, most, folder)


if __name__ == "__main__":
    main()
