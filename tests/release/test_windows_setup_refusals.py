"""What the setup program and the uninstaller refuse, each case in a fresh
Wine prefix: a folder that is no folder of Pondel's own (a drive, the
Windows folder or one inside it, a Program Files folder, the user's profile
and its known folders), no full path, or a folder that cannot be made
installs nothing, with a message in the user's language and status 2; while a Pondel of the install runs (a
message of pondel.exe open), the uninstaller asks to close it and retry, or
stops with status 2 and removes nothing, and an upgrade does the same with a
message that names Pondel."""
import os

import releaselib  # noqa: F401 (puts the Wine helpers on the import path)
import winelib
from setuplib import (APPLICATIONS_KEY, SEND_TO_FOLDER, SETUP_STOPPED, START_MENU_FOLDER,
                      UNINSTALL_KEY, RunningProgram, SetupTest, set_up_module, tear_down_module)


def setUpModule():
    set_up_module()


def tearDownModule():
    tear_down_module()


IDRETRY = 4
NOT_OWN_FOLDER = {
    'en': '{} is no folder for Pondel: a drive, or a folder of Windows or of your profile that '
          'other files share. Give Pondel a folder of its own, such as {}. Nothing was installed.',
    'ja': '{} には Pondel をインストールできません。ドライブか、ほかのファイルと共用する Windows や'
          'ユーザー プロファイルのフォルダーです。{} のように Pondel だけのフォルダーを指定してください。'
          '何もインストールしていません。',
}
RUNNING = {
    'en': 'Pondel is running from {}: {} is in use. Close Pondel and the messages it shows, then '
          'choose Retry. Cancel stops here: {}',
    'ja': 'Pondel が {} から実行中です ({} が使用中)。Pondel とそのメッセージを閉じてから'
          '「再試行」を選んでください。「キャンセル」でここで止めます: {}',
}
NOTHING_REMOVED = {'en': 'nothing was removed.', 'ja': '何も削除していません。'}
NOTHING_INSTALLED = {'en': 'nothing was installed.', 'ja': '何もインストールしていません。'}
LOCALES = (('C.UTF-8', 'en'), ('ja_JP.UTF-8', 'ja'))


class Folders(SetupTest):
    def assert_nothing_installed(self):
        self.assertEqual(({}, {}, {}, None, None),
                         (self.entries(), self.links(SEND_TO_FOLDER), self.links(START_MENU_FOLDER),
                          self.prefix.registry(APPLICATIONS_KEY), self.installed()))

    def test_no_folder_of_its_own_installs_nothing(self):
        user = self.prefix.user
        profile = r'C:\users\%s' % user
        refused = ['C:\\', 'C:', 'C:/', r'C:\.', r'C:\Tools\..', r'c:\WINDOWS', r'C:\windows\system32',
                   r'C:\windows\Temp\Pondel', r'C:\Program Files', r'C:\Program Files (x86)', r'C:\users',
                   profile, profile + r'\Desktop', profile + r'\Documents', profile + r'\Downloads',
                   profile + r'\AppData\Local', profile + r'\AppData\Local\Programs',
                   profile + r'\AppData\Roaming', profile + r'\Temp', r'Tools\Pondel', r'\Tools',
                   r'C:\Tools\a<b', r'C:\Tools\a?', r'C:\Tools\a:b',
                   # A drive that is not there: no folder can be made on it.
                   r'Q:\Pondel']
        for folder in refused:
            with self.subTest(folder=folder):
                before = self.listing(folder)
                run = self.run_setup('/S', '/D=' + folder)
                self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                self.assert_nothing_installed()
                self.assertEqual(before, self.listing(folder))

    def listing(self, folder):
        """The names in folder when it is a folder of drive C:, else None."""
        try:
            unix = self.prefix.unix(folder)
        except ValueError:
            return None
        return sorted(os.listdir(unix)) if os.path.isdir(unix) else None

    def test_the_refusal_says_why_in_the_users_language(self):
        for locale, language in LOCALES:
            for folder, example in (('C:\\', r'C:\Pondel'), (r'C:\Program Files', r'C:\Program Files\Pondel')):
                with self.subTest(locale=locale, folder=folder):
                    run = self.run_setup('/D=' + folder, answers=['ok'], env={'LC_ALL': locale})
                    self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                    (dialog,) = run.dialogs
                    self.assertEqual(NOT_OWN_FOLDER[language].format(folder, example),
                                     dialog.text_utf8.decode('utf-8'))
                    self.assert_nothing_installed()

    def test_a_folder_of_its_own_is_taken_as_given(self):
        for given, folder in ((r'C:\Tools\Pondel', r'C:\Tools\Pondel'),
                              (r'C:/Tools/Pondel/', r'C:\Tools\Pondel'),
                              (r'C:\Tools\.\x\..\My Pondel', r'C:\Tools\My Pondel')):
            with self.subTest(given=given):
                self.install('/D=' + given)
                _, entry = self.entry_of(folder)
                self.assertIn('pondel.exe', self.installed(folder))
                self.uninstall(UNINSTALL_KEY)
                self.assertIsNone(self.installed(folder))


class WhilePondelRuns(SetupTest):
    def running(self):
        """pondel.exe of the install, asking whether to create its settings."""
        return RunningProgram(self.prefix, '"%s\\pondel.exe"' % self.folder)

    def state(self):
        return (self.installed(), self.prefix.registry(UNINSTALL_KEY),
                self.prefix.registry(APPLICATIONS_KEY), self.links(SEND_TO_FOLDER),
                self.links(START_MENU_FOLDER))

    def test_a_silent_uninstall_stops_and_keeps_everything_then_succeeds(self):
        self.install()
        before = self.state()
        command = self.prefix.registry(UNINSTALL_KEY)['']['QuietUninstallString']
        with self.running():
            run = self.run_uninstaller(command)
            self.assertEqual(('exit', SETUP_STOPPED, []), (run.how, run.exit_code, run.dialogs),
                             run.records)
            self.assertEqual(before, self.state())
        self.uninstall()
        self.assertEqual((None, None, None, {}, {}), self.state())

    def test_the_uninstaller_asks_to_close_pondel_and_retries(self):
        self.install()
        before = self.state()
        command = self.prefix.registry(UNINSTALL_KEY)['']['UninstallString']
        for locale, language in LOCALES:
            with self.subTest(locale=locale), self.running():
                # The confirmation page's Uninstall, then Retry with Pondel
                # still running, then Cancel.
                run = self.prefix.drive(command, answers=['ok', 'retry', 'cancel'],
                                        env={'LC_ALL': locale}, descendants=60, timeout=120)
                self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                asked = run.dialogs[1:]
                text = RUNNING[language].format(self.folder, 'pondel.exe', NOTHING_REMOVED[language])
                self.assertEqual([(text, [IDRETRY, winelib.IDCANCEL])] * 2,
                                 [(d.text_utf8.decode('utf-8'), d.button_ids) for d in asked])
                self.assertEqual(before, self.state())

    def test_an_upgrade_stops_with_a_message_that_names_pondel(self):
        self.install()
        before = self.state()
        with self.running():
            run = self.run_setup('/S')
            self.assertEqual(('exit', SETUP_STOPPED, []), (run.how, run.exit_code, run.dialogs),
                             run.records)
            self.assertEqual(before, self.state())
            for locale, language in LOCALES:
                with self.subTest(locale=locale):
                    # The welcome page's Next; the program is given, so the
                    # install begins.
                    run = self.run_setup('/PROGRAM=pondel-utf8.exe', answers=['ok', 'cancel'],
                                         env={'LC_ALL': locale})
                    self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                    text = RUNNING[language].format(self.folder, 'pondel.exe',
                                                    NOTHING_INSTALLED[language])
                    self.assertEqual([(text, [IDRETRY, winelib.IDCANCEL])],
                                     [(d.text_utf8.decode('utf-8'), d.button_ids)
                                      for d in run.dialogs[1:]])
                    self.assertEqual(before, self.state())


if __name__ == '__main__':
    import unittest
    unittest.main()
