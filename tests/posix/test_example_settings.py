"""The example settings for a Linux desktop that the packages ship
(examples/pondel-desktop.ini) work as they are: pondel-check finds no fault
of error level in them, and explains that text files go to the text editor
(notepad.exe's stand-in), pictures, folders and everything else to xdg-open,
and that every command would start."""
import json
import os
import subprocess
import unittest

from posixlib import NATIVE_DIR, SOURCE_DIR, TempDirTest

CHECK = os.path.join(NATIVE_DIR, "pondel-check")
EXAMPLE = os.path.join(SOURCE_DIR, "examples", "pondel-desktop.ini")


class DesktopExample(TempDirTest):
    def check(self, *args):
        # A desktop without a display to reach: the stand-in for notepad.exe
        # is then the one of a terminal-less run, and nothing is shown.
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "LC_ALL": "C.UTF-8"}
        done = subprocess.run([CHECK, "--json", "--settings", EXAMPLE] + list(args),
                              capture_output=True, text=True, env=env, cwd=self.dir,
                              stdin=subprocess.DEVNULL, timeout=60)
        return done.returncode, [json.loads(line) for line in done.stdout.splitlines()]

    def test_no_finding_of_error_level(self):
        status, records = self.check()
        errors = [r for r in records if r["kind"] == "finding" and r["severity"] == "error"]
        self.assertEqual([], errors)
        self.assertIn(status, (0, 1))
        self.assertEqual(0, records[-1]["errors"])

    def test_each_kind_of_file_goes_where_the_comments_say(self):
        cases = [("notes.txt", "Pattern1", "notepad.exe"), ("README.md", "Pattern1", "notepad.exe"),
                 ("photo.JPG", "Pattern2", "xdg-open"), ("drawing.svg", "Pattern2", "xdg-open"),
                 ("report.pdf", "Default", "xdg-open"), ("folder", "Default", "xdg-open")]
        for name, _, _ in cases:
            if name == "folder":
                os.mkdir(self.path(name))
            else:
                open(self.path(name), "w").close()
        status, records = self.check(*[name for name, _, _ in cases])
        commands = [r for r in records if r["kind"] == "command"]
        self.assertEqual(0, status, [c["failure"] for c in commands])
        self.assertEqual(len(cases), len(commands))
        for (name, section, program), command in zip(cases, commands):
            with self.subTest(name=name):
                self.assertEqual(section, command["taken_by"])
                self.assertEqual(program, command["program_name"])
                self.assertTrue(command["starts"], command)
        self.assertEqual(0, records[-1]["failing_starts"])


if __name__ == "__main__":
    unittest.main()
