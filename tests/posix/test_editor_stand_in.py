"""notepad.exe's stand-in, end to end with the real native program: the
settings' notepad.exe is found nowhere, so the user's editor opens the files.

- At the desktop (no terminal, a display), the desktop's application for text
  files starts as GIO starts it: for a table of entries and files, the argument
  vectors that Pondel starts (and that pondel-check names) are those that GIO
  starts for the same entry, files and current directory
  (gio_launch.py, run by the system's Python); each difference Pondel keeps is
  a case of its own, which says what GIO does and what Pondel does instead.
- An entry that runs in a terminal (Terminal=true) runs in the desktop's
  terminal emulator.
- At a terminal (a pseudo-terminal that is the program's controlling
  terminal), the editor reads from it while Pondel waits, one file's editor
  after the other.
- No name becomes an option of the editor, and no link, copy or env wrapper
  of Pondel stands in.

Each test has its own home, XDG folders and PATH, on which no notepad.exe is.
The programs Pondel and GIO start inherit their standard output, so reading it
to its end waits for them: no test sleeps."""
import fcntl
import json
import os
import pty
import select
import shutil
import signal
import subprocess
import termios
import time
import unittest

from posixlib import (NATIVE_DIR, PONDEL, PROBE, SYSTEM_PYTHON, TempDirTest, gio_available,
                      run_pondel)

HERE = os.path.dirname(os.path.abspath(__file__))
GIO_LAUNCH = os.path.join(HERE, "gio_launch.py")
CHECK = os.path.join(NATIVE_DIR, "pondel-check")
TIMEOUT = 60
STARTED_BY_PONDEL = "Pondel が起動したプログラムからまた Pondel が起動されたため".encode()

# One command for all the files, so that the stand-in gets them together.
ALL_FILES = ("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.*\nMaskStr2=*\n"
             "ExecProg=notepad.exe $P\nSingleProc=1\n")
# One command for each file.
EACH_FILE = "[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n"



class StandInTest(TempDirTest):
    """A home with the desktop's folders, settings whose commands are
    notepad.exe's, and the files to open in work/."""

    def setUp(self):
        super().setUp()
        self.config = self.path("config")
        self.data = self.path("data")
        self.applications = os.path.join(self.data, "applications")
        self.programs = self.path("programs")
        self.work = self.path("work")
        for folder in (self.applications, self.programs, os.path.join(self.work, "sub"),
                       os.path.join(self.config, "pondel")):
            os.makedirs(folder)
        self.settings(ALL_FILES)

    def settings(self, text):
        with open(os.path.join(self.config, "pondel", "pondel.ini"), "w") as f:
            f.write(text)

    def file(self, name, text="text\n"):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(text.encode())
        return name

    def program(self, name, target=PROBE):
        path = os.path.join(self.programs, name)
        os.symlink(target, path)
        return path

    def entry(self, name, exec_line, more=""):
        path = os.path.join(self.applications, name)
        with open(path, "wb") as f:
            f.write(("[Desktop Entry]\nType=Application\nName=Probe Editor\n"
                     "Name[ja]=プローブ エディター\nIcon=probe-icon\nExec=%s\n%s"
                     % (exec_line, more)).encode("utf-8", "surrogateescape"))
        return path

    def associate(self, *names):
        """The desktop's applications for text files: the first the default."""
        with open(os.path.join(self.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=%s\n[Added Associations]\n"
                    "text/plain=%s;\n" % (names[0], ";".join(names[1:])))

    def environment(self, **extra):
        env = {"PATH": self.programs + ":/usr/bin:/bin", "HOME": self.home,
               "PONDEL_PROBE_LOG": self.log, "DISPLAY": ":31999", "LC_ALL": "C.UTF-8",
               "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.data,
               "XDG_DATA_DIRS": self.path("no-data"), "XDG_CONFIG_DIRS": self.path("no-config")}
        env.update(extra)
        return {name: value for name, value in env.items() if value is not None}

    def pondel_argvs(self, names, env):
        run = run_pondel(names, env=env, cwd=self.work, timeout=TIMEOUT)
        self.assertEqual(0, run.returncode, run.output)
        return sorted(start["argv"] for start in self.starts())

    def gio_argvs(self, entry, names, env):
        done = subprocess.run([SYSTEM_PYTHON, GIO_LAUNCH, entry] + names, cwd=self.work,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TIMEOUT)
        self.assertEqual(0, done.returncode, done.stderr)
        return sorted(start["argv"] for start in self.starts())

    def check_argvs(self, names, env):
        """The argument vectors of the starts pondel-check names."""
        done = subprocess.run([CHECK, "--json", "--"] + names, cwd=self.work, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        argvs = []
        for line in done.stdout.splitlines():
            record = json.loads(line)
            if record.get("kind") == "command" and record["starts"]:
                for argv in [record["argv"]] + record["later_argv"]:
                    argvs.append([a.encode("utf-8", "surrogateescape") for a in argv])
        return sorted(argvs)


def absolute(test, name):
    return os.path.normpath(os.path.join(test.work, name)).encode()


# Entries as the desktop's file has them (PROBE stands for the probe's path)
# and the files (names in work/, relative as given) they are started with.
SAME_AS_GIO = [
    ("%f: one process per file", "PROBE %f", ["a b.txt", "c.txt"]),
    ("%u: one process per file, with paths", "PROBE %u", ["a b.txt", "c.txt"]),
    ("%F: every file in one", "PROBE -p %F", ["a b.txt", "c.txt", "sub", "日本語.txt"]),
    ("%U", "PROBE %U --last", ["a b.txt", "sub/"]),
    ("no field code: the file is added, once per file", "PROBE", ["a b.txt", "c.txt"]),
    ("options and no field code", "PROBE --new-window", ["c.txt"]),
    ("%%F is no field code", "PROBE %%F 100%%", ["c.txt"]),
    ("field codes inside arguments", "PROBE --file=%f --uri=%u", ["a b.txt", "c.txt", "-n.txt"]),
    ("%F inside an argument", "PROBE x%Fy", ["a b.txt", "c.txt"]),
    ("%i %c %k", "PROBE %i %c %k", ["c.txt"]),
    ("deprecated codes", "PROBE %d %D %n %N %v %m %z", ["a b.txt", "sub", "c.txt"]),
    ("an empty quoted argument", 'PROBE "" \'\' %F', ["c.txt"]),
    ("single quotes", "PROBE 'a b' it''s %f", ["c.txt"]),
    ("a backslash outside quotes", "PROBE a\\\\ b \\\\q %f", ["c.txt"]),
    ("escapes inside double quotes", 'PROBE "\\\\$\\\\`\\\\\\\\\\\\"x\\\\y" %F', ["c.txt"]),
    ("value escapes", "PROBE a\\sb\\tc\\nd %F", ["c.txt"]),
    ("# after the files", "PROBE %F # a comment", ["c.txt"]),
    ("# inside a word", "PROBE a#b %F", ["c.txt"]),
    ("shell syntax is text", "PROBE $HOME `id` a|b a;b * ~ >o %F", ["c.txt"]),
    ("names are whole and never options",
     "PROBE %F", ["+!touch PWNED", "-n.txt", "--help", "it's \"q\" \\.txt", "%f.txt",
                  "../work/c.txt", "./sub/../c.txt", "ABSOLUTE"]),
    ("more than 32 words", "PROBE " + " ".join("w%d" % i for i in range(40)) + " %F", ["c.txt"]),
    ("an Exec of more than 1,024 bytes",
     "PROBE " + " ".join("--a-rather-long-option-%d" % i for i in range(60)) + " %F", ["c.txt"]),
    ("a program in a folder with a double quote", '"QUOTED_PROBE" %F', ["c.txt"]),
    ("a program in a folder with a blank", '"BLANK_PROBE" %F', ["c.txt"]),
]


@unittest.skipUnless(gio_available(), "GIO's Python bindings (python3-gi, gir1.2-glib-2.0) "
                     "are not installed: scripts/setup.sh native installs them")
class AsGioStartsIt(StandInTest):
    def setUp(self):
        super().setUp()
        for name in ("a b.txt", "c.txt", "日本語.txt", "-n.txt", "--help", "+!touch PWNED",
                     "it's \"q\" \\.txt", "%f.txt"):
            self.file(name)
        self.quoted = self.path('q"dir', "probe")
        self.blank = self.path("b dir", "probe")
        for program in (self.quoted, self.blank):
            os.makedirs(os.path.dirname(program))
            os.symlink(PROBE, program)

    def exec_line(self, text):
        return (text.replace("QUOTED_PROBE", self.quoted.replace('"', '\\\\"'))
                .replace("BLANK_PROBE", self.blank).replace("PROBE", PROBE))

    def test_the_same_starts_as_gio(self):
        env = self.environment(LANGUAGE="ja")
        self.associate("probe.desktop")
        for what, exec_line, names in SAME_AS_GIO:
            with self.subTest(what):
                entry = self.entry("probe.desktop", self.exec_line(exec_line))
                names = [os.path.join(self.work, "c.txt") if n == "ABSOLUTE" else n
                         for n in names]
                gio = self.gio_argvs(entry, names, env)
                self.assertTrue(gio)
                self.assertEqual(gio, self.pondel_argvs(names, env))
                self.assertEqual(gio, self.check_argvs(names, env))

    def test_the_last_of_two_exec_keys(self):
        env = self.environment()
        self.associate("probe.desktop")
        entry = self.entry("probe.desktop", PROBE + " --first %F", "Exec=%s --last %%F\n" % PROBE)
        gio = self.gio_argvs(entry, ["c.txt"], env)
        self.assertEqual([[PROBE.encode(), b"--last", absolute(self, "c.txt")]], gio)
        self.assertEqual(gio, self.pondel_argvs(["c.txt"], env))

    def test_where_gio_would_start_stray_characters_the_next_application_opens(self):
        # GIO puts its own shell quotes around a file inside quotes, splits a
        # file with a blank in single quotes, and starts the program without
        # the file a comment swallows. Pondel passes such an entry over: the
        # next application (the fallback) opens the file whole.
        env = self.environment()
        self.entry("fallback.desktop", PROBE + " --fallback %F")
        self.associate("probe.desktop", "fallback.desktop")
        name = "a b.txt"
        path = absolute(self, name)
        cases = [
            ('PROBE "--file=%f"', [b"--file='" + path + b"'"]),
            ("PROBE '--file=%f'", [b"--file=" + path.split(b" ")[0], b"b.txt"]),
            ("PROBE # no file %f", []),
            ("PROBE # no code", []),
        ]
        for exec_line, gio_arguments in cases:
            with self.subTest(exec_line):
                entry = self.entry("probe.desktop", self.exec_line(exec_line))
                self.assertEqual([[PROBE.encode()] + gio_arguments],
                                 self.gio_argvs(entry, [name], env))
                expected = [[PROBE.encode(), b"--fallback", path]]
                self.assertEqual(expected, self.pondel_argvs([name], env))
                self.assertEqual(expected, self.check_argvs([name], env))


class InATerminalEmulator(StandInTest):
    """An entry with Terminal=true, the desktop's default: the probe plays the
    terminal emulator, so it logs the command it was given; the editor is the
    probe too, so a start without the terminal would log the editor alone."""

    def setUp(self):
        super().setUp()
        self.editor = self.program("term-editor")
        self.entry("vim.desktop", "term-editor -p %F", "Terminal=true\n")
        self.entry("fallback.desktop", PROBE + " --fallback %F")
        self.associate("vim.desktop", "fallback.desktop")
        self.file("a b.txt")

    def test_debian_s_terminal_emulator_gets_the_editor_s_command(self):
        # GIO asks a list of its own (gnome-terminal, ..., xterm), without
        # Debian's choice, and passes the editor's name; Pondel asks
        # x-terminal-emulator first and passes the editor it looked up.
        self.program("x-terminal-emulator")
        self.program("xterm")
        starts = self.pondel_argvs(["a b.txt"], self.environment(PATH=self.programs))
        self.assertEqual([[b"x-terminal-emulator", b"-e", self.editor.encode(), b"-p",
                           absolute(self, "a b.txt")]], starts)

    def test_else_the_desktop_s_own_and_else_the_next_application(self):
        self.program("xfce4-terminal")
        # The host's own terminals are not on this PATH.
        env = self.environment(XDG_CURRENT_DESKTOP="XFCE", PATH=self.programs)
        self.assertEqual([[b"xfce4-terminal", b"-x", self.editor.encode(), b"-p",
                           absolute(self, "a b.txt")]], self.pondel_argvs(["a b.txt"], env))
        os.unlink(os.path.join(self.programs, "xfce4-terminal"))
        # Without a terminal emulator the entry is passed over.
        self.assertEqual([[PROBE.encode(), b"--fallback", absolute(self, "a b.txt")]],
                         self.pondel_argvs(["a b.txt"], env))


EDITOR = """#!/bin/sh
# An editor of the terminal: it shows which file it has, reads a line from
# the terminal, and logs the file, the line and its signals' state.
printf 'editing %s> ' "$*"
IFS= read -r line
printf '%s|%s|%s\\n' "$*" "$line" "$(grep -E '^Sig(Ign|Blk)' /proc/$$/status | tr -s '\\t\\n' '  ')" \\
    >> "$EDITOR_LOG"
"""


class AtTheTerminal(StandInTest):
    """Pondel on a pseudo-terminal that is its controlling terminal, as in a
    shell's window; $VISUAL is an editor that reads from the terminal."""

    def setUp(self):
        super().setUp()
        self.settings(EACH_FILE)
        editor = os.path.join(self.programs, "term-edit")
        with open(editor, "w") as f:
            f.write(EDITOR)
        os.chmod(editor, 0o755)
        self.editor_log = self.path("editor.log")
        self.file("a.txt")
        self.file("b.txt")
        self.output = b""

    def start(self):
        env = self.environment(VISUAL="term-edit", EDITOR_LOG=self.editor_log, DISPLAY=None,
                               TERM="dumb")
        master, slave = pty.openpty()

        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.master = master
        self.pondel = subprocess.Popen([PONDEL, "a.txt", "b.txt"], cwd=self.work, env=env,
                                       stdin=slave, stdout=slave, stderr=slave,
                                       start_new_session=True, preexec_fn=controlling_terminal)
        os.close(slave)
        self.addCleanup(self.stop)

    def stop(self):
        if self.pondel.poll() is None:
            self.pondel.kill()
            self.pondel.wait(timeout=TIMEOUT)
        os.close(self.master)

    def expect(self, text):
        """Reads the terminal until text has come; false when the terminal
        closes or a generous time passes first."""
        deadline = time.monotonic() + TIMEOUT
        while text not in self.output and time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], 0.5)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    return False
                if not chunk:
                    return False
                self.output += chunk
        return text in self.output

    def logged(self):
        if not os.path.exists(self.editor_log):
            return []
        with open(self.editor_log) as f:
            return [line.split("|") for line in f.read().splitlines()]

    def test_each_editor_has_the_terminal_and_pondel_waits_for_it(self):
        self.start()
        self.assertTrue(self.expect(b"editing ./a.txt> "), self.output)
        # Pondel waits while the editor reads: b.txt's editor has not begun.
        self.assertIsNone(self.pondel.poll())
        self.assertNotIn(b"b.txt", self.output)
        os.write(self.master, b"first line\n")
        self.assertTrue(self.expect(b"editing ./b.txt> "), self.output)
        self.assertEqual(["./a.txt", "first line"], self.logged()[0][:2])
        os.write(self.master, b"second line\n")
        self.assertEqual(0, self.pondel.wait(timeout=TIMEOUT))
        logged = self.logged()
        self.assertEqual([["./a.txt", "first line"], ["./b.txt", "second line"]],
                         [entry[:2] for entry in logged])
        # The editor handles every signal by default, though Pondel ignores
        # the terminal's SIGINT and SIGQUIT while it waits (the C library's
        # own signals, 32 and 33, which its posix_spawn hands on ignored,
        # aside).
        for entry in logged:
            words = entry[2].split()
            state = dict(zip(words[::2], words[1::2]))
            self.assertEqual(0, int(state["SigIgn:"], 16) & 0x7FFFFFFF, entry)
            self.assertEqual(0, int(state["SigBlk:"], 16), entry)

    def test_ctrl_c_that_ends_the_editor_ends_pondel(self):
        self.start()
        self.assertTrue(self.expect(b"editing ./a.txt> "), self.output)
        os.write(self.master, b"\x03")
        self.assertEqual(-signal.SIGINT, self.pondel.wait(timeout=TIMEOUT))
        self.assertEqual([], self.logged())
        self.assertNotIn(b"b.txt", self.output)


    def test_pondel_check_names_each_editor_and_the_wait(self):
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        env = self.environment(VISUAL="term-edit", DISPLAY=None)
        done = subprocess.run([CHECK, "a.txt", "b.txt"], cwd=self.work, env=env, stdin=slave,
                              capture_output=True, timeout=TIMEOUT)
        os.close(slave)
        text = done.stdout.decode()
        for name in ("a.txt", "b.txt"):
            self.assertIn('argv: ["term-edit", "./%s"]\n  program: notepad.exe is not found; '
                          '%s stands in\n  terminal: it runs in the terminal, and Pondel waits '
                          'for it to end before it goes on\n'
                          % (name, os.path.join(self.programs, "term-edit")), text)


class NamesAreNoOptions(StandInTest):
    """Neither at a terminal nor at a desktop: $VISUAL gets the files, a
    relative name as ./name."""

    def test_a_name_that_looks_like_an_option_reaches_the_editor_as_a_file(self):
        self.program("probe-editor")
        names = [self.file(n) for n in ("+!touch PWNED", "-n.txt", "--help", "plain.txt")]
        names.append(os.path.join(self.work, "plain.txt"))
        env = self.environment(VISUAL="probe-editor -p", DISPLAY=None)
        self.assertEqual([[b"probe-editor", b"-p", b"./+!touch PWNED", b"./-n.txt", b"./--help",
                           b"./plain.txt", absolute(self, "plain.txt")]],
                         self.pondel_argvs(names, env))

    def test_vim_opens_a_file_named_like_a_command(self):
        vim = shutil.which("vim") or shutil.which("vim.tiny")
        if vim is None:
            self.skipTest("no vim: scripts/setup.sh native installs vim-tiny")
        self.file("+!touch PWNED")
        # Ex mode, reading its commands from standard input (/dev/null).
        env = self.environment(VISUAL=vim + " -es -n -u NONE -i NONE", DISPLAY=None)
        run = run_pondel(["+!touch PWNED"], env=env, cwd=self.work, timeout=TIMEOUT)
        self.assertEqual(0, run.returncode, run.output)
        self.assertFalse(os.path.exists(os.path.join(self.work, "PWNED")))


class NeverPondel(StandInTest):
    """An editor that is Pondel itself would only say it was started by
    Pondel: it is passed over for the next one, which opens the file."""

    def test_a_link_a_copy_or_env_of_pondel_is_passed_over(self):
        self.file("notes.txt")
        self.program("probe-editor")
        copy = os.path.join(self.programs, "Pondel")
        shutil.copy(PONDEL, copy)
        renamed = os.path.join(self.programs, "my-editor")
        shutil.copy(PONDEL, renamed)
        for visual in ("ed-link", copy, "my-editor", "env A=1 " + PONDEL,
                       "env -u DISPLAY ed-link"):
            with self.subTest(visual):
                link = os.path.join(self.programs, "ed-link")
                if not os.path.islink(link):
                    os.symlink(PONDEL, link)
                env = self.environment(VISUAL=visual, EDITOR="probe-editor", DISPLAY=None)
                run = run_pondel(["notes.txt"], env=env, cwd=self.work, timeout=TIMEOUT)
                self.assertEqual(0, run.returncode, run.output)
                self.assertNotIn(STARTED_BY_PONDEL, run.output)
                self.assertEqual([[b"probe-editor", b"./notes.txt"]],
                                 [start["argv"] for start in self.starts()])

    def test_a_desktop_application_that_is_pondel_is_passed_over(self):
        self.file("notes.txt")
        link = self.program("ed-link", PONDEL)
        self.entry("linked.desktop", link + " %F")
        self.entry("fallback.desktop", PROBE + " --fallback %F")
        self.associate("linked.desktop", "fallback.desktop")
        self.assertEqual([[PROBE.encode(), b"--fallback", absolute(self, "notes.txt")]],
                         self.pondel_argvs(["notes.txt"], self.environment()))


if __name__ == "__main__":
    unittest.main()
