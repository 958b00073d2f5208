"""The native program starting real processes: the [Default] and pattern
commands, the argument vector the started program gets, the working directory,
Debug, failed starts and the settings editor. The started command is the
native probe, which records its argv and current directory."""
import os
import shutil
import unittest

from posixlib import PONDEL, PROBE, SOURCE_DIR, TempDirTest

USAGE = ("=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n"
         "    ファイル名を引き数に指定して起動して下さい.")
FAILED = "[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?"


class LaunchTest(TempDirTest):
    def setUp(self):
        super().setUp()
        self.docs = self.path("docs")
        os.mkdir(self.docs)
        self.ini = self.path("pondel.ini")

    def settings(self, text, pondel="FormVisible=0\nIniEdit=notepad.exe \"{ini}\"\n"):
        with open(self.ini, "w") as f:
            f.write("[Pondel]\n" + pondel.format(ini=self.ini) + text)
        if "[Pattern1]" not in text:
            with open(self.ini, "a") as f:
                f.write("[Pattern1]\nMaskStr1=*.none\n")

    def file(self, name, folder=None):
        path = os.path.join(folder or self.docs, name)
        with open(path, "w") as f:
            f.write("x")
        return path

    def launch(self, args, answers=None, status=0):
        """status: the exit status expected (1: a start failed, or nothing
        was started)."""
        run = self.run_pondel(["//c" + self.ini] + list(args), answers=answers)
        self.assertEqual(status, run.returncode, run.output)
        return run, [[a.decode() for a in s["argv"][1:]] for s in self.starts()]


class DefaultCommand(LaunchTest):
    def test_one_command_per_file_or_all_in_one(self):
        a, b = self.file("a.txt"), self.file("b b.txt")
        for single, expected in (("0", [[a], [b]]), ("1", [[a, b]])):
            with self.subTest(SingleProc=single):
                self.settings("[Default]\nExecProg=%s $P\nSingleProc=%s\n" % (PROBE, single))
                run, starts = self.launch([a, b])
                self.assertEqual(b"", run.output)
                self.assertEqual(expected, starts)

    def test_names_reach_the_program_unchanged_as_one_argument(self):
        names = ['a "b" $(x);c.txt', "-rf", "`touch gotcha`", "100% & ^x", "back\\slash\\",
                 "tab\there", "*.txt"]
        paths = [self.file(n) for n in names] + [self.path("not here.txt"), ""]
        self.settings("[Default]\nExecProg=%s $P\nSingleProc=1\n" % PROBE)
        run, (start,) = self.launch(paths)
        self.assertEqual(paths, start)
        self.assertFalse(os.path.exists(self.path("gotcha")))
        self.assertFalse(os.path.exists(os.path.join(self.docs, "gotcha")))

    def test_directory_gets_one_trailing_separator(self):
        folder = self.path("My Folder")
        os.mkdir(folder)
        self.settings("[Default]\nExecProg=%s $P\n" % PROBE)
        for given in (folder, folder + "/"):
            with self.subTest(given=given):
                run, (start,) = self.launch([given])
                self.assertEqual([folder + "/"], start)

    def test_placeholder_rules(self):
        a = self.file("a.txt")
        cases = [
            ("%s $P", [a]),
            ("%s $P $P", [a, "$P"]),
            ("%s x\\$P", ["x\\$P", a]),
            ("%s $p", ["$p", a]),
            ("%s", [a]),
            ("%s before $P after", ["before", a, "after"]),
        ]
        for template, argv in cases:
            with self.subTest(template=template):
                self.settings("[Default]\nExecProg=%s\n" % (template % PROBE))
                run, (start,) = self.launch([a])
                self.assertEqual(argv, start)


class WorkingDirectory(LaunchTest):
    def test_exec_path(self):
        other = self.path("other")
        os.mkdir(other)
        a, b = self.file("a.txt"), self.file("b.txt", other)
        cases = [("ExecPath=$P\n", [self.docs, other]),
                 ("ExecPath=$P/ignored\nUseDosName=1\n", [self.docs, other]),
                 ("ExecPath=%s\n" % self.dir, [self.dir, self.dir])]
        for extra, folders in cases:
            with self.subTest(extra=extra):
                self.settings("[Default]\nExecProg=%s $P\n%s" % (PROBE, extra))
                self.run_pondel(["//c" + self.ini, a, b])
                self.assertEqual([f.encode() for f in folders], [s["cwd"] for s in self.starts()])


class FoldersOfCommands(LaunchTest):
    """Pondel started in start/sub dir, with names given from there: each
    command starts from that folder, and a command that starts in another
    folder gets each relative name in a form that names the same file from
    there."""

    def setUp(self):
        super().setUp()
        self.start = self.path("start", "sub dir")
        os.makedirs(os.path.join(self.start, "deeper"))
        self.names = {"../up.txt": self.file("up.txt", self.path("start")),
                      "./dot rel.txt": self.file("dot rel.txt", self.start),
                      "bare rel.txt": self.file("bare rel.txt", self.start),
                      "deeper/down.txt": self.file("down.txt", os.path.join(self.start, "deeper"))}

    def named(self, starts):
        """The file each argument of each start names from the folder it
        started in."""
        return [os.path.realpath(os.path.join(s["cwd"].decode(), a.decode()))
                for s in starts for a in s["argv"][1:]]

    def test_relative_names_name_the_same_file_where_the_command_starts(self):
        expected = [os.path.realpath(p) for p in self.names.values()]
        for extra in ("ExecPath=$P\n", "ExecPath=$P\nSingleProc=1\n",
                      "ExecPath=$P\nUseDosName=1\n", "ExecPath=%s\n" % self.dir, ""):
            with self.subTest(extra=extra):
                self.settings("[Default]\nExecProg=%s $P\n%s" % (PROBE, extra))
                run = self.run_pondel(["//c" + self.ini] + list(self.names), cwd=self.start)
                self.assertEqual(0, run.returncode, run.output)
                starts = self.starts()
                self.assertEqual(expected, self.named(starts))
                if not extra:  # no change of folder: the names as they were given
                    self.assertEqual([n.encode() for n in self.names],
                                     [a for s in starts for a in s["argv"][1:]])

    def test_each_command_starts_where_pondel_started(self):
        self.settings("[Pattern1]\nMaskStr1=*.log\nExecProg=%s $P\nExecPath=$P\n"
                      "[Default]\nExecProg=%s $P\n" % (PROBE, PROBE))
        log = self.file("a.log", os.path.join(self.start, "deeper"))
        run = self.run_pondel(["//c" + self.ini, "deeper/a.log", "bare rel.txt"], cwd=self.start)
        self.assertEqual(0, run.returncode, run.output)
        first, second = self.starts()
        self.assertEqual(os.path.join(self.start, "deeper").encode(), first["cwd"])
        self.assertEqual(self.start.encode(), second["cwd"])
        self.assertEqual([os.path.realpath(log), os.path.realpath(self.names["bare rel.txt"])],
                         self.named([first, second]))


class MessagesAndEditor(LaunchTest):
    def test_failed_start_ok_opens_the_editor_and_cancel_goes_on(self):
        a, b = self.file("a.txt"), self.file("b.txt")
        self.settings("[Default]\nExecProg=/no/such/program $P\n")
        run, starts = self.launch([a, b], answers=["o", "c"], status=1)
        self.assertIn(FAILED.format('/no/such/program "%s"' % a).encode(), run.output)
        self.assertIn(FAILED.format('/no/such/program "%s"' % b).encode(), run.output)
        self.assertEqual([[self.ini]], starts)

    def test_failed_start_without_terminal_goes_on(self):
        a = self.file("a.txt")
        self.settings("[Default]\nExecProg=/no/such/program $P\n")
        run, starts = self.launch([a], status=1)
        self.assertIn(b"[/no/such/program", run.output)
        self.assertEqual([], starts)

    def test_debug_shows_every_command_before_it_starts(self):
        a = self.file("a.txt")
        self.settings("[Default]\nExecProg=%s $P\n" % PROBE,
                      pondel="FormVisible=0\nDebug=1\nIniEdit=notepad.exe x\n")
        run, starts = self.launch([a])
        self.assertIn(("[run status]\nInifile:%s. Section:Default\r\n%s \"%s\"" % (self.ini, PROBE, a))
                      .encode(), run.output)
        self.assertEqual([[a]], starts)

    def test_no_file_opens_the_settings_as_one_argument(self):
        folder = self.path("with space")
        os.mkdir(folder)
        self.ini = os.path.join(folder, "pondel.ini")
        self.settings("")
        run, starts = self.launch([])
        self.assertEqual([[self.ini]], starts)

    def test_no_file_and_no_editor_shows_the_usage_notice(self):
        self.settings("", pondel="FormVisible=0\n")
        run, starts = self.launch([], status=1)
        self.assertEqual([], starts)
        self.assertIn(USAGE.encode(), run.output)

    def test_notepad_falls_back_to_xdg_open(self):
        os.unlink(os.path.join(self.bin, "notepad.exe"))
        os.symlink(PROBE, os.path.join(self.bin, "xdg-open"))
        self.settings("")
        run, starts = self.launch([])
        self.assertEqual([[self.ini]], starts)


class Patterns(LaunchTest):
    def test_files_sorted_by_kind(self):
        a, b, c = self.file("a.txt"), self.file("b.bmp"), self.file("c.log")
        p = "[Pattern1]\nMaskStr1=*.txt\nMaskStr2=*.log\nExecProg=%s P1 $P\n" % PROBE
        d = "[Default]\nExecProg=%s D $P\n" % PROBE
        cases = [
            (p + d, [["P1", a], ["P1", c], ["D", b]]),
            (p + "SingleProc=1\n" + d, [["P1", a, c], ["D", b]]),
            (p + "[Pattern2]\nMaskStr1=*.*\nExecProg=%s P2 $P\n" % PROBE + d,
             [["P1", a], ["P1", c], ["P2", b]]),
            (p.replace("MaskStr2", "MaskStr3") + d, [["P1", a], ["D", b], ["D", c]]),
            ("[Pattern1]\nMaskStr1=*.bmp\nExecProg=\n" + d, [["D", b], ["D", a], ["D", c]]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.settings(text)
                run, starts = self.launch([a, b, c])
                self.assertEqual(expected, starts)

    def test_question_mark_takes_one_character_of_the_locale(self):
        """Under a UTF-8 locale '?' takes one character, however many bytes it
        has; under a Shift_JIS one a double-byte character takes two."""
        cases = [("ja_JP.UTF-8", "ソ.txt".encode(), "?.txt", True),
                 ("ja_JP.UTF-8", "😀.txt".encode(), "?.txt", True),
                 ("ja_JP.UTF-8", "ソ.txt".encode(), "??.txt", False),
                 ("ja_JP.SJIS", "ソ.txt".encode("cp932"), "??.txt", True),
                 ("ja_JP.SJIS", "ソ.txt".encode("cp932"), "?.txt", False)]
        for locale, name, mask, matches in cases:
            with self.subTest(locale=locale, mask=mask, name=name):
                path = os.fsencode(self.docs) + b"/" + name
                open(path, "w").close()
                with open(self.ini, "wb") as f:
                    f.write(b"[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=" + mask.encode() +
                            b"\nExecProg=" + PROBE.encode() + b" P1 $P\n[Default]\nExecProg=" +
                            PROBE.encode() + b" D $P\n")
                run = self.run_pondel(["//c" + self.ini, path], locale=locale)
                self.assertEqual(0, run.returncode, run.output)
                (start,) = self.starts()
                self.assertEqual(b"P1" if matches else b"D", start["argv"][1])
                os.unlink(path)

    def test_new_settings_send_dotted_names_to_pattern1_and_the_rest_to_default(self):
        make, a = self.file("Makefile"), self.file("a.txt")
        folder = self.path("folder")
        os.mkdir(folder)
        self.ini = self.path("new.ini")
        run, starts = self.launch([make, folder, a], answers=["y", ""])
        self.assertEqual([[a], [make], [folder + "/"]], starts)


class Options(LaunchTest):
    """--help, -h and --version as the only argument are options; "--" as the
    first ends the options; anything else is a file."""

    def test_help_and_version_print_and_start_nothing(self):
        version = open(os.path.join(SOURCE_DIR, "VERSION")).readline().strip()
        for args, expected in ((["--help"], "usage: pondel "), (["-h"], "usage: pondel "),
                               (["--version"], "pondel %s\n" % version)):
            with self.subTest(args=args):
                run = self.run_pondel(args)
                self.assertEqual(0, run.returncode)
                self.assertTrue(run.output.decode().startswith(expected), run.output)
                self.assertEqual([], self.starts())

    def test_files_named_like_options_are_files(self):
        # The program beside its own settings, so that no settings option
        # comes before the arguments.
        program = os.path.join(self.dir, "bin", "pondel")
        os.makedirs(os.path.dirname(program))
        shutil.copy(PONDEL, program)
        self.ini = program + ".ini"
        self.settings("[Default]\nExecProg=%s $P\nSingleProc=1\n" % PROBE)
        for args, files in ((["--", "--help"], ["--help"]),
                            (["--help", "a.txt"], ["--help", "a.txt"]),
                            (["--", "--", "-h"], ["--", "-h"]),
                            (["a.txt", "--version"], ["a.txt", "--version"])):
            with self.subTest(args=args):
                run = self.run_pondel(args, program=program)
                self.assertEqual(0, run.returncode, run.output)
                self.assertEqual([files], [[a.decode() for a in s["argv"][1:]]
                                           for s in self.starts()])


if __name__ == "__main__":
    unittest.main()
