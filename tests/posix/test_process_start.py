"""Starting commands on POSIX, through the platform layer's StartProcess
(driven by the start_command tool): the command line is read by the Windows
convention and every argument reaches the program exactly, never through a
shell; the program is looked up on PATH and runs in a process group of its
own with default signal handling; notepad.exe has the xdg-open stand-in;
whatever cannot start is a failed start; ended programs are collected.

start_command's started programs inherit its standard output, so reading that
output to its end waits for them: no test sleeps."""
import os
import signal
import subprocess
import unittest

from posixlib import NATIVE_DIR, PROBE, TempDirTest, environment

START = os.path.join(NATIVE_DIR, "tests", "tools", "native", "start_command")


class StartTest(TempDirTest):
    def setUp(self):
        super().setUp()
        # A PATH of the test's own making, with no notepad.exe on it.
        self.programs = self.path("programs")
        os.mkdir(self.programs)

    def start(self, command_line, count=None, locale="ja_JP.UTF-8", path=None, preexec=None):
        """Runs start_command on command_line (str or bytes); returns
        (starts that succeeded, ended programs left uncollected)."""
        env = environment(locale, {"PONDEL_PROBE_LOG": self.log})
        if path is not None:
            env["PATH"] = path
        if isinstance(command_line, str):
            command_line = command_line.encode()
        args = [START, command_line] + ([str(count)] if count else [])
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=120,
                              preexec_fn=preexec)
        self.assertEqual(0, done.returncode, done.stderr)
        started, zombies = (int(n) for n in done.stdout.split())
        return started, zombies

    def probe_runs(self):
        """The argument vectors the probe was started with since the last call."""
        return [record["argv"] for record in self.starts()]

    def link(self, name):
        os.symlink(PROBE, os.path.join(self.programs, name))


class ArgumentsArriveExactly(StartTest):
    def test_each_argument_reaches_the_program_as_written(self):
        marker = self.path("shell-ran")
        cases = [
            ('"a b"  "  c  " d\te', ["a b", "  c  ", "d", "e"]),
            (r'a\"b "c \"d\" e"', ['a"b', 'c "d" e']),
            (r'C:\a\b \\srv\share "x\\y"', [r"C:\a\b", r"\\srv\share", r"x\\y"]),
            (r'"C:\dir\\" dir\ x\\', ["C:\\dir\\", "dir\\", "x\\\\"]),
            ('"a""b c" d', ['a"b', "c d"]),
            ('"" x ""', ["", "x", ""]),
            ("$HOME ; `touch %s` $(touch %s) a;touch %s" % (marker, marker, marker),
             ["$HOME", ";", "`touch", marker + "`", "$(touch", marker + ")",
              "a;touch", marker]),
            ("-rf --help - %PATH% ^ & a&b a^b|c >out <in *",
             ["-rf", "--help", "-", "%PATH%", "^", "&", "a&b", "a^b|c", ">out", "<in", "*"]),
            ('"%s"' % ("x" * 100000), ["x" * 100000]),
        ]
        for tail, expected in cases:
            with self.subTest(tail=tail[:60]):
                self.assertEqual(1, self.start(PROBE + " " + tail)[0])
                runs = self.probe_runs()
                self.assertEqual(1, len(runs))
                self.assertEqual([PROBE.encode()] + [a.encode() for a in expected], runs[0])
        self.assertFalse(os.path.exists(marker))

    def test_shift_jis_second_bytes_are_no_backslashes_under_a_shift_jis_locale(self):
        so, table = "ソ".encode("cp932"), "表".encode("cp932")  # 83 5C, 95 5C
        line = PROBE.encode() + b' "' + so + b'" "C:\\' + table + b'" ' + so + b'"a b" x'
        self.assertEqual(1, self.start(line, locale="ja_JP.SJIS")[0])
        # Under UTF-8 there are no lead bytes: the 0x5C bytes escape the quotes.
        self.assertEqual(1, self.start(line, locale="ja_JP.UTF-8")[0])
        sjis, utf8 = self.probe_runs()
        self.assertEqual([so, b"C:\\" + table, so + b"a b", b"x"], sjis[1:])
        self.assertEqual([b'\x83" C:\\\x95"', b'\x83"a', b"b x"], utf8[1:])

    def test_program_token_quoted_or_looked_up_on_path(self):
        spaced = self.path("dir with space")
        os.mkdir(spaced)
        os.symlink(PROBE, os.path.join(spaced, "probe"))
        self.link("probe")
        path = self.programs + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        quoted = '"%s"x "y z"' % os.path.join(spaced, "probe")
        self.assertEqual(1, self.start(quoted, path=path)[0])
        self.assertEqual(1, self.start("probe a", path=path)[0])
        self.assertEqual([[os.path.join(spaced, "probe").encode(), b"x", b"y z"],
                          [b"probe", b"a"]], self.probe_runs())


class FailedStarts(StartTest):
    def test_what_cannot_start_gives_0_and_starts_nothing(self):
        script = self.path("no-interpreter")
        marker = self.path("shell-ran")
        with open(script, "w") as f:
            f.write("touch %s\n" % marker)  # runs only if handed to a shell
        os.chmod(script, 0o755)
        plain = self.path("not-executable")
        with open(plain, "w") as f:
            f.write("#!/bin/sh\ntouch %s\n" % marker)
        cases = {
            "empty line": "",
            "blanks only": " \t",
            "blank before the program": " " + PROBE + " a",
            "missing name": "pondel-no-such-program a",
            "missing path": self.path("missing") + " a",
            "directory": self.dir + " a",
            "not executable": plain,
            "no interpreter line": script,
            "quoted name with a blank": '"' + PROBE + ' " a',
        }
        for name, line in cases.items():
            with self.subTest(name):
                self.assertEqual(0, self.start(line)[0])
        self.assertEqual([], self.probe_runs())
        self.assertFalse(os.path.exists(marker))


class EditorStandIn(StartTest):
    def test_notepad_exe_falls_back_to_xdg_open_once_per_file(self):
        # xdg-open opens one file; a relative name reaches it as ./name.
        self.link("xdg-open")
        self.assertEqual(1, self.start(r'notepad.exe "C:\a b.ini" /x', path=self.programs)[0])
        self.assertEqual(1, self.start("NotePad.EXE -y", path=self.programs)[0])
        self.assertEqual([[b"xdg-open", b"./C:\\a b.ini"], [b"xdg-open", b"/x"],
                          [b"xdg-open", b"./-y"]], self.probe_runs())

    def test_a_notepad_exe_on_path_is_used_itself(self):
        self.link("xdg-open")
        self.link("notepad.exe")
        self.assertEqual(1, self.start("notepad.exe f", path=self.programs)[0])
        self.assertEqual([[b"notepad.exe", b"f"]], self.probe_runs())

    def test_no_stand_in_without_xdg_open_or_for_other_names(self):
        self.assertEqual(0, self.start("notepad.exe f", path=self.programs)[0])
        self.link("xdg-open")
        for line in ("notepad f", "notepad.exe.exe f", "/usr/bin/notepad.exe f"):
            with self.subTest(line):
                self.assertEqual(0, self.start(line, path=self.programs)[0])
        self.assertEqual([], self.probe_runs())


class ProcessState(StartTest):
    def test_own_process_group_and_default_signal_handling(self):
        # As nohup and a shell's background job leave them, and more.
        ignored = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGUSR1,
                   signal.SIGALRM, signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU, signal.SIGIO,
                   signal.SIGCHLD, signal.SIGPIPE)

        def ignore_and_block():
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)
            signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR2, signal.SIGWINCH])

        out = self.path("out")
        os.mkdir(out)
        line = "cp /proc/self/stat /proc/self/status " + out
        self.assertEqual(1, self.start(line, preexec=ignore_and_block)[0])
        with open(os.path.join(out, "stat")) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open(os.path.join(out, "status")) as f:
            status = dict(l.split(":\t", 1) for l in f.read().splitlines() if ":\t" in l)
        pid = int(status["Pid"])
        group = int(fields[2])
        self.assertEqual(pid, group)
        self.assertNotEqual(os.getpgrp(), group)
        # Every signal has its default handling (the C library's own, 32 and
        # 33, which its posix_spawn hands on ignored, aside).
        still_ignored = int(status["SigIgn"], 16) & 0x7FFFFFFF
        self.assertEqual([], [signal.Signals(n).name for n in range(1, 32)
                              if still_ignored & (1 << (n - 1))])
        self.assertEqual(0, int(status["SigBlk"], 16))

    def test_thousands_of_starts_leave_no_pile_of_zombies(self):
        started, zombies = self.start("true", count=3000)
        self.assertEqual(3000, started)
        # Without collection every ended start stays a zombie until the end.
        self.assertLess(zombies, 100)


if __name__ == "__main__":
    unittest.main()
