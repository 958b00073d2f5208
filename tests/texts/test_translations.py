"""The translations of the program's texts (po/*.po): msgfmt -c accepts each
(its placeholders those of the English form), each holds exactly the texts of
the program (src/text/texts.def) with their English forms, a text added to
the program alone makes that check fail, and po/pondel.pot, the template of a
new language, is the one the texts make."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("PONDEL_SOURCE_DIR") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = os.path.join(SOURCE_DIR, "cmake", "catalogues.py")
TEXTS = os.path.join(SOURCE_DIR, "src", "text", "texts.def")
PO = os.path.join(SOURCE_DIR, "po")


def tool(*args):
    return subprocess.run([sys.executable, TOOL] + list(args), capture_output=True, text=True,
                          timeout=60)


class Translations(unittest.TestCase):
    def test_msgfmt_accepts_every_translation(self):
        files = sorted(n for n in os.listdir(PO) if n.endswith(".po"))
        self.assertIn("ja.po", files)
        self.assertIn("en.po", files)
        for name in files:
            with self.subTest(name=name):
                done = subprocess.run(["msgfmt", "-c", "--statistics", "-o", os.devnull,
                                       os.path.join(PO, name)], capture_output=True, text=True,
                                      timeout=60)
                self.assertEqual(0, done.returncode, done.stderr)
                self.assertNotIn("warning", done.stderr)
                self.assertNotIn("untranslated", done.stderr)

    def test_every_translation_holds_the_programs_texts(self):
        done = tool("check", TEXTS, PO)
        self.assertEqual((0, ""), (done.returncode, done.stderr))

    def test_a_text_added_to_the_program_alone_is_found(self):
        folder = tempfile.mkdtemp(prefix="pondel-texts-")
        self.addCleanup(shutil.rmtree, folder)
        texts = os.path.join(folder, "texts.def")
        with open(TEXTS, encoding="utf-8") as f:
            source = f.read()
        with open(texts, "w", encoding="utf-8") as f:
            f.write(source + 'PONDEL_TEXT(kTextAddedAlone, "A text only the program has")\n')
        done = tool("check", texts, PO)
        self.assertEqual(1, done.returncode)
        self.assertIn("ja.po: no translation of kTextAddedAlone", done.stderr)
        self.assertIn("en.po: no translation of kTextAddedAlone", done.stderr)
        # And a translation of a text the program no longer has.
        with open(texts, "w", encoding="utf-8") as f:
            f.write(source.replace("PONDEL_TEXT(kTextUsage,", "PONDEL_TEXT(kTextUsageGone,"))
        done = tool("check", texts, PO)
        self.assertIn("ja.po: kTextUsage is no text of the program", done.stderr)

    def test_the_template_is_the_one_the_texts_make(self):
        folder = tempfile.mkdtemp(prefix="pondel-texts-")
        self.addCleanup(shutil.rmtree, folder)
        made = os.path.join(folder, "pondel.pot")
        self.assertEqual(0, tool("template", TEXTS, made).returncode)
        with open(made, encoding="utf-8") as a, open(os.path.join(PO, "pondel.pot"),
                                                     encoding="utf-8") as b:
            self.assertEqual(a.read(), b.read(), "run: python3 cmake/catalogues.py template "
                             "src/text/texts.def po/pondel.pot")


if __name__ == "__main__":
    unittest.main()
