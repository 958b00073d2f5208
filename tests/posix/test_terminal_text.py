"""The native program's questions on a terminal: a file name or settings path
holding ESC, an OSC sequence, a carriage return or another control byte is
shown escaped, so it cannot retitle the window, clear the screen or overwrite
a line of the question; a byte that is no character of the locale's set is
shown escaped too; and a fixed text the set cannot hold shows one '?' per
character, never a second byte as a letter."""
import os
import unittest

from posixlib import TempDirTest

FAILED = "[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?"
QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"


class TerminalText(TempDirTest):
    def setUp(self):
        super().setUp()
        self.ini = self.path("pondel.ini")
        with open(self.ini, "w") as f:
            f.write("[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.none\n"
                    "[Default]\nExecProg=/no/such/program $P\n")

    def test_control_bytes_of_a_name_are_shown_escaped(self):
        cases = [
            (b"title\x1b]0;owned\x07.txt", b"title\\033]0;owned\\a.txt"),
            (b"clear\x1b[2J\x1b[H.txt", b"clear\\033[2J\\033[H.txt"),
            (b"over\rwritten.txt", b"over\\rwritten.txt"),
            (b"two\nlines\t.txt", b"two\\nlines\\t.txt"),
            (b"c1\xc2\x9b31m.txt", b"c1\\302\\23331m.txt"),  # CSI as one UTF-8 character
            (b"del\x7f.txt", b"del\\177.txt"),
            (b"invalid\xff.txt", b"invalid\\377.txt"),
            # Bidirectional controls: "report<U+202E>txt.exe" would read
            # "reportexe.txt"; isolates and marks reorder too.
            ("report\u202etxt.exe".encode(), b"report\\342\\200\\256txt.exe"),
            ("iso\u2066late\u2069\u200e\u200f\u061c.txt".encode(),
             b"iso\\342\\201\\246late\\342\\201\\251\\342\\200\\216\\342\\200\\217\\330\\234.txt"),
            ("日本語.txt".encode(), "日本語.txt".encode()),
        ]
        for name, shown in cases:
            with self.subTest(name=name):
                path = os.fsencode(self.dir) + b"/" + name
                run = self.run_pondel(["//c" + self.ini, path], answers=["c"])
                self.assertEqual(1, run.returncode)
                expected = FAILED.format('/no/such/program "%s"' % os.fsdecode(
                    os.fsencode(self.dir) + b"/" + shown)).encode()
                self.assertIn(expected, run.output)
                # No control character but the question's own line feeds, and no
                # byte that is no UTF-8, reached the terminal.
                text = run.output.decode("utf-8", "surrogateescape")
                self.assertEqual([], [c for c in text if (ord(c) < 32 and c != "\n") or
                                      0x7F <= ord(c) <= 0x9F or 0xDC80 <= ord(c) <= 0xDCFF or
                                      0x202A <= ord(c) <= 0x202E or 0x2066 <= ord(c) <= 0x2069
                                      or ord(c) in (0x200E, 0x200F, 0x061C)])

    def test_fixed_texts_the_locale_cannot_hold_show_one_mark_per_character(self):
        # Japanese messages (LANG) in a character set without Japanese
        # (LC_CTYPE C): one mark for each character.
        missing = self.path("new.ini")
        run = self.run_pondel(["//c" + missing], answers=["n"], locale=None,
                              env={"LANG": "ja_JP.UTF-8", "LC_CTYPE": "C"})
        self.assertIn(b"??????[" + missing.encode() + b"]" + b"?" * 17, run.output)
        run = self.run_pondel(["//c" + missing], answers=["n"], locale="ja_JP.UTF-8")
        self.assertIn(QUESTION.format(missing).encode(), run.output)


if __name__ == "__main__":
    unittest.main()
