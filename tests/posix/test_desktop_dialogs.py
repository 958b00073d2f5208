"""The native program on a desktop: started without a terminal in a graphical
session, every message is a real window of the desktop (GTK 3). On a private
X display (Xvfb) and session bus, each test finds the program's window, reads
its text and buttons back through the accessibility interface (AT-SPI, as a
screen reader would: dialog_reader.py), answers it with keys, and checks what
was created or started. GTK is loaded only when a dialog is shown."""
import json
import os
import shutil
import socket
import subprocess
import time
import unittest

from posixlib import PONDEL, SYSTEM_PYTHON, TempDirTest
from private_desktop import ASAN_OPTIONS, PrivateDesktop

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "dialog_reader.py")
QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"
NOTICE = "=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n    デフォルト値で設定ファイル(.ini)を更新しました."
FAILED = "[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?"
QUESTION_EN = "The settings file [{}] is missing. Create a new one?"
# GTK's own names of the dialog's kinds and buttons, in the session's language.
WARNING, ERROR = "警告", "エラー"
YES_NO, OK_CANCEL, OK = ["いいえ(N)", "はい(Y)"], ["キャンセル(C)", "OK(O)"], ["OK(O)"]
TIMEOUT = 30
# Settings whose every file goes to a program that cannot start.
FAILING_START = ("[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n"
                 "[Default]\nExecProg=/no/such $P\n")


def setUpModule():
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon") if shutil.which(tool) is None]
    if missing or not os.path.exists(SYSTEM_PYTHON):
        raise RuntimeError("the desktop tests need %s: bash scripts/setup.sh native"
                           % ", ".join(missing or [SYSTEM_PYTHON]))


class DesktopTest(TempDirTest):
    @classmethod
    def setUpClass(cls):
        cls.desktop = PrivateDesktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def environment(self, extra=None):
        env = dict(os.environ, PATH=self.bin + ":/usr/bin:/bin", PONDEL_PROBE_LOG=self.log,
                   HOME=self.home, LC_ALL="ja_JP.UTF-8", ASAN_OPTIONS=ASAN_OPTIONS)
        self.desktop.apply(env)
        env.update(extra or {})
        return env

    def start(self, args, env=None):
        """Starts pondel without a terminal on the private desktop."""
        self.proc = subprocess.Popen([PONDEL] + list(args), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=self.environment(env), cwd=self.dir)
        self.addCleanup(self.stop, self.proc)
        self.windows_seen = set()

    @staticmethod
    def stop(proc):
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=TIMEOUT)
        proc.stdout.close()
        proc.stderr.close()

    def xdotool(self, *args):
        done = subprocess.run(["xdotool"] + list(args), env=self.environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=TIMEOUT)
        return done.stdout.split()

    def next_dialog(self):
        """The program's next window: its id, its title (the caption) and
        what the accessibility interface reads in it."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                self.fail("pondel ended (status %d) without the dialog: %r"
                          % (self.proc.returncode, self.proc.stderr.read()))
            shown = [w for w in self.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid))
                     if w not in self.windows_seen]
            if shown:
                window = shown[0]
                self.windows_seen.add(window)
                title = " ".join(self.xdotool("getwindowname", window))
                read = subprocess.run([SYSTEM_PYTHON, READER, "pondel", str(TIMEOUT)],
                                      env=self.environment(), stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=TIMEOUT + 10)
                self.assertEqual(0, read.returncode, read.stderr)
                return window, title, json.loads(read.stdout)
            time.sleep(0.05)
        self.fail("no dialog appeared")

    def answer(self, window, key):
        self.xdotool("windowfocus", window)
        self.xdotool("key", "--clearmodifiers", key)
        deadline = time.monotonic() + TIMEOUT
        while window in self.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid)):
            self.assertLess(time.monotonic(), deadline, "the dialog stayed after " + key)
            time.sleep(0.05)

    def finish(self):
        self.proc.wait(timeout=TIMEOUT)
        return self.proc.returncode

    def escape_and_end(self, window):
        """Answers the dialog with Escape, which ends the program with 1."""
        self.answer(window, "Escape")
        self.assertEqual(1, self.finish())

    def user_settings(self):
        return os.path.join(self.home, ".config", "pondel", "pondel.ini")


class CreationQuestion(DesktopTest):
    def test_return_creates_the_settings_and_the_file_starts(self):
        doc = self.write("a.txt", "x")
        self.start([doc])
        window, title, dialog = self.next_dialog()
        self.assertEqual(PONDEL, title)
        self.assertEqual({"name": WARNING, "texts": [QUESTION.format(self.user_settings())],
                          "buttons": YES_NO}, dialog)
        self.answer(window, "Return")
        window, title, dialog = self.next_dialog()
        self.assertEqual({"name": WARNING, "texts": [NOTICE], "buttons": OK}, dialog)
        self.answer(window, "Return")
        self.assertEqual(0, self.finish())
        self.assertTrue(os.path.isfile(self.user_settings()))
        (start,) = self.starts()
        self.assertEqual([doc.encode()], start["argv"][1:])

    def test_escape_creates_nothing(self):
        self.start([self.write("a.txt", "x")])
        window, _, dialog = self.next_dialog()
        self.assertEqual(YES_NO, dialog["buttons"])
        self.escape_and_end(window)
        self.assertEqual([], os.listdir(self.home))
        self.assertEqual([], self.starts())

    def test_in_an_english_session_the_dialog_is_english(self):
        self.start([self.write("a.txt", "x")], env={"LC_ALL": "C.UTF-8"})
        window, _, dialog = self.next_dialog()
        self.assertEqual({"name": "Warning", "texts": [QUESTION_EN.format(self.user_settings())],
                          "buttons": ["No", "Yes"]}, dialog)
        self.escape_and_end(window)


class FailedStart(DesktopTest):
    def test_a_failed_start_asks_and_return_opens_the_editor(self):
        # A name with markup and an ampersand shows as it is.
        doc = self.write("<b>x<i> &amp; y.txt", "x")
        ini = self.write("p.ini", "[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n"
                                  "IniEdit=notepad.exe x.ini\n[Default]\nExecProg=/no/such $P\n")
        self.start(["//c" + ini, doc])
        window, title, dialog = self.next_dialog()
        self.assertEqual({"name": ERROR, "texts": [FAILED.format('/no/such "%s"' % doc)],
                          "buttons": OK_CANCEL}, dialog)
        self.answer(window, "Return")
        self.assertEqual(1, self.finish())
        (editor,) = self.starts()
        self.assertEqual([b"x.ini"], editor["argv"][1:])


class NamesShown(DesktopTest):
    def test_a_failed_start_shows_the_name_readably(self):
        # (the file's name, the name as the dialog shows it, whether the
        # dialog is held against the screen's size)
        rows = [
            # A long name wraps, and the dialog stays within the screen.
            ("n" * 250 + ".txt", "n" * 250 + ".txt", True),
            # A bidi control shows escaped: "report<U+202E>txt.exe" would
            # read "reportexe.txt".
            ("report\u202etxt.exe", "report\\342\\200\\256txt.exe", False),
        ]
        ini = self.write("p.ini", FAILING_START)
        for name, shown, fits_the_screen in rows:
            with self.subTest(name=name):
                doc = self.write(name, "x")
                self.start(["//c" + ini, doc])
                window, _, dialog = self.next_dialog()
                self.assertEqual([FAILED.format('/no/such "%s"' % self.path(shown))],
                                 dialog["texts"])
                if fits_the_screen:
                    screen = [int(n) for n in self.xdotool("getdisplaygeometry")]
                    geometry = self.xdotool("getwindowgeometry", "--shell", window)
                    size = dict(item.split("=") for item in geometry)
                    self.assertLessEqual(int(size["WIDTH"]), screen[0], geometry)
                    self.assertLessEqual(int(size["HEIGHT"]), screen[1], geometry)
                self.escape_and_end(window)


def silent_server(test, path, abstract=False):
    """A socket at path that takes connections and never answers, as a hung
    display server does."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    test.addCleanup(server.close)
    server.bind(("\0" if abstract else "") + path)
    server.listen(8)


def silent_x_display(test):
    """The name of an X display (:N) whose server never answers."""
    for number in range(4000, 4100):
        try:
            silent_server(test, "/tmp/.X11-unix/X%d" % number, abstract=True)
            return ":%d" % number
        except OSError:
            continue
    test.skipTest("no free display number")


class SilentDisplay(TempDirTest):
    """A display server that takes the connection and never answers: the
    dialog waits a bounded time for it, then falls back as without a
    display (the text on standard error, the answer Escape gives)."""

    def test_a_display_that_never_answers_is_given_up(self):
        wayland = self.path("wayland-silent")
        silent_server(self, wayland)
        ini = self.write("p.ini", FAILING_START)
        for display in ({"DISPLAY": silent_x_display(self)}, {"WAYLAND_DISPLAY": wayland}):
            with self.subTest(display=display):
                run = self.run_pondel(["//c" + ini, self.write("a.txt", "x")],
                                      env=dict(display, XDG_RUNTIME_DIR=self.dir), locale="C.UTF-8",
                                      timeout=120)
                self.assertEqual(1, run.returncode, run.output)
                self.assertIn(b"The program could not be started.", run.output)


class SilentCompositorBesideX(DesktopTest):
    def test_the_dialog_shows_on_the_x_display_when_the_compositor_is_silent(self):
        wayland = self.path("wayland-silent")
        silent_server(self, wayland)
        self.start([self.write("a.txt", "x")], env={"WAYLAND_DISPLAY": wayland})
        window, _, dialog = self.next_dialog()
        self.assertEqual(YES_NO, dialog["buttons"])
        self.escape_and_end(window)


class Loading(DesktopTest):
    def loaded_libraries(self, args):
        env = self.environment({"LD_DEBUG": "files"})
        done = subprocess.run([PONDEL] + args, stdin=subprocess.DEVNULL, capture_output=True,
                              env=env, cwd=self.dir, timeout=TIMEOUT)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    def test_a_run_that_shows_nothing_loads_no_gtk(self):
        ini = self.write("p.ini", "[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n"
                                  "[Pondel]\nFormVisible=0\n")
        status, trace = self.loaded_libraries(["//c" + ini, self.write("a.txt", "x")])
        self.assertEqual(0, status, trace[-2000:])
        self.assertIn("file=libc.so.6", trace)
        self.assertNotIn("libgtk", trace)
        self.assertEqual(1, len(self.starts()))


if __name__ == "__main__":
    unittest.main()
