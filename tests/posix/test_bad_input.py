"""The native program on bad input: settings files of random bytes, of 10 MB,
with lines of 100,000 bytes, with NUL bytes and with a UTF-8 byte-order mark;
5,000 file arguments; an argument of 40,000 bytes; a "//c" path of 2,000
bytes; a settings file that cannot be read and one in a folder that cannot be
written. Every run ends by itself within its timeout, with exit status 0: a
file of random bytes gets the creation question (No touches nothing, Yes
writes the defaults and goes on); a large file or long lines are read to the
end, values cut at 1023 bytes; names and values end at a NUL; every one of
5,000 arguments reaches a command once, in order; an argument too long to pass
on is named in a message and the other files start; a "//c" path too long is
named in a message and nothing starts; a file that cannot be read is named in
a message and nothing starts; one that cannot be written gets the question,
and Yes tells that it was not written, and nothing starts.

The tests run as root here, and root reads and writes everything: a file that
cannot be read is a directory or a FIFO in its place, or a file of mode 000
read by another user (setpriv drops to nobody), and a folder that cannot be
written is one of mode 555 for that user."""
import os
import random
import shutil
import stat
import unittest

from posixlib import PONDEL, PROBE, TempDirTest

QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"
NOTICE = "    デフォルト値で設定ファイル(.ini)を更新しました."
PATH_TOO_LONG = "設定ファイルのパスが長すぎます (1023 バイトまで):\n{}"
ARGUMENT_TOO_LONG = "[{}]\nパスが長すぎるため、このファイルは起動するコマンドに渡せません (1023 バイトまで)."
UNREADABLE = ("[{}]\n設定ファイルはありますが読めません (ファイルでないか、読む権限がありません). "
              "何も起動しません.")
NOT_WRITTEN = "[{}]\n設定ファイルを書き込めませんでした. 何も起動しません."


class BadInputTest(TempDirTest):
    def setUp(self):
        super().setUp()
        self.ini = self.path("pondel.ini")
        self.a = self.path("a.txt")
        self.b = self.path("b.bmp")
        for name in (self.a, self.b):
            with open(name, "w") as f:
                f.write("x")

    def write_settings(self, data, path=None):
        with open(path or self.ini, "wb") as f:
            f.write(data)
        return path or self.ini

    def launch(self, args, settings=None, status=0, **options):
        """Runs the program with //c and args; returns the run and the
        arguments each start got (after the program), in start order. status:
        the exit status expected (1: a file was not passed on, or nothing was
        dispatched)."""
        run = self.run_pondel(["//c" + (settings or self.ini)] + list(args), **options)
        self.assertEqual(status, run.returncode, run.output[-2000:])
        return run, [[a.decode("utf-8", "surrogateescape") for a in s["argv"][1:]]
                     for s in self.starts()]


class BadSettingsFiles(BadInputTest):
    def test_random_bytes_are_a_file_without_settings(self):
        data = bytes(random.Random(6).getrandbits(8) for _ in range(65536))
        for locale in ("ja_JP.UTF-8", "ja_JP.SJIS"):
            with self.subTest(locale=locale):
                self.write_settings(data)
                # No terminal: the question takes No; nothing is written or started.
                run, starts = self.launch([self.a], locale=locale, status=1)
                self.assertIn(QUESTION.format(self.ini).encode("utf-8" if "UTF" in locale else "cp932"),
                              run.output)
                self.assertEqual([], starts)
                with open(self.ini, "rb") as f:
                    self.assertEqual(data, f.read())
                # Yes: the defaults are added after the bytes, and the run goes on with them.
                run, starts = self.launch([self.a], locale=locale, answers=["y", ""])
                self.assertIn(NOTICE.encode("utf-8" if "UTF" in locale else "cp932"), run.output)
                self.assertEqual([[self.a]], starts)
                with open(self.ini, "rb") as f:
                    written = f.read()
                self.assertTrue(written.startswith(data))
                self.assertIn(b"[Pattern1]", written[len(data):])

    def test_ten_megabytes_are_read_to_their_end(self):
        filler = b"".join(b"key%07d=%s\n" % (i, b"v" * 80) for i in range(115000))
        self.assertGreater(len(filler), 10 * 1024 * 1024)
        self.write_settings(b"[Pondel]\nFormVisible=0\n[Filler]\n" + filler +
                            b"[Pattern1]\nMaskStr1=*.txt\nExecProg=%s P1 $P\n"
                            b"[Default]\nExecProg=%s D $P\n" % (PROBE.encode(), PROBE.encode()))
        run, starts = self.launch([self.a, self.b], timeout=120)
        self.assertEqual(b"", run.output)
        self.assertEqual([["P1", self.a], ["D", self.b]], starts)

    def test_lines_of_a_hundred_thousand_bytes(self):
        long_line = 100000
        template = PROBE + " $P "
        self.write_settings(
            b"[Pondel]\nFormVisible=0\n"
            b";" + b"c" * long_line + b"\n"
            b"[" + b"S" * long_line + b"]\n" +
            b"K" * long_line + b"=v\n"
            b"[Pattern1]\nMaskStr1=*.none\nMaskStr2=" + b"a" * long_line + b"\nMaskStr3=*.txt\n"
            b"ExecProg=" + template.encode() + b"x" * long_line + b"\n")
        run, starts = self.launch([self.a])
        self.assertEqual(b"", run.output)
        # The template is cut at 1023 bytes, as every value read.
        self.assertEqual([[self.a, "x" * (1023 - len(template))]], starts)

    def test_nul_bytes_end_names_and_values(self):
        self.write_settings(
            b"[Pondel]\nFormVisible=0\n\0\0\0\n"
            b"[Pattern1]\nMaskStr1=*.txt\0*.bmp\nExecProg=%s P1 $P\0 ignored\n"
            b"[Default]\nExecProg=%s D $P\n" % (PROBE.encode(), PROBE.encode()))
        run, starts = self.launch([self.a, self.b])
        self.assertEqual(b"", run.output)
        self.assertEqual([["P1", self.a], ["D", self.b]], starts)

    def test_utf8_byte_order_mark_is_no_part_of_the_first_line(self):
        self.write_settings(
            b"\xef\xbb\xbf[Pattern1]\nMaskStr1=*.txt\nExecProg=%s P1 $P \xe6\x97\xa5\xe6\x9c\xac\n"
            b"[Pondel]\nFormVisible=0\n" % PROBE.encode())
        run, starts = self.launch([self.a])
        self.assertEqual(b"", run.output)
        self.assertEqual([["P1", self.a, "日本"]], starts)


class BadArguments(BadInputTest):
    def settings(self, default):
        self.write_settings(b"[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.none\n"
                            b"[Default]\n" + default.encode())

    def test_five_thousand_files_each_reach_one_command_once_in_order(self):
        folder = self.path("many")
        os.mkdir(folder)
        names = []
        for i in range(5000):
            names.append(os.path.join(folder, "file number %04d.txt" % i))
            open(names[-1], "w").close()
        self.settings("ExecProg=%s $P\nSingleProc=1\n" % PROBE)
        run, starts = self.launch(names, timeout=300)
        self.assertEqual(b"", run.output)
        self.assertGreater(len(starts), 1)
        for start in starts:
            # Each list stays within its 1023 bytes: quoted entries, one space apart.
            self.assertLessEqual(sum(len(a) + 3 for a in start) - 1, 1023)
        self.assertEqual(names, [a for start in starts for a in start])

    def test_argument_of_forty_thousand_bytes_is_named_and_the_run_goes_on(self):
        huge = self.path("d" * 40000)
        self.settings("ExecProg=%s $P\n" % PROBE)
        run, starts = self.launch([self.a, huge, self.b], status=1)
        # The message quotes the whole argument, never cut.
        self.assertIn(ARGUMENT_TOO_LONG.format(huge).encode(), run.output)
        self.assertEqual([[self.a], [self.b]], starts)

    def test_settings_path_of_two_thousand_bytes_is_named_and_nothing_happens(self):
        long_path = self.path("s" * (2000 - len(self.dir) - 5) + ".ini")
        self.assertEqual(2000, len(long_path))
        run, starts = self.launch([self.a], settings=long_path, answers=[""], status=1)
        self.assertIn(PATH_TOO_LONG.format(long_path).encode(), run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([], starts)
        self.assertEqual(sorted([".bin", "a.txt", "b.bmp"]), sorted(os.listdir(self.dir)))


class SettingsThatCannotBeUsed(BadInputTest):
    """Part of the settings cannot be read or written. A file that is there
    but cannot be read is no missing file: the user is told, no question is
    asked and nothing starts. A file that cannot be written gets the
    question, and Yes tells that it was not written: nothing starts, and no
    notice says that it was."""

    def run_as(self, program, options, settings, answers, status):
        run = self.run_pondel(options + ["//c" + settings, self.a], program=program,
                              answers=answers, env={"PONDEL_PROBE_LOG": self.log})
        self.assertEqual(status, run.returncode, run.output)
        return run, [[a.decode() for a in s["argv"][1:]] for s in self.starts()]

    def assert_unreadable(self, settings, program=PONDEL, options=()):
        run, starts = self.run_as(program, list(options), settings, ["y", ""], 1)
        self.assertIn(UNREADABLE.format(settings).encode(), run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([], starts)

    def assert_not_written_after_yes(self, settings, program=PONDEL, options=()):
        run, starts = self.run_as(program, list(options), settings, ["y", ""], 1)
        self.assertIn(QUESTION.format(settings).encode(), run.output)
        self.assertIn(NOT_WRITTEN.format(settings).encode(), run.output)
        self.assertNotIn(NOTICE.encode(), run.output)
        self.assertEqual([], starts)

    def test_settings_that_cannot_be_read(self):
        folder = self.path("folder.ini")
        os.mkdir(folder)
        fifo = self.path("fifo.ini")
        os.mkfifo(fifo)
        for settings in (folder, fifo):
            with self.subTest(settings=os.path.basename(settings)):
                self.assert_unreadable(settings)
        self.assertTrue(os.path.isdir(folder))
        self.assertEqual([], os.listdir(folder))
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))

    def test_settings_file_that_the_user_may_not_read_is_kept(self):
        program, options = self.as_other_user()
        contents = b"[Pattern1]\nMaskStr1=*.txt\nExecProg=/no/such/program $P\n"
        self.write_settings(contents)
        os.chmod(self.ini, 0)
        self.assert_unreadable(self.ini, program, options)
        with open(self.ini, "rb") as f:
            self.assertEqual(contents, f.read())
        self.assertEqual(0, stat.S_IMODE(os.stat(self.ini).st_mode))

    def test_settings_in_a_folder_that_cannot_be_written(self):
        program, options = self.as_other_user()
        folder = self.path("read-only")
        os.mkdir(folder)
        os.chmod(folder, 0o555)
        self.assert_not_written_after_yes(os.path.join(folder, "pondel.ini"), program, options)
        self.assertEqual([], os.listdir(folder))


if __name__ == "__main__":
    unittest.main()
