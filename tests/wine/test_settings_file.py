"""pondel.exe and its settings file under Wine: the creation question and its
answers, the default contents read back by the Win32 profile functions, the
Japanese texts byte for byte, and the program ending by itself."""
import os
import shutil
import tempfile
import unittest

import winelib

QUESTION = '設定ファイル[{}]がありません。新規に作成しますか?'
NOTICE_HEADING = '=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n'
NOTICE = '    デフォルト値で設定ファイル(.ini)を更新しました.'

DEFAULT_VALUES = [
    ('Pondel', 'Version', '0.21'),
    ('Pondel', 'Information', '(C) 2026 Pondel developers'),
    ('Pondel', 'IniEdit', None),  # notepad.exe "<path>"
    ('Pondel', 'FormVisible', '3'),
    ('Default', 'ExecProg', 'notepad.exe $P'),
    ('Default', 'ExecState', '-1'),
    ('Default', 'ExecPath', ''),
    ('Default', 'SingleProc', '0'),
    ('Default', 'UseDosName', '0'),
    ('Pattern1', 'MaskStr1', '*.*'),
    ('Pattern1', 'ExecProg', 'notepad.exe $P'),
    ('Pattern1', 'ExecState', '-1'),
    ('Pattern1', 'ExecPath', ''),
    ('Pattern1', 'SingleProc', '0'),
    ('Pattern1', 'UseDosName', '0'),
]


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.PROFILE_QUERY_EXE)


class CreationUnderWine(unittest.TestCase):
    def setUp(self):
        # A folder on drive C, as a user's settings would be.
        drive_c = os.path.join(os.environ['WINEPREFIX'], 'drive_c')
        self.folder = tempfile.mkdtemp(prefix='pondel-', dir=drive_c)
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.ini_windows = 'C:\\%s\\new.ini' % os.path.basename(self.folder)
        self.ini_unix = os.path.join(self.folder, 'new.ini')
        self.exe = winelib.copy_pondel(self.folder)
        # The editor the new settings name: a probe found first, beside pondel.exe.
        shutil.copyfile(winelib.PROBE_EXE, os.path.join(self.folder, 'notepad.exe'))
        self.log = os.path.join(self.folder, 'probe.log')

    def run_pondel(self, answers):
        return winelib.run_pondel(['//c' + self.ini_windows], answers=answers, exe=self.exe,
                                  env=winelib.probe_environment(self.log), timeout=30)

    def test_yes_writes_the_fifteen_values_and_shows_the_notice(self):
        run = self.run_pondel(['yes', 'ok'])
        self.assertEqual('exit', run.how, run.records)
        self.assertEqual(2, len(run.dialogs))
        question, notice = run.dialogs
        caption = winelib.ansi(winelib.to_windows(self.exe))
        self.assertEqual(caption, question.caption)
        self.assertEqual(winelib.ansi(QUESTION.format(self.ini_windows)), question.text)
        self.assertEqual('exclamation', question.icon)
        self.assertEqual([winelib.IDYES, winelib.IDNO], question.button_ids)
        self.assertEqual(b'TForm1', question.owner_class)
        self.assertTrue(question.owner_same_process)
        self.assertEqual(caption, notice.caption)
        self.assertEqual(winelib.ansi(NOTICE_HEADING + NOTICE), notice.text)
        self.assertEqual('exclamation', notice.icon)
        self.assertEqual([winelib.IDOK], notice.button_ids)

        values = winelib.read_profile([(s, k, self.ini_windows) for s, k, _ in DEFAULT_VALUES])
        for (section, key, expected), value in zip(DEFAULT_VALUES, values):
            if expected is None:
                expected = 'notepad.exe "%s"' % self.ini_windows
            self.assertEqual(expected, value, (section, key))
        # The new file's splash is up for FormVisible 3 seconds.
        self.assertGreater(run.ms - notice.ms, 2500)

    def test_no_writes_nothing_and_the_program_ends(self):
        run = self.run_pondel(['no'])
        self.assertEqual('exit', run.how, run.records)
        self.assertEqual(1, run.exit_code)
        self.assertEqual(1, len(run.dialogs))
        self.assertFalse(os.path.exists(self.ini_unix))
        self.assertEqual([], winelib.read_probe_log(self.log))
        self.assertLess(run.ms - run.dialogs[0].ms, 2500)


class EndingUnderWine(unittest.TestCase):
    def test_without_a_dialog_the_program_ends_about_a_second_after_its_start(self):
        folder = winelib.temp_dir(self)
        exe = winelib.copy_pondel(folder)
        with open(os.path.join(folder, 'pondel.ini'), 'w') as f:
            f.write('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                    'IniEdit=%s x\n' % winelib.to_windows(winelib.PROBE_EXE))
        log = os.path.join(folder, 'probe.log')
        run = winelib.run_pondel([], exe=exe, env=winelib.probe_environment(log), timeout=20)
        self.assertEqual('exit', run.how, run.records)
        self.assertEqual([], run.dialogs)
        self.assertGreaterEqual(run.ms, 900)
        self.assertLess(run.ms, 2500)


if __name__ == '__main__':
    unittest.main()
