"""Pondel as the desktop's opener never starts itself: made the default
application of text files and folders (xdg-mime default), opening a file or a
folder with xdg-open runs Pondel, whose settings' notepad.exe is found nowhere
and has the desktop's other application for text files as its stand-in; and a
Pondel that a start of Pondel leads back to says so and dispatches nothing.
Each case has a home of its own, with the desktop's lists and entries there,
and a MIME database of its own, so that what the host has installed (its
database, or File::MimeInfo, which xdg-mime then asks) changes nothing; the
entry of Pondel counts its runs in a log."""
import os
import subprocess
import unittest

from posixlib import PONDEL, PROBE, TempDirTest

STARTED_BY_PONDEL = ("Pondel が起動したプログラムからまた Pondel が起動されたため、何も起動しません. "
                     "設定のコマンドかデスクトップの既定のアプリが Pondel に戻っています.")
DEFAULTS = ("[Pondel]\nFormVisible=3\nIniEdit=notepad.exe \"{ini}\"\n[Default]\n"
            "ExecProg=notepad.exe $P\n[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n")
MIME_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/plain"><comment>plain text</comment><glob pattern="*.txt"/></mime-type>
  <mime-type type="inode/directory"><comment>folder</comment></mime-type>
</mime-info>
"""
TIMEOUT = 30


class DesktopOpener(TempDirTest):
    def setUp(self):
        super().setUp()
        self.config = os.path.join(self.home, ".config")
        self.applications = os.path.join(self.home, ".local", "share", "applications")
        os.makedirs(self.applications)
        os.makedirs(os.path.join(self.config, "pondel"))
        self.ini = os.path.join(self.config, "pondel", "pondel.ini")
        with open(self.ini, "w") as f:
            f.write(DEFAULTS.format(ini=self.ini))
        # Pondel's entry runs it through a script that counts its runs.
        self.runs = self.path("runs.log")
        counted = self.path("pondel-counted")
        with open(counted, "w") as f:
            f.write('#!/bin/sh\necho run >> "%s"\nexec "%s" "$@"\n' % (self.runs, PONDEL))
        os.chmod(counted, 0o755)
        self.entry("pondel.desktop", "Pondel", counted + " %F")
        self.entry("probe-editor.desktop", "Editor", PROBE + " --editor %F")
        with open(os.path.join(self.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=pondel.desktop\n"
                    "inode/directory=pondel.desktop\n"
                    "[Added Associations]\ntext/plain=probe-editor.desktop;\n")
        self.data = self.path("data")
        packages = os.path.join(self.data, "mime", "packages")
        os.makedirs(packages)
        with open(os.path.join(packages, "pondel-test.xml"), "w") as f:
            f.write(MIME_TYPES)
        subprocess.run(["update-mime-database", os.path.join(self.data, "mime")],
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT, check=True)

    def entry(self, name, title, command):
        with open(os.path.join(self.applications, name), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n"
                    "MimeType=text/plain;inode/directory;\n" % (title, command))

    def environment(self):
        # A desktop without a terminal, whose display cannot be reached: the
        # desktop's lists decide, and no dialog could wait for an answer.
        return {"PATH": "/usr/bin:/bin", "HOME": self.home, "PONDEL_PROBE_LOG": self.log,
                "DISPLAY": ":31999",
                "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": os.path.dirname(self.applications),
                "XDG_DATA_DIRS": self.data, "XDG_CONFIG_DIRS": self.path("no-config"),
                "LC_ALL": "ja_JP.UTF-8"}

    def pondel_runs(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.read().split())

    def test_opening_a_file_or_a_folder_starts_the_other_editor_once(self):
        default = subprocess.run(["xdg-mime", "query", "default", "text/plain"],
                                 env=self.environment(), capture_output=True, text=True,
                                 timeout=TIMEOUT)
        self.assertEqual("pondel.desktop", default.stdout.strip())
        doc = self.write("notes.txt", "some notes\n")
        folder = self.path("somefolder")
        os.mkdir(folder)
        # The desktop's application gets each as the desktop hands it over:
        # an absolute path, a folder without the separator that Pondel's
        # own list puts after it.
        for target, passed in ((doc, doc), (folder, folder)):
            with self.subTest(target=os.path.basename(target)):
                if os.path.exists(self.runs):
                    os.unlink(self.runs)
                done = subprocess.run(["xdg-open", target], env=self.environment(),
                                      stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=TIMEOUT)
                self.assertEqual(0, done.returncode, done.stderr)
                (start,) = self.starts()
                self.assertEqual([b"--editor", passed.encode()], start["argv"][1:])
                self.assertEqual(1, self.pondel_runs())

    def test_a_pondel_led_back_to_pondel_dispatches_nothing(self):
        # The settings' own command starts Pondel again: the second run says
        # so and ends, with status 1, instead of starting the same again. It
        # holds the first one's standard error, so the run is over when that
        # is closed.
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.*\nExecProg=%s $P\n"
                    % self.path("pondel-counted"))
        done = subprocess.run([PONDEL, self.write("notes.txt", "x")], env=self.environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(1, self.pondel_runs())
        self.assertEqual(1, done.stderr.count(STARTED_BY_PONDEL.encode()), done.stderr)
        self.assertEqual([], self.starts())

    def test_what_pondel_starts_carries_the_mark_and_nothing_else_changes(self):
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.*\nExecProg=%s $P\n" % PROBE)
        # Variables whose names begin with the mark's are other variables.
        env = dict(self.environment(), PONDEL_STARTED_BY_PONDEL_OLD="x",
                   PONDEL_STARTED_BY_PONDELS="y")
        subprocess.run([PONDEL, self.write("a.txt", "x")], env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=TIMEOUT, check=True)
        (start,) = self.starts()
        started_env = dict(line.split("=", 1) for line in start["environment"])
        expected = dict(env, PONDEL_STARTED_BY_PONDEL="1")
        self.assertEqual(expected, started_env)
        # Started with the mark, Pondel dispatches nothing and says why.
        marked = dict(env, PONDEL_STARTED_BY_PONDEL="1")
        done = subprocess.run([PONDEL, self.write("b.txt", "x")], env=marked,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        self.assertEqual(1, done.returncode)
        self.assertIn(STARTED_BY_PONDEL.encode(), done.stderr)
        self.assertEqual([], self.starts())


if __name__ == "__main__":
    unittest.main()
