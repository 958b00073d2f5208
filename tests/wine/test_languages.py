"""The user's language under Wine, which takes it from the locale of its
process: with an English user language pondel.exe and pondel-utf8.exe ask
and tell in English, naming the path or the command; with a Japanese one
(every other Wine test) in the program's own Japanese texts."""
import os
import shutil
import unittest

import winelib

ENGLISH_LOCALE = 'C.UTF-8'
QUESTION = 'The settings file [{}] is missing. Create a new one?'
WRITTEN = ('=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n'
           '    The settings file (.ini) was written with default values.')
FAILED = '[{}]\nThe program could not be started. Edit the settings file?'


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.PONDEL_UTF8_EXE)


class EnglishUser(unittest.TestCase):
    def test_both_programs_speak_english(self):
        for source, name in ((winelib.PONDEL_EXE, 'pondel.exe'),
                             (winelib.PONDEL_UTF8_EXE, 'pondel-utf8.exe')):
            with self.subTest(program=name):
                folder = winelib.temp_dir(self)
                exe = winelib.copy_pondel(folder, name, source)
                # The new settings' editor, notepad.exe, is a probe beside Pondel.
                shutil.copyfile(winelib.PROBE_EXE, os.path.join(folder, 'notepad.exe'))
                ini = os.path.join(folder, name[:-4] + '.ini')
                env = dict(winelib.probe_environment(os.path.join(folder, 'probe.log')),
                           LC_ALL=ENGLISH_LOCALE)
                run = winelib.run_pondel([], answers=['yes', 'ok'], exe=exe, env=env,
                                         close_after=1)
                self.assertEqual(('exit', 0), (run.how, run.exit_code), run.records)
                self.assertEqual([QUESTION.format(winelib.to_windows(ini)), WRITTEN],
                                 [d.text_utf8.decode('utf-8') for d in run.dialogs])
                with open(ini, 'w') as f:
                    f.write('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                            '[Default]\nExecProg=Z:\\no\\such.exe $P\n')
                doc = winelib.to_windows(os.path.join(folder, 'a.txt'))
                run = winelib.run_pondel([doc], answers=['cancel'], exe=exe, env=env)
                self.assertEqual(('exit', 1), (run.how, run.exit_code), run.records)
                self.assertEqual([FAILED.format('Z:\\no\\such.exe "%s"' % doc)],
                                 [d.text_utf8.decode('utf-8') for d in run.dialogs])


if __name__ == '__main__':
    unittest.main()
