"""The native program's settings file: where it is looked for (beside the
program, else the user's configuration folder), the creation question and its
answers, and the contents written on Yes."""
import os
import pwd
import shutil
import stat
import unittest

from posixlib import PONDEL, TempDirTest, read_ini

QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"
NOTICE = "    デフォルト値で設定ファイル(.ini)を更新しました."
NOT_WRITTEN = "[{}]\n設定ファイルを書き込めませんでした. 何も起動しません."
PRESENT = "[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n"


class CreationQuestion(TempDirTest):
    def test_declined_or_unanswered_question_writes_nothing(self):
        ini = self.path("new.ini")
        for answers in (None, ["n"], ["no"], ["maybe", "N"]):
            with self.subTest(answers=answers):
                run = self.run_pondel(["//c" + ini, self.path("a.txt")], answers=answers)
                self.assertEqual(1, run.returncode)
                self.assertIn(QUESTION.format(ini).encode(), run.output)
                self.assertEqual(1, run.output.count(b"[" + PONDEL.encode() + b"]"))
                self.assertFalse(os.path.exists(ini))

    def test_yes_writes_the_default_values_and_shows_the_notice(self):
        ini = self.path("new.ini")
        run = self.run_pondel(["//C" + ini], answers=["y", ""])
        self.assertEqual(0, run.returncode, run.output)
        # The run goes on with the new file: no file given, so the editor opens it.
        (editor,) = self.starts()
        self.assertEqual([b"notepad.exe", ini.encode()], [os.path.basename(editor["argv"][0]), editor["argv"][1]])
        self.assertIn(NOTICE.encode(), run.output)
        self.assertIn(b"=== Pondel Ver.0.21 ", run.output)
        values = read_ini(ini)
        expected = {
            ("pondel", "version"): "0.21",
            ("pondel", "iniedit"): 'notepad.exe "%s"' % ini,
            ("pondel", "formvisible"): "3",
            ("default", "execprog"): "notepad.exe $P",
            ("default", "execstate"): "-1",
            ("default", "execpath"): "",
            ("default", "singleproc"): "0",
            ("default", "usedosname"): "0",
            ("pattern1", "maskstr1"): "*.*",
            ("pattern1", "execprog"): "notepad.exe $P",
            ("pattern1", "execstate"): "-1",
            ("pattern1", "execpath"): "",
            ("pattern1", "singleproc"): "0",
            ("pattern1", "usedosname"): "0",
        }
        for key, value in expected.items():
            self.assertEqual(value, values.get(key), key)
        self.assertIn(("pondel", "information"), values)
        self.assertEqual(15, len(values))

    def test_file_without_first_mask_is_completed_and_other_keys_kept(self):
        ini = self.write("old.ini", "; mine\n[Pattern1]\nOwn=kept\n[Tools]\nx=1\n")
        run = self.run_pondel(["//c" + ini], answers=["yes", "o"])
        self.assertEqual(0, run.returncode, run.output)
        values = read_ini(ini)
        self.assertEqual("*.*", values[("pattern1", "maskstr1")])
        self.assertEqual("kept", values[("pattern1", "own")])
        self.assertEqual("1", values[("tools", "x")])
        with open(ini, "rb") as f:
            self.assertTrue(f.read().startswith(b"; mine\n"))

    def test_question_is_written_in_the_terminal_character_set(self):
        ini = self.path("new.ini")
        for locale, encoding in (("ja_JP.UTF-8", "utf-8"), ("ja_JP.SJIS", "cp932")):
            with self.subTest(locale=locale):
                run = self.run_pondel(["//c" + ini], locale=locale)
                self.assertIn(QUESTION.format(ini).encode(encoding), run.output)


class Location(TempDirTest):
    """Where the settings file is without an option: beside the program when
    a file of that name is there, else in the user's configuration folder
    ($XDG_CONFIG_HOME, or ~/.config), whose folders Yes makes, private."""

    def copy_program(self, folder, name="pondel"):
        os.makedirs(self.path(folder), exist_ok=True)
        program = self.path(folder, name)
        shutil.copy(PONDEL, program)
        return program

    def settings_for_editor(self, path, word):
        """Present settings at path whose editor, started without files, gets word."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(PRESENT.replace("notepad.exe x", "notepad.exe " + word))

    def editor_word(self, run):
        self.assertEqual(0, run.returncode, run.output)
        (editor,) = self.starts()
        return editor["argv"][1].decode()

    def user_settings(self, *folders):
        return os.path.join(self.home, *(folders or (".config",)), "pondel", "pondel.ini")

    def test_settings_beside_the_program_win_when_they_are_there_even_in_a_dotted_folder(self):
        self.settings_for_editor(self.user_settings(), "user")
        for folder, name, ini in (("bin", "pondel", "pondel.ini"),
                                  ("my.tools", "pondel", "pondel.ini"),
                                  ("x.y", "pondel.bin", "pondel.ini")):
            with self.subTest(folder=folder, name=name):
                program = self.copy_program(folder, name)
                beside = self.path(folder, ini)
                self.settings_for_editor(beside, "beside")
                self.assertEqual("beside", self.editor_word(self.run_pondel([], program=program)))
                # A link counts as the file, even one whose file is not there yet.
                os.unlink(beside)
                os.symlink(self.path("nowhere.ini"), beside)
                run = self.run_pondel(["a.txt"], program=program)
                self.assertIn(QUESTION.format(beside).encode(), run.output)
                os.unlink(beside)
                self.assertEqual("user", self.editor_word(self.run_pondel([], program=program)))

    def test_missing_settings_are_asked_for_in_the_user_configuration_folder(self):
        program = self.copy_program("bin")
        home_settings = self.user_settings()
        account_home = pwd.getpwuid(os.getuid()).pw_dir.rstrip("/")
        cases = [
            ({}, home_settings),
            ({"XDG_CONFIG_HOME": self.path("conf")}, self.path("conf", "pondel", "pondel.ini")),
            ({"XDG_CONFIG_HOME": self.path("conf") + "//"},
             self.path("conf", "pondel", "pondel.ini")),
            ({"XDG_CONFIG_HOME": "conf"}, home_settings),  # not absolute: ignored
            ({"XDG_CONFIG_HOME": ""}, home_settings),
            ({"HOME": self.home + "/"}, home_settings),
            ({"HOME": "/"}, "/.config/pondel/pondel.ini"),
            # No usable HOME: the user's home folder in the password database.
            ({"HOME": None}, account_home + "/.config/pondel/pondel.ini"),
            ({"HOME": "home"}, account_home + "/.config/pondel/pondel.ini"),
        ]
        for env, expected in cases:
            with self.subTest(env=env):
                run = self.run_pondel(["a.txt"], program=program, env=env)
                self.assertEqual(1, run.returncode)
                self.assertIn(QUESTION.format(expected).encode(), run.output)
                # Unanswered, the question made nothing.
                self.assertEqual([], os.listdir(self.home))
                self.assertFalse(os.path.exists(self.path("conf")))

    def test_yes_makes_the_missing_folders_private_and_the_file(self):
        cases = [
            # (environment, folders there before and their mode, settings, folders made)
            ({}, [], self.user_settings(), [".config", ".config/pondel"]),
            ({}, [(".config", 0o755)], self.user_settings(), [".config/pondel"]),
            ({"XDG_CONFIG_HOME": os.path.join(self.home, "a", "b")}, [],
             self.user_settings("a", "b"), ["a", "a/b", "a/b/pondel"]),
        ]
        program = self.copy_program("bin")
        for env, before, settings, made in cases:
            with self.subTest(env=env, before=before):
                for folder, mode in before:
                    os.mkdir(os.path.join(self.home, folder))
                    os.chmod(os.path.join(self.home, folder), mode)
                run = self.run_pondel([], program=program, env=env, answers=["y", ""])
                self.assertIn(QUESTION.format(settings).encode(), run.output)
                self.assertIn(NOTICE.encode(), run.output)
                # The run goes on with the new file: the editor opens it.
                self.assertEqual(settings, self.editor_word(run))
                values = read_ini(settings)
                self.assertEqual('notepad.exe "%s"' % settings, values[("pondel", "iniedit")])
                self.assertEqual(15, len(values))
                for folder in made:
                    mode = stat.S_IMODE(os.stat(os.path.join(self.home, folder)).st_mode)
                    self.assertEqual(0o700, mode, folder)
                for folder, mode in before:
                    self.assertEqual(mode, stat.S_IMODE(os.stat(os.path.join(self.home,
                                                                             folder)).st_mode))
                self.assertFalse(os.path.exists(self.path("bin", "pondel.ini")))
                for entry in os.listdir(self.home):
                    shutil.rmtree(os.path.join(self.home, entry))

    def test_a_folder_that_cannot_be_made_is_told_and_nothing_starts(self):
        program = self.copy_program("bin")
        blocker = self.write("file", "")
        os.makedirs(os.path.join(self.home, ".config"))
        os.symlink(self.path("no", "such", "folder"), os.path.join(self.home, ".config", "pondel"))
        # ~/.config/pondel, a link that leads nowhere: asked, and not written.
        settings = self.user_settings()
        run = self.run_pondel([self.path("a.txt")], program=program, answers=["y", ""])
        self.assertEqual(1, run.returncode, run.output)
        self.assertIn(QUESTION.format(settings).encode(), run.output)
        self.assertIn(NOT_WRITTEN.format(settings).encode(), run.output)
        self.assertNotIn(NOTICE.encode(), run.output)
        self.assertEqual([], self.starts())
        self.assertFalse(os.path.exists(self.path("no")))
        # A file where the folder would be: the path leads nowhere, and
        # whatever Pondel tells, it neither says it wrote nor starts anything.
        run = self.run_pondel([self.path("a.txt")], program=program,
                              env={"XDG_CONFIG_HOME": blocker}, answers=["y", ""])
        self.assertEqual(1, run.returncode, run.output)
        self.assertNotIn(NOTICE.encode(), run.output)
        self.assertEqual([], self.starts())
        self.assertTrue(os.path.isfile(blocker))

    def test_the_option_wins_over_both_places_and_makes_no_folder(self):
        program = self.copy_program("bin")
        self.settings_for_editor(self.path("bin", "pondel.ini"), "beside")
        self.settings_for_editor(self.user_settings(), "user")
        self.settings_for_editor(self.path("chosen.ini"), "chosen")
        run = self.run_pondel(["//c" + self.path("chosen.ini")], program=program)
        self.assertEqual("chosen", self.editor_word(run))
        # A chosen file in a missing folder: Yes writes nothing there, as before.
        chosen = self.path("no", "such", "x.ini")
        run = self.run_pondel(["//c" + chosen, self.path("a.txt")], program=program,
                              answers=["y", ""])
        self.assertIn(QUESTION.format(chosen).encode(), run.output)
        self.assertIn(NOT_WRITTEN.format(chosen).encode(), run.output)
        self.assertFalse(os.path.exists(self.path("no")))

    def test_empty_option_uses_the_default_location(self):
        program = self.copy_program("bin")
        with open(self.path("bin", "pondel.ini"), "w") as f:
            f.write(PRESENT)
        run = self.run_pondel(["//c"], program=program)
        self.assertEqual(0, run.returncode)
        self.assertEqual(b"", run.output)
        (editor,) = self.starts()
        self.assertEqual(b"x", editor["argv"][1])

    def test_settings_path_too_long_is_reported_and_nothing_is_written(self):
        ini = self.path("x" * 1100 + ".ini")
        run = self.run_pondel(["//c" + ini, "a.txt"], answers=[""])
        self.assertEqual(1, run.returncode)
        self.assertIn(ini.encode(), run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([".bin"], os.listdir(self.dir))

    def test_a_user_folder_too_long_for_the_settings_path_is_named_whole(self):
        program = self.copy_program("bin")
        folder = "/" + "c" * 1100
        run = self.run_pondel(["a.txt"], program=program, env={"XDG_CONFIG_HOME": folder},
                              answers=[""])
        self.assertIn((folder + "/pondel/pondel.ini").encode(), run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([], os.listdir(self.home))


class Ending(TempDirTest):
    def test_a_run_ends_with_its_dispatch_whatever_the_splash_time(self):
        # The native program has no window and no end timer: with an hour of
        # splash asked for it still ends as soon as its work is done, well
        # within the run's own time limit.
        ini = self.write("p.ini", PRESENT.replace("FormVisible=0", "FormVisible=3600"))
        run = self.run_pondel(["//c" + ini])
        self.assertEqual(0, run.returncode)
        self.assertEqual(b"", run.output)


if __name__ == "__main__":
    unittest.main()
