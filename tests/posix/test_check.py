"""pondel-check on the native build: its explanation of a run against what the
real program starts for the same settings and files (the cases of
test_launch.py), each kind of settings fault by one small settings file, the
settings file it takes by default, and its exit status. The command the
settings start is the native probe; pondel-check itself never starts it."""
import functools
import json
import os
import re
import resource
import shutil
import subprocess
import unittest

from posixlib import NATIVE_DIR, PROBE, SOURCE_DIR, environment
from test_launch import LaunchTest

CHECK = os.path.join(NATIVE_DIR, "pondel-check")
OTHER_USER = 65533  # no user of this machine
# Pondel's question in the English locale the check runs in here.
QUESTION = "The settings file [{}] is missing. Create a new one?"


class CheckTest(LaunchTest):
    """The settings, files and folders of test_launch.py, and pondel-check."""

    def run_check(self, args, program=CHECK, path=None, env=None, locale="C.UTF-8", cwd=None,
                  memory=None):
        """Runs pondel-check without a terminal, in an English locale unless
        told otherwise (its texts asserted here are the English ones), with at
        most memory MiB of address space when given (unless it is built with
        AddressSanitizer, which needs more); (status, stdout, stderr) as str."""
        env = environment(locale, extra=dict({"PATH": path or self.bin + ":/usr/bin:/bin",
                                      "PONDEL_PROBE_LOG": self.log, "HOME": self.home},
                                     **(env or {})))

        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (memory << 20, memory << 20))
        limited = memory is not None and not sanitized(program)
        done = subprocess.run([program] + list(args), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=30,
                              cwd=cwd, preexec_fn=limit if limited else None)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def explain(self, files, cwd=None):
        """The explanation's JSON lines for files, checked to have started nothing."""
        status, out, err = self.run_check(["--json", "--settings", self.ini, "--"] + files,
                                          cwd=cwd)
        self.assertFalse(os.path.exists(self.log), "pondel-check started a program")
        return status, [json.loads(line) for line in out.splitlines()]


@functools.lru_cache(None)  # the memory probes ask dozens of times
def sanitized(program):
    """true when program is built with AddressSanitizer, which reserves far more
    address space than a limit of these tests leaves."""
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


class ExplanationIsTheRun(CheckTest):
    """For the settings and files of test_launch.py, the commands that
    pondel-check explains as starting are exactly those the probe records:
    the same argument vectors, in the same order, in the same directories."""

    def assert_same_as_the_run(self, text, files, pondel=None, starts=True, cwd=None):
        if pondel is None:
            self.settings(text)
        else:
            self.settings(text, pondel=pondel)
        status, lines = self.explain(files, cwd=cwd)
        commands = [line for line in lines if line["kind"] == "command"]
        explained = [(c["argv"], c["directory"]) for c in commands if c["starts"]]
        run = self.run_pondel(["//c" + self.ini] + files, cwd=cwd)
        # Pondel's exit status tells what the explanation does: 0 when every
        # file went to a command that starts (or the editor started).
        passed_on = all(line["passed_on"] for line in lines if line["kind"] == "file")
        started = bool(commands) and all(c["starts"] for c in commands)
        self.assertEqual(0 if started and passed_on else 1, run.returncode, run.output)
        recorded = [([a.decode() for a in s["argv"]], s["cwd"].decode()) for s in self.starts()]
        self.assertEqual(recorded, explained)
        self.assertEqual(starts, bool(recorded))
        self.assertEqual(0 if all(c["starts"] for c in commands) else 2, status)
        return lines

    def test_default_command(self):
        a, b = self.file("a.txt"), self.file("b b.txt")
        names = ['a "b" $(x);c.txt', "-rf", "`touch gotcha`", "100% & ^x", "back\\slash\\",
                 "tab\there", "*.txt"]
        odd = [self.file(n) for n in names] + [self.path("not here.txt"), ""]
        folder = self.path("My Folder")
        os.mkdir(folder)
        cases = [
            ("[Default]\nExecProg=%s $P\nSingleProc=0\n" % PROBE, [a, b]),
            ("[Default]\nExecProg=%s $P\nSingleProc=1\n" % PROBE, [a, b]),
            ("[Default]\nExecProg=%s $P\nSingleProc=1\n" % PROBE, odd),
            ("[Default]\nExecProg=%s $P\n" % PROBE, [folder, folder + "/"]),
        ]
        for text, files in cases:
            with self.subTest(text=text, files=files):
                self.assert_same_as_the_run(text, files)

    def test_full_lists_go_on_in_the_next_command(self):
        names = [self.file("document number %03d with a long name.txt" % i) for i in range(200)]
        lines = self.assert_same_as_the_run("[Default]\nExecProg=%s $P\nSingleProc=1\n" % PROBE,
                                            names)
        self.assertGreater(len([line for line in lines if line["kind"] == "command"]), 1)

    def test_placeholder_rules(self):
        a = self.file("a.txt")
        for template in ("%s $P", "%s $P $P", "%s x\\$P", "%s $p", "%s", "%s before $P after"):
            with self.subTest(template=template):
                self.assert_same_as_the_run("[Default]\nExecProg=%s\n" % (template % PROBE), [a])

    def test_working_directory(self):
        other = self.path("other")
        os.mkdir(other)
        a, b = self.file("a.txt"), self.file("b.txt", other)
        for extra in ("ExecPath=$P\n", "ExecPath=$P/ignored\nUseDosName=1\n",
                      "ExecPath=%s\n" % self.dir):
            with self.subTest(extra=extra):
                self.assert_same_as_the_run("[Default]\nExecProg=%s $P\n%s" % (PROBE, extra), [a, b])

    def test_each_command_starts_from_the_starting_directory(self):
        a, b = self.file("a.txt"), self.file("b.log")
        text = ("[Pattern1]\nMaskStr1=*.txt\nExecProg=%s $P\nExecPath=$P\n"
                "[Default]\nExecProg=%s $P\n" % (PROBE, PROBE))
        lines = self.assert_same_as_the_run(text, [a, b])
        first, second = [line for line in lines if line["kind"] == "command"]
        self.assertEqual(self.docs, first["directory"])
        self.assertEqual(lines[0]["starting_directory"], second["directory"])
        self.assertFalse(second["directory_changed"])

    def test_relative_names_reach_a_command_in_another_folder_whole(self):
        start = self.path("start", "sub dir")
        os.makedirs(start)
        self.file("up.txt", self.path("start"))
        self.file("bare rel.txt", start)
        for extra in ("ExecPath=$P\n", "ExecPath=$P\nSingleProc=1\n"):
            with self.subTest(extra=extra):
                lines = self.assert_same_as_the_run(
                    "[Default]\nExecProg=%s $P\n%s" % (PROBE, extra), ["../up.txt", "bare rel.txt"],
                    cwd=start)
                entries = [line["entry"] for line in lines if line["kind"] == "file"]
                self.assertEqual(['"%s/../up.txt"' % start, '"%s/bare rel.txt"' % start], entries)

    def test_patterns(self):
        a, b, c = self.file("a.txt"), self.file("b.bmp"), self.file("c.log")
        p = "[Pattern1]\nMaskStr1=*.txt\nMaskStr2=*.log\nExecProg=%s P1 $P\n" % PROBE
        d = "[Default]\nExecProg=%s D $P\n" % PROBE
        for text in (p + d, p + "SingleProc=1\n" + d,
                     p + "[Pattern2]\nMaskStr1=*.*\nExecProg=%s P2 $P\n" % PROBE + d,
                     p.replace("MaskStr2", "MaskStr3") + d,
                     "[Pattern1]\nMaskStr1=*.bmp\nExecProg=\n" + d):
            with self.subTest(text=text):
                self.assert_same_as_the_run(text, [a, b, c])

    def test_failed_start_and_debug(self):
        a = self.file("a.txt")
        lines = self.assert_same_as_the_run("[Default]\nExecProg=/no/such/program $P\n", [a],
                                            starts=False)
        (message,) = [line for line in lines if line["kind"] == "message"]
        self.assertEqual(["ok_cancel", "Cancel"], [message["buttons"], message["answer"]])
        self.assertIn("The program could not be started", message["text"])

        lines = self.assert_same_as_the_run("[Default]\nExecProg=%s $P\n" % PROBE, [a],
                                            pondel="FormVisible=0\nDebug=1\nIniEdit=notepad.exe x\n")
        kinds = [line["kind"] for line in lines]
        # The Debug message comes before the start it tells of.
        self.assertEqual(["settings", "file", "message", "command", "summary"], kinds)

    def test_xdg_open_stands_in_for_notepad(self):
        os.unlink(os.path.join(self.bin, "notepad.exe"))
        os.symlink(PROBE, os.path.join(self.bin, "xdg-open"))
        lines = self.assert_same_as_the_run("", [self.file("a.txt")])
        (command,) = [line for line in lines if line["kind"] == "command"]
        self.assertEqual(("notepad.exe", "xdg-open"), (command["program_name"], command["stand_in"]))


class Explanation(CheckTest):
    def test_tells_masks_section_entry_and_command_of_each_file(self):
        a, b = self.file("a.txt"), self.file("b b.bmp")
        self.settings("[Pattern1]\nMaskStr1=*.txt\nMaskStr2=*.log\nExecProg=%s P1 $P\n"
                      "[Default]\nExecProg=%s D $P\n" % (PROBE, PROBE))
        status, out, err = self.run_check(["--settings", self.ini, a, b])
        self.assertEqual((0, ""), (status, err))
        self.assertIn("file 2: %s\n"
                      "  tested as b b.bmp\n"
                      "  [Pattern1] MaskStr1=*.txt: no match\n"
                      "  [Pattern1] MaskStr2=*.log: no match\n"
                      "  [Pattern1] MaskStr3 is not set: the masks end\n"
                      "  [Pattern2] has no MaskStr1: the patterns end\n"
                      "  taken by [Default], entry \"%s\", command 2\n" % (b, b), out)
        self.assertIn("command 2: file 2, taken by [Default]\n"
                      "  template: %s D $P (ExecProg of [Default])\n"
                      "  command line: %s D \"%s\"\n"
                      "  argv: [\"%s\", \"D\", \"%s\"]\n" % (PROBE, PROBE, b, PROBE, b), out)

    def test_missing_settings_are_reported_never_created(self):
        self.ini = self.path("new.ini")
        status, out, err = self.run_check(["--settings", self.ini, self.file("a.txt")])
        self.assertEqual(3, status)
        self.assertIn("no settings file there", err)
        self.assertIn(QUESTION.format(self.ini), out)
        self.assertIn("answer: No", out)
        self.assertIn("Pondel would stop here", out)
        self.assertFalse(os.path.exists(self.ini))
        self.assertEqual(3, self.run_check(["--settings", self.ini])[0])
        self.assertFalse(os.path.exists(self.ini))

    def test_settings_without_first_mask_ask_the_question_and_start_nothing(self):
        with open(self.ini, "w") as f:
            f.write("[Pattern1]\nExecProg=%s $P\n" % PROBE)
        status, lines = self.explain([self.file("a.txt")])
        self.assertEqual(2, status)
        self.assertEqual(["settings", "file", "message", "summary"], [l["kind"] for l in lines])
        with open(self.ini) as f:
            self.assertNotIn("MaskStr1", f.read())


@unittest.skipIf(sanitized(CHECK), "AddressSanitizer needs more address space than the limits")
class LargeRuns(CheckTest):
    """Runs of many files over many masks, explained as they go."""

    def test_many_files_over_many_masks_in_little_memory(self):
        # 100 files that only the last of 5,000 masks takes: half a million
        # mask tests, 26 MB of text.
        lines = ["[Default]", "ExecProg=%s $P" % PROBE]
        for n in range(1, 1001):
            lines.append("[Pattern%d]" % n)
            lines += ["MaskStr%d=*.p%dm%d" % (k, n, k) for k in range(1, 6)]
            lines.append("ExecProg=%s $P" % PROBE)
        lines[-2] = "MaskStr5=*.dat"
        self.settings("\n".join(lines) + "\n")
        files = [self.file("f%03d.dat" % i) for i in range(100)]
        for form in ([], ["--json"]):
            with self.subTest(form=form):
                args = form + ["--settings", self.ini, "--"] + files
                whole = self.run_check(args)
                self.assertEqual((0, ""), whole[::2])
                self.assertEqual(whole, self.run_check(args, memory=256))


class SettingsThatCannotBeRead(CheckTest):
    """What is no regular file, what is too large to read, and memory that runs
    out: each told with its reason and status 3, never waited on, never an
    abort."""

    def test_a_fifo_or_a_device_is_refused_without_waiting(self):
        fifo = self.path("pondel.fifo")
        os.mkfifo(fifo)
        a = self.file("a.txt")
        for settings in (fifo, "/dev/zero", "/dev/null"):
            with self.subTest(settings=settings):
                message = "%s: no regular file" % settings
                status, out, err = self.run_check(["--settings", settings], memory=512)
                self.assertEqual((3, ""), (status, out))
                self.assertIn(message, err)
                # Pondel opens it the same way, tells that it cannot read it
                # and starts nothing, as the explanation tells.
                status, out, err = self.run_check(["--json", "--settings", settings, "--", a],
                                                  memory=512)
                self.assertEqual(3, status)
                self.assertIn(message, err)
                lines = [json.loads(line) for line in out.splitlines()]
                self.assertTrue(lines[2]["text"].startswith(
                    "[%s]\nThe settings file is there but cannot be read" % settings),
                    lines[2]["text"])
                self.assertFalse(lines[3]["stages_ran"])
                self.assertEqual(("error", message), (lines[-1]["kind"], lines[-1]["message"][
                    :len(message)]))

    def test_a_file_larger_than_the_check_reads_is_refused(self):
        big = self.path("big.ini")
        with open(big, "wb") as f:
            f.truncate((64 << 20) + 1)
        for settings in (big, "/proc/self/pagemap"):
            message = "%s: larger than 67108864 bytes, the most pondel-check reads" % settings
            for args in (["--settings", settings], ["--json", "--settings", settings],
                         ["--settings", settings, "--", self.file("a.txt")]):
                with self.subTest(args=args):
                    status, out, err = self.run_check(args, memory=512)
                    self.assertEqual(3, status)
                    self.assertIn(message, err)
                    # Nor is a run explained over it.
                    self.assertEqual('{"kind":"error","message":"%s"}\n' % message
                                     if "--json" in args else "", out)

    @unittest.skipIf(sanitized(CHECK), "AddressSanitizer needs more address space than the limit")
    def test_memory_that_runs_out_ends_the_check_with_its_reason(self):
        # The least address space the check starts in, and settings of far more.
        start = next(megabytes for megabytes in range(4, 257, 4)
                     if self.run_check(["--version"], memory=megabytes)[0] == 0)
        with open(self.ini, "wb") as f:
            f.write(BASE.encode() + b"; a comment\n" * 4000000)
        for form in ([], ["--json"]):
            with self.subTest(form=form):
                status, out, err = self.run_check(form + ["--settings", self.ini],
                                                  memory=start + 8)
                self.assertEqual((3, "pondel-check: memory ran out: the check stopped\n"),
                                 (status, err))
                self.assertEqual('{"kind":"error","message":"memory ran out: the check stopped"}\n'
                                 if form else "", out)


# The clean settings the finding cases start from (lines 1 to 8).
BASE = ("[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n"
        "[Default]\nExecProg=notepad.exe $P\n"
        "[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe $P\n")
P2 = "[Pattern2]\nMaskStr1=*.c\n"  # lines 9 and 10 after BASE

# code, severity, line, settings: each file holds exactly that one fault.
FINDINGS = [
    ("unknown-section", "warning", 9, BASE + "[Patern2]\nMaskStr1=*.c\n"),
    ("unknown-key", "warning", 9, BASE + "ExecProgs=notepad.exe $P\n"),
    ("unknown-key", "warning", 9, BASE + "IniEdit=x\n"),
    ("key-outside-section", "warning", 1, "UseDosName=1\n" + BASE),
    ("key-outside-section", "warning", 1, "ExecProg=notepad.exe $P\n" + BASE),
    ("duplicate-section", "warning", 9, BASE + "[Pondel]\nFormVisible=3\n"),
    ("duplicate-key", "warning", 9, BASE + "MaskStr1=*.log\n"),
    ("key-without-value", "warning", 9, BASE + "SingleProc\n"),
    ("stray-line", "warning", 9, BASE + "junk line\n"),
    ("stray-line", "warning", 9, BASE + "[Pattern2\n"),
    ("stray-line", "warning", 1, "junk line\n" + BASE),
    ("pattern-gap", "error", 9, BASE + "[Pattern3]\nMaskStr1=*.c\n"),
    ("pattern-gap", "error", 9, BASE + "[Pattern2]\nMaskStr2=*.c\n"),
    ("mask-gap", "error", 9, BASE + "MaskStr3=*.c\n"),
    ("no-first-mask", "error", 6, BASE.replace("MaskStr1=*.txt\n", "")),
    ("dead-mask", "error", 9, BASE + "MaskStr2=a*b.txt\n"),
    ("dead-mask", "error", 9, BASE + "MaskStr2=*x\n"),
    ("dead-mask", "error", 9, BASE + "MaskStr2=docs/*.txt\n"),
    ("shadowed-pattern", "error", 9, BASE + "[Pattern2]\nMaskStr1=*.TXT\n"),
    ("shadowed-pattern", "error", 9, BASE + "[Pattern2]\nMaskStr1=a*.txt\nMaskStr2=*.txt\n"),
    ("shadowed-mask", "warning", 11, BASE + P2 + "MaskStr2=a*.txt\n"),
    ("no-placeholder", "warning", 11, BASE + P2 + "ExecProg=notepad.exe\n"),
    ("no-placeholder", "warning", 11, BASE + P2 + "ExecProg=notepad.exe $p\n"),
    ("hidden-placeholder", "warning", 11, BASE + P2 + "ExecProg=notepad.exe x\\$P\n"),
    ("extra-placeholder", "warning", 11, BASE + P2 + "ExecProg=notepad.exe $P $P\n"),
    ("program-not-found", "error", 11, BASE + P2 + "ExecProg=no-such-program $P\n"),
    ("program-not-found", "error", 3, BASE.replace("IniEdit=notepad.exe", "IniEdit=no-such-editor")),
    ("directory-missing", "error", 9, BASE + "ExecPath=/no/such/folder\n"),
    ("relative-exec-path", "warning", 9, BASE + "ExecPath=docs\n"),
    ("exec-path-suffix", "warning", 9, BASE + "ExecPath=$P/sub\n"),
    ("unread-key", "warning", 11, BASE + P2 + "ExecPath=/tmp\n"),
    ("empty-default-template", "warning", 5, BASE.replace("ExecProg=notepad.exe $P\n[P",
                                                           "ExecProg=\n[P")),
    ("show-state-range", "warning", 9, BASE + "ExecState=12\n"),
    ("show-state-range", "warning", 9, BASE + "ExecState=-2\n"),
    ("integer-text", "warning", 9, BASE + "SingleProc=yes\n"),
    ("integer-text", "warning", 9, BASE + "UseDosName=4294967297\n"),
    ("form-visible-missing", "warning", 1, BASE.replace("FormVisible=0\n", "")),
    ("form-visible-missing", "warning", 2, BASE.replace("FormVisible=0", "FormVisible=")),
    ("form-visible-zero", "error", 2, BASE.replace("FormVisible=0", "FormVisible=536870912")),
    ("form-visible-wraps", "warning", 2, BASE.replace("FormVisible=0", "FormVisible=5000000")),
    ("empty-iniedit", "warning", 3, BASE.replace("IniEdit=notepad.exe x", "IniEdit=")),
    ("empty-iniedit", "warning", 1, BASE.replace("IniEdit=notepad.exe x\n", "")),
]


class Findings(CheckTest):
    def findings(self, text):
        with open(self.ini, "w") as f:
            f.write(text)
        return self.findings_of_file()

    def findings_of_file(self):
        status, out, err = self.run_check(["--json", "--settings", self.ini])
        lines = [json.loads(line) for line in out.splitlines()]
        self.assertEqual("summary", lines[-1]["kind"])
        return status, [(l["code"], l["severity"], l["line"]) for l in lines[:-1]], lines

    def test_clean_settings_have_no_finding(self):
        self.assertEqual((0, []), self.findings(BASE)[:2])
        status, out, err = self.run_check(["--settings", self.ini])
        self.assertEqual((0, "no findings\n"), (status, out))

    def test_each_kind_of_fault(self):
        for code, severity, line, text in FINDINGS:
            with self.subTest(code=code, text=text):
                status, found, lines = self.findings(text)
                self.assertEqual([(code, severity, line)], found, lines)
                self.assertEqual(2 if severity == "error" else 1, status)

    def test_lines_that_are_not_utf8_are_counted_in_one_finding(self):
        for bad, told in ((1, "this line is not UTF-8, but"),
                          (2, "this line is not UTF-8 (and 1 more line), but"),
                          (3, "this line is not UTF-8 (and 2 more lines), but")):
            with self.subTest(bad=bad):
                with open(self.ini, "wb") as f:
                    f.write(BASE.encode() + b"; \x93\xfa\x96\x7b\n" * bad)
                status, found, lines = self.findings_of_file()
                self.assertEqual([("not-utf8", "error", 9)], found, lines)
                self.assertTrue(lines[0]["reason"].startswith(told), lines[0]["reason"])

    def test_pattern_gap_dead_mask_and_misspelt_key_give_three_findings(self):
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n"
                    "[Default]\nExecProg=notepad.exe $P\n"
                    "[Pattern1]\nMaskStr1=a*b.txt\nExecProgs=notepad.exe $P\n"
                    "[Pattern3]\nMaskStr1=*.txt\nExecProg=notepad.exe $P\n")
        status, out, err = self.run_check(["--settings", self.ini])
        self.assertEqual(2, status)
        self.assertEqual([
            "%s:7: error: MaskStr1=a*b.txt never matches: a '*' stops at the next dot of the "
            "name, so the 'b' after it never matches [dead-mask]" % self.ini,
            "%s:8: warning: unknown key ExecProgs in [Pattern1] is never read (nearest known: "
            "ExecProg) [unknown-key]" % self.ini,
            "%s:9: error: [Pattern3] is never used: the patterns end at [Pattern2], which is "
            "missing [pattern-gap]" % self.ini,
            "3 findings: 2 errors, 1 warning"], out.splitlines())

    def test_masks_that_meet_are_decided_with_the_pattern_that_takes_them(self):
        # 2,000 patterns of masks that meet: ?N*.t?t and *.N* are taken by
        # the first earlier pattern whose number begins N (?3*.t?t takes
        # ?358*.t?t), the others by none.
        lines = ["[Pondel]", "FormVisible=0", "IniEdit=notepad.exe x", "[Default]",
                 "ExecProg=notepad.exe $P", "[Pattern1]", "MaskStr1=*.txt",
                 "ExecProg=notepad.exe $P"]
        expected = []
        for n in range(2, 2001):
            lines.append("[Pattern%d]" % n)
            for key, mask in enumerate(["*.e%d" % n, "?%d*.t?t" % n, "*.%d*" % n,
                                        "name%d.*" % n, "a%d.*" % n], 1):
                lines.append("MaskStr%d=%s" % (key, mask))
                takers = [m for m in range(2, n) if str(n).startswith(str(m))]
                if key in (2, 3) and takers:
                    expected.append((len(lines), "shadowed-mask", "[Pattern%d]" % takers[0]))
            lines.append("ExecProg=notepad.exe $P")
        status, found, records = self.findings("\n".join(lines) + "\n")
        self.assertEqual(1, status)
        taker = re.compile(r"(\[Pattern\d+\]|the patterns before it) takes? every name")
        told = [(r["line"], r["code"], (taker.search(r["reason"]) or [None, r["reason"]])[1])
                for r in records[:-1]]
        # The first that differs, where there is one: a whole list would take
        # long to tell apart.
        self.assertEqual(next(((e, t) for e, t in zip(expected, told) if e != t), None), None)
        self.assertEqual(len(expected), len(told))

    def test_built_in_template_and_its_stand_in(self):
        os.unlink(os.path.join(self.bin, "notepad.exe"))
        text = ("[Pondel]\nFormVisible=0\nIniEdit=%s x\n[Default]\n"
                "[Pattern1]\nMaskStr1=*.txt\nExecProg=%s $P\n" % (PROBE, PROBE))
        with open(self.ini, "w") as f:
            f.write(text)
        status, out, err = self.run_check(["--settings", self.ini], path=self.bin)
        self.assertEqual(2, status)
        self.assertEqual([
            "%s:4: error: ExecProg of [Default] is not set, and the program notepad.exe of its "
            "built-in template notepad.exe $P cannot start: neither it nor a stand-in is found "
            "($VISUAL, $EDITOR, xdg-open) [program-not-found]" % self.ini,
            "1 finding: 1 error, 0 warnings"], out.splitlines())
        os.symlink(PROBE, os.path.join(self.bin, "xdg-open"))
        self.assertEqual(0, self.run_check(["--settings", self.ini], path=self.bin)[0])

    def test_a_program_that_changes_with_the_file_is_not_looked_for(self):
        for template in ("$P", "$P --view", "x$P"):
            with self.subTest(template=template):
                self.assertEqual((0, []), self.findings(BASE + P2 + "ExecProg=%s\n" % template)[:2])

    def test_json_gives_the_same_findings_as_text(self):
        text = BASE + "MaskStr3=*.c\nExecProgs=x\n[Patern2]\n"
        status, found, lines = self.findings(text)
        out = self.run_check(["--settings", self.ini])[1].splitlines()
        self.assertEqual(3, len(found))
        self.assertEqual(["%s:%d: %s: %s [%s]" % (self.ini, l["line"], l["severity"], l["reason"],
                                                  l["code"]) for l in lines[:-1]], out[:-1])
        self.assertEqual({"kind": "summary", "path": self.ini, "errors": 1, "warnings": 2},
                         lines[-1])



# The check's texts by the user's language, as Pondel's own (test_languages.py):
# a findings list, an explanation and the summaries, sampled; the codes, names
# and paths in them stay as they are.
CHECK_JAPANESE = {
    "mask-gap": "{}:9: エラー: MaskStr3 は試されません: [Pattern1] のマスクは MaskStr2 で終わります。"
                "そのキーがないためです [mask-gap]",
    "unknown-section": "{}:10: 警告: 不明なセクション [Patern2] は読まれません (最も近い既知の名前: "
                       "[Pattern2]) [unknown-section]",
    "findings": "指摘 2 件: エラー 1 件、警告 1 件",
    "file": "ファイル 1: {}",
    "match": "  [Pattern1] MaskStr1=*.txt: 一致",
    "taken": "  [Pattern1] が受け取る (項目 \"{}\"、コマンド 1)",
    "commands": "コマンド 1 件、すべて起動します",
    "question": "設定ファイル[{}]がありません。新規に作成しますか?",
}
CHECK_ENGLISH = {
    "mask-gap": "{}:9: error: MaskStr3 is never tried: the masks of [Pattern1] end at MaskStr2, "
                "which is missing [mask-gap]",
    "unknown-section": "{}:10: warning: unknown section [Patern2] is never read (nearest known: "
                       "[Pattern2]) [unknown-section]",
    "findings": "2 findings: 1 error, 1 warning",
    "file": "file 1: {}",
    "match": "  [Pattern1] MaskStr1=*.txt: match",
    "taken": "  taken by [Pattern1], entry \"{}\", command 1",
    "commands": "1 command, every one would start",
    "question": "The settings file [{}] is missing. Create a new one?",
}
CHECK_LANGUAGES = [
    # (locale, LANGUAGE, texts, the character set they are shown in)
    ("ja_JP.UTF-8", None, CHECK_JAPANESE, "utf-8"),
    ("ja_JP.SJIS", None, CHECK_JAPANESE, "cp932"),
    ("C.UTF-8", None, CHECK_ENGLISH, "utf-8"),
    ("C", None, CHECK_ENGLISH, "ascii"),
    ("ja_JP.UTF-8", "en", CHECK_ENGLISH, "utf-8"),
]


class CheckLanguages(CheckTest):
    def run_in(self, locale, language, args):
        env = {"LANGUAGE": language} if language else None
        status, out, err = self.run_check(args, env=env, locale=locale)
        return status, out, err

    def run_bytes(self, locale, language, args):
        env = environment(locale, extra={"PATH": self.bin + ":/usr/bin:/bin", "HOME": self.home,
                                         "LANGUAGE": language})
        done = subprocess.run([CHECK] + args, stdin=subprocess.DEVNULL, capture_output=True,
                              env=env, timeout=30)
        return done.returncode, done.stdout, done.stderr

    def test_findings_and_explanation_are_in_the_users_language(self):
        with open(self.ini, "w") as f:
            f.write(BASE + "MaskStr3=*.c\n[Patern2]\n")
        a = self.file("a.txt")
        for locale, language, texts, charset in CHECK_LANGUAGES:
            with self.subTest(locale=locale, language=language):
                status, out, _ = self.run_bytes(locale, language, ["--settings", self.ini])
                self.assertEqual(2, status)
                self.assertEqual([texts["mask-gap"].format(self.ini),
                                  texts["unknown-section"].format(self.ini), texts["findings"]],
                                 out.decode(charset).splitlines())
                status, out, _ = self.run_bytes(locale, language, ["--settings", self.ini, a])
                lines = out.decode(charset).splitlines()
                for name in ("file", "match", "taken"):
                    self.assertIn(texts[name].format(a), lines)
                self.assertEqual(texts["commands"], lines[-1])

    def test_json_stays_english_but_pondels_messages_follow_the_language(self):
        with open(self.ini, "w") as f:
            f.write(BASE + "MaskStr3=*.c\n[Patern2]\n")
        reasons = {}
        for locale in ("ja_JP.UTF-8", "C.UTF-8"):
            out = self.run_in(locale, None, ["--json", "--settings", self.ini])[1]
            reasons[locale] = [json.loads(line).get("reason") for line in out.splitlines()]
        self.assertEqual(reasons["C.UTF-8"], reasons["ja_JP.UTF-8"])
        self.assertIn("MaskStr3 is never tried: the masks of [Pattern1] end at MaskStr2, which "
                      "is missing", reasons["ja_JP.UTF-8"])
        missing = self.path("new.ini")
        for locale, texts in (("ja_JP.UTF-8", CHECK_JAPANESE), ("C.UTF-8", CHECK_ENGLISH)):
            with self.subTest(locale=locale):
                status, out, err = self.run_in(locale, None, ["--json", "--settings", missing,
                                                              self.file("a.txt")])
                lines = [json.loads(line) for line in out.splitlines()]
                (message,) = [l for l in lines if l["kind"] == "message"]
                self.assertIn(texts["question"].format(missing), message["text"])
                self.assertEqual("No", message["answer"])
                (error,) = [l for l in lines if l["kind"] == "error"]
                self.assertEqual(missing + ": no settings file there (Pondel would offer to "
                                 "create one with its defaults)", error["message"])

    def test_usage_and_its_errors_are_in_the_users_language(self):
        cases = [
            ("ja_JP.UTF-8", "使い方: pondel-check [--settings PATH]", "--json      テキストの代わりに JSON 行で",
             "pondel-check: 不明なオプション、または値のないオプションです: --x"),
            ("C.UTF-8", "usage: pondel-check [--settings PATH]", "--json      JSON lines",
             "pondel-check: unknown option or option without its value: --x"),
        ]
        for locale, usage, option, error in cases:
            with self.subTest(locale=locale):
                status, out, _ = self.run_in(locale, None, ["--help"])
                self.assertEqual(0, status)
                self.assertTrue(out.startswith(usage), out)
                self.assertIn(option, out)
                status, out, err = self.run_in(locale, None, ["--x"])
                self.assertEqual((3, ""), (status, out))
                first, second = err.splitlines()[:2]
                self.assertEqual(error, first)
                self.assertTrue(second.startswith(usage), err)

class SettingsLocationAndStatus(CheckTest):
    def test_default_settings_are_those_of_the_pondel_beside_it(self):
        folder = self.path("my.tools")
        os.mkdir(folder)
        for name, ini in (("pondel-check", "pondel.ini"), ("Tools-CHECK", "Tools.ini"),
                          ("pondel-check-utf8", "pondel-utf8.ini"),
                          ("Tools-Check-UTF8", "Tools-UTF8.ini"),
                          ("pondel-check-old", "pondel.ini"), ("checker", "pondel.ini")):
            with self.subTest(name=name):
                program = os.path.join(folder, name)
                shutil.copy(CHECK, program)
                expected = os.path.join(folder, ini)
                with open(expected, "w") as f:
                    f.write(BASE + "Own=1\n")
                status, out, err = self.run_check([], program=program)
                self.assertEqual(1, status, out + err)
                self.assertTrue(out.startswith(expected + ":9: warning:"), out)
                os.unlink(expected)

    def test_without_settings_beside_its_pondel_it_reads_the_users_as_pondel_does(self):
        folder = self.path("bin")
        os.mkdir(folder)
        program = os.path.join(folder, "pondel-check")
        shutil.copy(CHECK, program)
        user = os.path.join(self.home, ".config", "pondel", "pondel.ini")
        status, out, err = self.run_check([], program=program)
        self.assertEqual(3, status)
        self.assertIn(user + ": no settings file there", err)
        self.assertEqual([], os.listdir(self.home))
        os.makedirs(os.path.dirname(user))
        for settings in (user, os.path.join(folder, "pondel.ini")):
            with self.subTest(settings=settings):
                with open(settings, "w") as f:
                    f.write(BASE + "Own=1\n")
                status, out, err = self.run_check([], program=program)
                self.assertEqual(1, status, out + err)
                self.assertTrue(out.startswith(settings + ":9: warning:"), out)
                # An explained run reads the same file.
                status, out, err = self.run_check(["--json", "a.txt"], program=program)
                self.assertEqual(settings, json.loads(out.splitlines()[0])["path"])

    def test_default_settings_of_another_user_are_an_error(self):
        if os.geteuid() != 0:
            self.skipTest("files of other owners are made by root")
        shared = self.path("shared")
        theirs = os.path.join(shared, "pondel")
        os.makedirs(theirs)
        os.chmod(shared, 0o1777)
        os.chmod(theirs, 0o777)
        os.chown(theirs, OTHER_USER, OTHER_USER)
        ini = os.path.join(theirs, "pondel.ini")
        with open(ini, "w") as f:
            f.write(BASE)
        folder = self.path("bin")
        os.mkdir(folder)
        program = os.path.join(folder, "pondel-check")
        shutil.copy(CHECK, program)
        env = {"XDG_CONFIG_HOME": shared}
        status, out, err = self.run_check([], program=program, env=env)
        self.assertEqual((2, ""), (status, err))
        first = out.splitlines()[0]
        self.assertTrue(first.startswith(ini + ": error: "), first)
        self.assertTrue(first.endswith("[settings-of-another-user]"), first)
        # The explained run shows Pondel's refusal and starts nothing.
        status, out, err = self.run_check(["--json", "a.txt"], program=program, env=env)
        lines = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(2, status)
        self.assertIn(ini, [line for line in lines if line["kind"] == "message"][0]["text"])
        self.assertEqual([], [line for line in lines if line["kind"] == "command"])
        # Named with --settings, the same file is checked as any other.
        status, out, err = self.run_check(["--settings", ini], program=program, env=env)
        self.assertEqual((0, "no findings\n"), (status, out))
        # Their own again: no finding.
        os.chown(theirs, 0, 0)
        self.assertEqual(0, self.run_check([], program=program, env=env)[0])

    def test_help_and_version_go_to_standard_output(self):
        with open(os.path.join(SOURCE_DIR, "VERSION")) as f:
            version = f.readline().strip()
        for help_option, version_option in (("--help", "--version"), ("-h", "-V")):
            with self.subTest(help_option=help_option):
                status, out, err = self.run_check([help_option])
                self.assertEqual((0, ""), (status, err))
                self.assertTrue(out.startswith("usage: pondel-check "), out)
                self.assertIn("--version", out)
                self.assertEqual((0, "pondel-check %s\n" % version, ""),
                                 self.run_check([version_option]))
                # Options come before the files: after "--" a name is a file.
                status, out, err = self.run_check(["--settings", self.path("none.ini"), "--",
                                                   version_option])
                self.assertEqual(3, status)
                self.assertIn("no settings file there", err)

    def test_check_impossible(self):
        os.mkdir(self.path("folder.ini"))
        cases = [
            (["--settings", self.path("folder.ini")], "cannot be read"),
            (["--settings", self.path("missing.ini")], "no settings file there"),
            (["--no-such-option"], "unknown option"),
            (["--settings"], "unknown option or option without its value"),
            (["--settings", self.ini, "//c" + self.ini], "choose the settings with --settings"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                status, out, err = self.run_check(args)
                self.assertEqual(3, status)
                self.assertIn(message, err)

    def test_relative_settings_path_is_taken_from_the_current_directory(self):
        with open(self.ini, "w") as f:
            f.write(BASE)
        env = environment("C.UTF-8", extra={"PATH": self.bin + ":/usr/bin:/bin"})
        done = subprocess.run([CHECK, "--settings", "pondel.ini"], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, env=env, timeout=30)
        self.assertEqual((0, b"no findings\n"), (done.returncode, done.stdout))


# ESC (a screen clear), an OSC sequence ending in BEL (a window title), CR,
# U+009B (the C1 control CSI) as UTF-8, and DEL.
CONTROLS = "\x1b[2J\x1b]0;owned\x07\r\u009b31m\x7f\u202eexe\u2066\u200f\u061c"
# The same as the plain output and JSON show it.
CONTROLS_SHOWN = ("\\033[2J\\033]0;owned\\a\\r\\302\\23331m\\177\\342\\200\\256exe"
                  "\\342\\201\\246\\342\\200\\217\\330\\234")
CONTROLS_JSON = ("\\u001b[2J\\u001b]0;owned\\u0007\\r\\u009b31m\\u007f\\u202eexe\\u2066"
                 "\\u200f\\u061c")
BIDI_CONTROLS = set(range(0x202A, 0x202F)) | set(range(0x2066, 0x206A)) | {0x200E, 0x200F, 0x061C}


def raw_controls(text):
    """The control characters of text but its line feeds: C0, DEL and C1, and
    the bidirectional controls."""
    return [c for c in text if (ord(c) < 32 and c != "\n") or 0x7F <= ord(c) <= 0x9F or
            ord(c) in BIDI_CONTROLS]


class ControlCharactersOfArguments(CheckTest):
    """An argument holding control characters never reaches standard output or
    standard error raw, so it cannot drive the terminal: the plain output shows
    them escaped, JSON as \\u escapes that read back as the argument."""

    def test_usage_errors_show_the_argument_escaped(self):
        self.settings("")
        cases = [
            (["--x" + CONTROLS], "unknown option or option without its value: --x"),
            (["--settings", self.ini, "//c" + CONTROLS], "Pondel would take //c"),
            (["--json", "--settings", self.ini, "--", "a.txt", "//C" + CONTROLS],
             "Pondel would take //C"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                status, out, err = self.run_check(args)
                self.assertEqual(3, status)
                self.assertIn(message + CONTROLS_SHOWN, err)
                self.assertEqual([], raw_controls(out + err))

    def test_settings_path_and_file_in_text_and_json(self):
        self.settings("[Default]\nExecProg=%s $P\n" % PROBE)
        name = self.file("name" + CONTROLS + ".txt")
        missing = self.path("missing" + CONTROLS + ".ini")
        for args in (["--settings", self.ini, name], ["--settings", missing, name],
                     ["--settings", missing]):
            with self.subTest(args=args):
                status, out, err = self.run_check(args)
                self.assertEqual([], raw_controls(out + err))
                self.assertIn(CONTROLS_SHOWN, out if name in args else err)
                status, out, err = self.run_check(["--json"] + args)
                self.assertEqual([], raw_controls(out + err))
                self.assertIn(CONTROLS_JSON, out)
                lines = [json.loads(line) for line in out.splitlines()]
                if missing in args:
                    self.assertIn(CONTROLS_SHOWN, err)
                    self.assertIn(missing, lines[-1]["message"])
                else:
                    self.assertEqual(name, lines[1]["path"])

if __name__ == "__main__":
    unittest.main()
