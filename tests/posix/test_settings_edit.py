"""An edit of the settings file while the native program runs is seen by its
next read. The Debug message before the first start holds the program at its
prompt; the test edits the file meanwhile (in place with the same size, by an
editor's save by rename, by deletion and re-creation) and only then answers,
so the second file must be started by the edited command."""
import os
import unittest

from posixlib import TempDirTest

SETTINGS = ("[Pondel]\nFormVisible=0\nDebug=1\n"
            "[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe {word} $P\nSingleProc=0\n")


def in_place(path, text):
    with open(path, "r+b") as f:
        f.write(text.encode())


def by_rename(path, text):
    with open(path + "~", "wb") as f:
        f.write(text.encode())
    os.replace(path + "~", path)


def deleted_and_created(path, text):
    os.unlink(path)
    with open(path, "wb") as f:
        f.write(text.encode())


class SettingsEditedDuringARun(TempDirTest):
    def test_the_next_read_sees_the_edit(self):
        for edit in (in_place, by_rename, deleted_and_created):
            with self.subTest(edit=edit.__name__):
                ini = self.write("pondel.ini", SETTINGS.format(word="one"))
                first, second = self.write("a.txt", "a"), self.write("b.txt", "b")
                edited = []

                def edit_then_answer():
                    if not edited:
                        edit(ini, SETTINGS.format(word="two"))
                        edited.append(True)
                    return ""  # Enter: OK

                run = self.run_pondel(["//c" + ini, first, second],
                                      answers=[edit_then_answer, edit_then_answer])
                self.assertEqual(0, run.returncode, run.output)
                self.assertEqual(2, run.output.count(b"run status"), run.output)
                starts = [[a.decode() for a in s["argv"][1:]] for s in self.starts()]
                self.assertEqual([["one", first], ["two", second]], starts)


if __name__ == "__main__":
    unittest.main()
