"""The user's language natively: the locale's usual rules (LANGUAGE, LC_ALL,
LC_MESSAGES, LANG) choose Japanese for a Japanese language and English for
every other, C and POSIX included. The creation question, the notice of the
new file, the failed-start question and the usage notice are the program's
texts in that language, naming the path or the command; the Japanese ones are
the program's own texts as they have always been, in the locale's character
set."""
import os
import unittest

from posixlib import TempDirTest

JAPANESE = {
    "question": "設定ファイル[{}]がありません。新規に作成しますか?",
    "written": "    デフォルト値で設定ファイル(.ini)を更新しました.",
    "failed": "[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?",
    "usage": "    ファイル名を引き数に指定して起動して下さい.",
}
ENGLISH = {
    "question": "The settings file [{}] is missing. Create a new one?",
    "written": "    The settings file (.ini) was written with default values.",
    "failed": "[{}]\nThe program could not be started. Edit the settings file?",
    "usage": "    Start Pondel with file names as its arguments.",
}
CASES = [
    # (environment, texts, the character set they are shown in)
    ({"LANG": "en_US.UTF-8"}, ENGLISH, "utf-8"),
    ({"LANG": "C"}, ENGLISH, "ascii"),
    ({"LC_ALL": "POSIX"}, ENGLISH, "ascii"),
    ({"LC_ALL": "C.UTF-8", "LANGUAGE": "ja"}, ENGLISH, "utf-8"),  # LANGUAGE: not beside C
    ({"LANG": "fr_FR.UTF-8"}, ENGLISH, "utf-8"),  # no French: English
    ({"LANG": "ja_JP.UTF-8", "LANGUAGE": "en:ja"}, ENGLISH, "utf-8"),
    ({"LANG": "ja_JP.UTF-8"}, JAPANESE, "utf-8"),
    ({"LC_ALL": "ja_JP.SJIS"}, JAPANESE, "cp932"),
    ({"LANG": "C.UTF-8", "LC_MESSAGES": "ja_JP.UTF-8"}, JAPANESE, "utf-8"),
    ({"LANG": "C", "LANGUAGE": "en", "LC_ALL": "ja_JP.UTF-8"}, ENGLISH, "utf-8"),
]


class Languages(TempDirTest):
    def run_in(self, env, args, answers):
        full = dict({"LC_ALL": None}, **env)
        return self.run_pondel(args, env=full, locale=None, answers=answers)

    def test_the_messages_are_in_the_users_language(self):
        for env, texts, charset in CASES:
            with self.subTest(env=env):
                ini = self.path("new.ini")
                if os.path.exists(ini):
                    os.unlink(ini)
                run = self.run_in(env, ["//c" + ini, self.path("a.txt")], ["y", ""])
                shown = run.output.decode(charset)
                self.assertIn(texts["question"].format(ini), shown)
                self.assertIn(texts["written"], shown)
                # A template whose program is nowhere: the failed-start question.
                with open(ini, "w") as f:
                    f.write("[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n"
                            "[Default]\nExecProg=/no/such $P\n")
                run = self.run_in(env, ["//c" + ini, self.path("a.txt")], ["c"])
                self.assertEqual(1, run.returncode)
                self.assertIn(texts["failed"].format('/no/such "%s"' % self.path("a.txt")),
                              run.output.decode(charset))
                # No file and no editor: the usage notice.
                run = self.run_in(env, ["//c" + ini], [""])
                self.assertIn(texts["usage"], run.output.decode(charset))


if __name__ == "__main__":
    unittest.main()
