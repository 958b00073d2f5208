"""The native program's settings file: where it is looked for, the creation
question and its answers, and the contents written on Yes."""
import os
import shutil
import unittest

from posixlib import PONDEL, TempDirTest, read_ini

QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"
NOTICE = "    デフォルト値で設定ファイル(.ini)を更新しました."
PRESENT = "[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n"


class CreationQuestion(TempDirTest):
    def test_declined_or_unanswered_question_writes_nothing(self):
        ini = self.path("new.ini")
        for answers in (None, ["n"], ["no"], ["maybe", "N"]):
            with self.subTest(answers=answers):
                run = self.run_pondel(["//c" + ini, self.path("a.txt")], answers=answers)
                self.assertEqual(0, run.returncode)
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
        for locale, encoding in (("C.UTF-8", "utf-8"), ("ja_JP.SJIS", "cp932")):
            with self.subTest(locale=locale):
                run = self.run_pondel(["//c" + ini], locale=locale)
                self.assertIn(QUESTION.format(ini).encode(encoding), run.output)


class Location(TempDirTest):
    def copy_program(self, folder, name):
        os.makedirs(self.path(folder))
        program = self.path(folder, name)
        shutil.copy(PONDEL, program)
        return program

    def test_settings_beside_the_program_even_in_a_dotted_folder(self):
        for folder, name, ini in (("bin", "pondel", "pondel.ini"),
                                  ("my.tools", "pondel", "pondel.ini"),
                                  ("x.y", "pondel.bin", "pondel.ini")):
            with self.subTest(folder=folder, name=name):
                program = self.copy_program(folder, name)
                run = self.run_pondel(["a.txt"], program=program)
                expected = self.path(folder, ini)
                self.assertIn(QUESTION.format(expected).encode(), run.output)

    def test_empty_option_uses_the_default_location(self):
        program = self.copy_program("bin", "pondel")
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
        self.assertEqual(0, run.returncode)
        self.assertIn(ini.encode(), run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([".bin"], os.listdir(self.dir))


class Ending(TempDirTest):
    def test_present_settings_run_ends_at_once_without_output(self):
        ini = self.write("p.ini", PRESENT)
        run = self.run_pondel(["//c" + ini])
        self.assertEqual(0, run.returncode)
        self.assertEqual(b"", run.output)
        self.assertLess(run.elapsed, 1.0)


if __name__ == "__main__":
    unittest.main()
