"""The list entry's round trip through the native program: files whose names
are made of spaces, double quotes, backslashes (trailing ones too), %, ^, &,
;, $, backquotes and Shift_JIS characters whose second byte is 0x5C (ソ 表 能
十), named on disk by their Shift_JIS bytes, each reach the started program as
exactly one argument equal to the path given (the long form Pondel passes).
The program runs under the ja_JP.SJIS locale, where 0x5C after a lead byte is
no backslash, and under ja_JP.UTF-8, where it is one: the entry and its reading
agree either way. A name that ends with half a double-byte character (a
UTF-8 name under Shift_JIS) has no writing that reads back, and is reported."""
import os
import random
import unittest

from posixlib import PROBE, TempDirTest

SJIS_5C = ["ソ", "表", "能", "十"]  # 83 5C, 95 5C, 94 5C, 8F 5C
NAMES = [
    "with space", " leading space", "trailing space ", "two  spaces",
    'a"b', '"', '"quoted"', 'x\\"y', '\\"', 'end quote"',
    "back\\slash", "trailing\\", "two trailing\\\\", "\\",
    "100%", "%PATH%", "a^b", "^", "a&b", "&&", "a;b", ";",
    "$HOME", "$(id)", "${x}", "`id`", "`",
    "ソ", "表", "能", "十", "ソ\\", 'ソ"', "表 能", '"ソ"', "十\\\\", "ソ表能十", "a ソ\\ b",
    ' %^&;$`ソ表"\\',
]
DIRECTORIES = ["dir ソ", "dir\\", 'dir "表"']
LOCALES = ["ja_JP.SJIS", "ja_JP.UTF-8"]


class QuotingRoundTrip(TempDirTest):
    def setUp(self):
        super().setUp()
        self.names = os.path.join(os.fsencode(self.dir), b"names")
        os.mkdir(self.names)
        self.ini = self.path("pondel.ini")

    def settings(self, default):
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.none\n[Default]\n"
                    "ExecProg=%s $P\n%s" % (PROBE, default))

    def make(self, name, directory=False):
        """Makes the file or directory of a name (str, stored as Shift_JIS
        bytes); returns its path as bytes."""
        path = self.names + b"/" + name.encode("cp932")
        if directory:
            os.mkdir(path)
        else:
            open(path, "wb").close()
        return path

    def launch(self, paths, locale):
        run = self.run_pondel(["//c" + self.ini] + paths, locale=locale, timeout=60)
        self.assertEqual(0, run.returncode, run.output)
        self.assertEqual(b"", run.output)
        return [s["argv"][1:] for s in self.starts()]

    def test_each_name_reaches_the_program_as_one_argument(self):
        files = [self.make(n) for n in NAMES]
        folders = [self.make(n, directory=True) for n in DIRECTORIES]
        # A directory is passed with the separator that ends a folder's name.
        expected = [[p] for p in files] + [[p + b"/"] for p in folders]
        for locale in LOCALES:
            for use_dos_name in ("0", "1"):
                with self.subTest(locale=locale, UseDosName=use_dos_name):
                    self.settings("UseDosName=%s\n" % use_dos_name)
                    self.assertEqual(expected, self.launch(files + folders, locale))

    def test_generated_names_in_one_command(self):
        alphabet = [" ", '"', "\\", "%", "^", "&", ";", "$", "`", "a"] + SJIS_5C
        generator = random.Random(5)
        names = set()
        while len(names) < 300:
            name = "".join(generator.choice(alphabet) for _ in range(generator.randint(1, 12)))
            if name not in (".", ".."):
                names.add(name)
        paths = [self.make(n) for n in sorted(names)]
        self.settings("SingleProc=1\n")
        for locale in LOCALES:
            with self.subTest(locale=locale):
                starts = self.launch(paths, locale)
                self.assertGreater(len(starts), 1)  # the list limit splits them
                self.assertEqual(paths, [a for start in starts for a in start])

    def test_name_ending_with_half_a_character_is_reported_and_the_rest_go_on(self):
        # 日本語 in UTF-8 ends with E8 AA 9E: under Shift_JIS 9E is a lead byte
        # alone, which would take the closing quote and the next file with it.
        before, after = self.make("before"), self.make("after")
        utf8_name = self.names + b"/" + "日本語".encode("utf-8")
        open(utf8_name, "wb").close()
        self.settings("SingleProc=1\n")
        run = self.run_pondel(["//c" + self.ini, before, utf8_name, after], locale="ja_JP.SJIS")
        self.assertEqual(1, run.returncode, run.output)
        # The lone lead byte is no character of the locale's set: shown escaped.
        self.assertIn(b"[" + utf8_name[:-1] + b"\\236]\n" +
                      "ファイル名が 2 バイト文字の途中で終わっているため、".encode("cp932"), run.output)
        self.assertEqual([[before, after]], [s["argv"][1:] for s in self.starts()])
        # Under UTF-8 the same name is whole.
        self.assertEqual([[before, utf8_name, after]], self.launch([before, utf8_name, after], "ja_JP.UTF-8"))


if __name__ == "__main__":
    unittest.main()
