"""The native program with a program planted beside the files: a template that
names its program by a bare name starts it from PATH, never from the current
directory, neither through an empty PATH entry (a trailing ':', as in
PATH=/usr/bin:/bin:), '.' nor any other relative one; a program given with a
path keeps its meaning. pondel-check finds what the start finds. The programs
are copies of the probe, which logs its own file, so the test tells which ran."""
import json
import os
import shutil
import subprocess
import unittest

from posixlib import NATIVE_DIR, PROBE, TempDirTest, run_pondel

CHECK = os.path.join(NATIVE_DIR, "pondel-check")
FAILED = "[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?"


class ProgramLookupTest(TempDirTest):
    """A download folder dl holding doc.txt and a planted viewer; the real
    viewer in a folder bin of its own."""

    def setUp(self):
        super().setUp()
        self.ini = self.path("pondel.ini")
        self.dl = self.path("dl")
        os.mkdir(self.dl)
        self.doc = os.path.join(self.dl, "doc.txt")
        open(self.doc, "w").close()
        self.planted = self.copy_probe(self.dl, "viewer")
        self.real = self.copy_probe(self.path("bin"), "viewer")

    def copy_probe(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, name)
        shutil.copy(PROBE, target)
        return target

    def settings(self, default):
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.none\n[Default]\n" + default)

    def launch(self, path, cwd=None, status=0):
        env = {"PATH": path, "PONDEL_PROBE_LOG": self.log}
        old = os.getcwd()
        os.chdir(cwd or self.dir)
        try:
            run = run_pondel(["//c" + self.ini, self.doc], env=env)
        finally:
            os.chdir(old)
        self.assertEqual(status, run.returncode, run.output)
        return run, [s["module"].decode() for s in self.starts()]

    def explain(self, path, cwd):
        env = {"PATH": path, "LC_ALL": "ja_JP.UTF-8"}
        done = subprocess.run([CHECK, "--json", "--settings", self.ini, self.doc], cwd=cwd,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        commands = [json.loads(l) for l in done.stdout.decode().splitlines()]
        return [c for c in commands if c["kind"] == "command"]


class BareName(ProgramLookupTest):
    def test_planted_program_never_runs_through_empty_or_relative_entries(self):
        real_folder = os.path.dirname(self.real)
        for path in (real_folder + ":", ":" + real_folder, "." + ":" + real_folder,
                     "dl:" + real_folder, real_folder + "::/usr/bin"):
            for exec_path, cwd in (("ExecPath=$P\n", None), ("", self.dl)):
                with self.subTest(path=path, exec_path=exec_path, cwd=cwd):
                    self.settings("ExecProg=viewer $P\n" + exec_path)
                    run, modules = self.launch(path, cwd)
                    self.assertEqual(b"", run.output)
                    self.assertEqual([self.real], modules)

    def test_found_only_beside_the_file_the_start_fails(self):
        self.settings("ExecProg=viewer $P\nExecPath=$P\n")
        for path in (":", ".", "dl", "./dl:"):
            with self.subTest(path=path):
                run, modules = self.launch(path, self.dl, status=1)
                self.assertEqual([], modules)
                self.assertIn(FAILED.format('viewer "%s"' % self.doc).encode(), run.output)

    def test_a_file_that_may_not_be_run_is_passed_over(self):
        blocked = self.copy_probe(self.path("blocked"), "viewer")
        os.chmod(blocked, 0o644)
        self.settings("ExecProg=viewer $P\n")
        run, modules = self.launch(os.path.dirname(blocked) + ":" + os.path.dirname(self.real))
        self.assertEqual([self.real], modules)

    def test_pondel_check_finds_what_the_start_finds(self):
        self.settings("ExecProg=viewer $P\n")
        for path, program in ((":" + os.path.dirname(self.real), self.real), (".:", None)):
            with self.subTest(path=path):
                (command,) = self.explain(path, self.dl)
                self.assertEqual(program, command["program"])
                self.assertEqual(program is not None, command["starts"])


class GivenWithAPath(ProgramLookupTest):
    def test_a_relative_path_keeps_its_meaning(self):
        self.settings("ExecProg=./viewer $P\nExecPath=$P\n")
        run, modules = self.launch("/usr/bin:/bin")
        self.assertEqual([self.planted], modules)


if __name__ == "__main__":
    unittest.main()
