"""The translations of both domains of texts, Pondel's own (po/*.po, of
src/text/texts.def) and pondel-check's (po/pondel-check/*.po, of
src/check/texts/check_texts.def): msgfmt -c accepts each PO file (its
placeholders those of the English form), each holds exactly the texts of its
domain with their English forms, a text added to the domain alone makes that
check fail, and each domain's template is the one its texts make."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("PONDEL_SOURCE_DIR") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = os.path.join(SOURCE_DIR, "cmake", "catalogues.py")

# (domain, its texts, the macro that lists them, one of its text names, its
# PO folder, its template)
DOMAINS = [
    ("pondel", "src/text/texts.def", "PONDEL_TEXT", "kTextUsage", "po", "po/pondel.pot"),
    ("pondel-check", "src/check/texts/check_texts.def", "PONDEL_CHECK_TEXT", "kCheckUsage",
     "po/pondel-check", "po/pondel-check/pondel-check.pot"),
]


def tool(*args):
    return subprocess.run([sys.executable, TOOL] + list(args), capture_output=True, text=True,
                          timeout=60)


def source(path):
    return os.path.join(SOURCE_DIR, path)


class Translations(unittest.TestCase):
    def test_msgfmt_accepts_every_translation(self):
        for domain, _, _, _, po, _ in DOMAINS:
            files = sorted(n for n in os.listdir(source(po)) if n.endswith(".po"))
            self.assertEqual(["en.po", "ja.po"], files)
            for name in files:
                with self.subTest(domain=domain, name=name):
                    done = subprocess.run(["msgfmt", "-c", "--statistics", "-o", os.devnull,
                                           os.path.join(source(po), name)],
                                          capture_output=True, text=True, timeout=60)
                    self.assertEqual(0, done.returncode, done.stderr)
                    self.assertNotIn("warning", done.stderr)
                    self.assertNotIn("untranslated", done.stderr)

    def test_every_translation_holds_the_texts_of_its_domain(self):
        for domain, texts, _, _, po, _ in DOMAINS:
            with self.subTest(domain=domain):
                done = tool("check", domain, source(texts), source(po))
                self.assertEqual((0, ""), (done.returncode, done.stderr))

    def test_a_text_added_to_a_domain_alone_is_found(self):
        folder = tempfile.mkdtemp(prefix="pondel-texts-")
        self.addCleanup(shutil.rmtree, folder)
        for domain, texts, macro, name, po, _ in DOMAINS:
            with self.subTest(domain=domain):
                changed = os.path.join(folder, os.path.basename(texts))
                with open(source(texts), encoding="utf-8") as f:
                    text = f.read()
                with open(changed, "w", encoding="utf-8") as f:
                    f.write(text + '%s(kTextAddedAlone, "A text only the program has")\n' % macro)
                done = tool("check", domain, changed, source(po))
                self.assertEqual(1, done.returncode)
                self.assertIn("ja.po: no translation of kTextAddedAlone", done.stderr)
                self.assertIn("en.po: no translation of kTextAddedAlone", done.stderr)
                # And a translation of a text the domain no longer has.
                with open(changed, "w", encoding="utf-8") as f:
                    f.write(text.replace("%s(%s," % (macro, name), "%s(%sGone," % (macro, name)))
                done = tool("check", domain, changed, source(po))
                self.assertIn("ja.po: %s is no text of the program" % name, done.stderr)

    def test_the_build_refuses_a_translation_that_loses_its_placeholders(self):
        # (the translation as written, whether the build takes it)
        cases = [
            ("[%s]\\nプロセスの起動に失敗しました.", True),
            ("[]\\nプロセスの起動に失敗しました.", False),
            ("[%s] [%s]\\nプロセスの起動に失敗しました.", False),
            ("[%1$s]\\nプロセスの起動に失敗しました.", True),
            ("[%2$s]\\nプロセスの起動に失敗しました.", False),
            ("[%s]\\n100% 失敗しました.", False),
            ("[%s]\\n100%% 失敗しました.", True),
        ]
        folder = tempfile.mkdtemp(prefix="pondel-texts-")
        self.addCleanup(shutil.rmtree, folder)
        po = os.path.join(folder, "po")
        shutil.copytree(source("po"), po, ignore=shutil.ignore_patterns("pondel-check"))
        with open(source("po/ja.po"), encoding="utf-8") as f:
            original = f.read()
        line = 'msgstr "[%s]\\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?"'
        self.assertIn(line, original)
        number = original[:original.index(line)].count("\n") + 1
        for translation, taken in cases:
            with self.subTest(translation=translation):
                with open(os.path.join(po, "ja.po"), "w", encoding="utf-8") as f:
                    f.write(original.replace(line, 'msgstr "%s"' % translation))
                done = tool("tables", "pondel", source("src/text/texts.def"), po,
                            os.path.join(folder, "tables.cpp"))
                if taken:
                    self.assertEqual((0, ""), (done.returncode, done.stderr))
                else:
                    self.assertEqual(1, done.returncode)
                    self.assertIn("ja.po:%d: kTextStartFailed:" % number, done.stderr)
                    self.assertIn(translation, done.stderr)

    def test_the_domains_keep_their_texts_apart(self):
        # Pondel carries none of the check's texts: each domain's PO files
        # hold its own texts only, so a text of the other domain is one too
        # many.
        for (domain, texts, _, _, _, _), (_, _, _, other_name, other_po, _) in zip(
                DOMAINS, reversed(DOMAINS)):
            with self.subTest(domain=domain):
                done = tool("check", domain, source(texts), source(other_po))
                self.assertEqual(1, done.returncode)
                self.assertIn("%s is no text of the program" % other_name, done.stderr)

    def test_each_template_is_the_one_its_texts_make(self):
        folder = tempfile.mkdtemp(prefix="pondel-texts-")
        self.addCleanup(shutil.rmtree, folder)
        for domain, texts, _, _, _, pot in DOMAINS:
            with self.subTest(domain=domain):
                made = os.path.join(folder, os.path.basename(pot))
                self.assertEqual(0, tool("template", domain, source(texts), made).returncode)
                with open(made, encoding="utf-8") as a, open(source(pot), encoding="utf-8") as b:
                    self.assertEqual(a.read(), b.read(), "run: python3 cmake/catalogues.py "
                                     "template %s %s %s" % (domain, texts, pot))


if __name__ == "__main__":
    unittest.main()
