"""The Windows setup program of the release under Wine, each test in a fresh
prefix of its own (made once by wineboot for the module, copied for each
test, with a wineserver of its own): a silent install puts the zip's files
into the user's programs folder, makes the Send To shortcut and the Start
menu entry for the chosen program, registers it for "Open with" and in the
list of apps, and writes nothing outside the user's profile; the installed
program starts the program of its settings for a file sent to it, and the
Start menu entry offers to create the settings beside the program. The
program is chosen by the Windows build, by /PROGRAM= or by the earlier
install; an unknown /PROGRAM= value installs nothing, with a message in the
user's language. An upgrade replaces the programs and keeps the user's
settings; a silent uninstall removes everything but the settings."""
import hashlib
import os
import unittest

import releaselib
import winelib
from setuplib import (APPLICATIONS_KEY, SEND_TO, SETUP_STOPPED, START_MENU, UNINSTALL_KEY,
                      UNINSTALLER, SetupTest, set_up_module, tear_down_module, zip_files)
from test_windows_zip import QUESTION
from test_resources import RT_ICON, RT_VERSION, ico_images, only_language, read_resources, version_tree

# Windows versions as Wine's winecfg names them, with the build Wine reports:
# win10 is build 18362, the first whose manifests may ask for UTF-8.
BUILDS = (('win7', 7601, 'pondel.exe'), ('win81', 9600, 'pondel.exe'),
          ('win10', 18362, 'pondel-utf8.exe'))
REFUSED = {
    'en': '/PROGRAM={} names no program of Pondel. Give /PROGRAM=pondel.exe or '
          '/PROGRAM=pondel-utf8.exe. Nothing was installed.',
    'ja': '/PROGRAM={} は Pondel のプログラムではありません。/PROGRAM=pondel.exe か '
          '/PROGRAM=pondel-utf8.exe を指定してください。何もインストールしていません。',
}
# A value that Wine itself writes anew at every start: the display driver's
# date (now), in the display adapter's class key.
DISPLAY_DRIVER_DATE = ('system.reg', r'System\\CurrentControlSet\\Control\\Class\\'
                       r'{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000', '"DriverDateData"')
# Keys that every Windows has, and a fresh Wine prefix has not: the user's
# classes and list of apps. An install makes them, and they stay (empty).
WINDOWS_KEYS = {('user.reg', r'Software\\Classes'),
                ('user.reg', r'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall')}
PENDING_DELETES = ('system.reg', r'System\\CurrentControlSet\\Control\\Session Manager',
                   '"PendingFileRenameOperations"')


def wine_own(hive, key, name, was, now):
    return (hive, key, name) == DISPLAY_DRIVER_DATE


def pending_deletes(line):
    """The files that a PendingFileRenameOperations line of a registry file
    has deleted at the next start of Windows; None if it also renames."""
    text = line[line.index(':"') + 2:line.rindex('"')].replace('\\\\', '\\')
    names = text.split('\\0')
    sources, targets = names[0:-1:2], names[1:-1:2]
    return sources if not any(targets) else None


def setUpModule():
    set_up_module()


def tearDownModule():
    tear_down_module()


class Package(unittest.TestCase):
    def test_sha256sums_names_the_setup_program(self):
        with open(os.path.join(releaselib.DIST, 'SHA256SUMS')) as f:
            sums = {name: digest for digest, name in (line.split() for line in f)}
        with open(releaselib.windows_setup(), 'rb') as f:
            self.assertEqual(hashlib.sha256(f.read()).hexdigest(),
                             sums[os.path.basename(releaselib.windows_setup())])

    def test_setup_program_carries_the_version_and_the_programs_icon(self):
        _, resources = read_resources(releaselib.windows_setup())
        _, _, children, _ = version_tree(only_language(resources[RT_VERSION][1]))
        strings = {}
        for key, _, tables in children:
            if key == 'StringFileInfo':
                for _, _, values in tables:
                    strings.update({k: v for k, v, _ in values})
        self.assertEqual((releaselib.version(), 'the Pondel developers'),
                         (strings['ProductVersion'], strings['CompanyName']))
        icons = [only_language(image) for image in resources[RT_ICON].values()]
        with open(os.path.join(releaselib.SOURCE_DIR, 'src', 'form', 'win32', 'resources',
                               'pondel.ico'), 'rb') as f:
            for _, image in ico_images(f.read()):
                self.assertIn(image, icons)


class SilentInstall(SetupTest):
    """/S on Windows 10 version 1903: pondel-utf8.exe is the default."""

    def setUp(self):
        super().setUp()
        self.before = self.snapshot()
        self.install()

    def test_installs_the_zips_files_and_an_uninstaller(self):
        files = self.installed()
        self.assertTrue(files.pop(UNINSTALLER).startswith(b'MZ'))
        self.assertEqual(zip_files(), files)

    def test_shortcuts_registration_and_apps_entry_name_the_chosen_program(self):
        self.assert_installed_for('pondel-utf8.exe')
        sizes = sum(os.path.getsize(os.path.join(self.unix_folder, n))
                    for n in os.listdir(self.unix_folder))
        # The uninstaller runs in its folder (_?=), so that its caller gets
        # its exit status.
        uninstaller = '"%s\\%s"' % (self.folder, UNINSTALLER)
        in_place = ' _?=' + self.folder
        self.assertEqual({'': {
            'DisplayName': 'Pondel', 'DisplayVersion': releaselib.version(),
            'Publisher': 'the Pondel developers',
            'DisplayIcon': self.folder + r'\pondel-utf8.exe', 'EstimatedSize': sizes // 1024,
            'InstallLocation': self.folder, 'UninstallString': uninstaller + in_place,
            'QuietUninstallString': uninstaller + ' /S' + in_place, 'NoModify': 1, 'NoRepair': 1,
            'Program': 'pondel-utf8.exe',
            'Files': '|' + '|'.join(sorted(zip_files()) + [UNINSTALLER]) + '|',
            'SendToShortcut': 'Pondel.lnk', 'StartMenuShortcut': 'Pondel settings.lnk'}},
            self.prefix.registry(UNINSTALL_KEY))

    def test_send_to_and_open_with_start_the_program_of_the_settings(self):
        self.probe_settings('pondel-utf8.ini', 'utf-8')
        send_to = '"%s" "{}"' % self.link(SEND_TO).target
        open_with = self.prefix.registry(APPLICATIONS_KEY)[r'pondel-utf8.exe\shell\open\command']['']
        for how, command_line in (('Send To', send_to), ('Open with', open_with.replace('%1', '{}'))):
            with self.subTest(how):
                starts, document = self.start_for_a_file(command_line)
                self.assertEqual([[document]], starts)

    def test_start_menu_entry_offers_to_create_the_settings_beside_the_program(self):
        link = self.link(START_MENU)
        run = self.prefix.drive('"%s"' % link.target, answers=['no'])
        self.assertEqual('exit', run.how, run.records)
        (question,) = run.dialogs
        settings = self.folder + r'\pondel-utf8.ini'
        self.assertEqual(QUESTION.format(settings), question.text_utf8.decode('utf-8'))
        self.assertNotIn('pondel-utf8.ini', self.installed())

    def test_nothing_is_written_outside_the_profile(self):
        changes = self.before.changes(self.snapshot(), inside=self.in_profile, allowed=wine_own)
        self.assertEqual([], changes)


class ChoosingTheProgram(SetupTest):
    def test_without_a_choice_the_windows_build_decides(self):
        for version, build, program in BUILDS:
            with self.subTest(version):
                self.prefix.set_windows_version(version)
                key = r'HKLM\Software\Microsoft\Windows NT\CurrentVersion'
                self.assertEqual(str(build), self.prefix.registry(key)['']['CurrentBuildNumber'])
                self.install()
                self.assert_installed_for(program)
                self.uninstall()

    def test_program_option_chooses_and_an_upgrade_without_it_keeps_the_choice(self):
        steps = ((['/PROGRAM=pondel.exe'], 'pondel.exe'),
                 ([], 'pondel.exe'),
                 (['/PROGRAM=PONDEL-UTF8.EXE'], 'pondel-utf8.exe'),
                 ([], 'pondel-utf8.exe'),
                 (['/PROGRAM="pondel.exe"'], 'pondel.exe'))
        for options, program in steps:
            with self.subTest(options=options):
                self.install(*options)
                self.assert_installed_for(program)

    def test_an_unknown_program_installs_nothing(self):
        for value in ('notepad.exe', '', 'pondel', 'pondel.exe.lnk'):
            with self.subTest(value=value):
                run = self.run_setup('/S', '/PROGRAM=' + value)
                self.assertEqual(('exit', SETUP_STOPPED, []),
                                 (run.how, run.exit_code, run.dialogs))
                self.assertEqual((None, None, None, None),
                                 (self.installed(), self.link(SEND_TO),
                                  self.prefix.registry(UNINSTALL_KEY),
                                  self.prefix.registry(APPLICATIONS_KEY)))

    def test_the_refusal_says_why_in_the_users_language(self):
        for locale, language in (('C.UTF-8', 'en'), ('ja_JP.UTF-8', 'ja')):
            with self.subTest(locale):
                run = self.run_setup('/PROGRAM=viewer.exe', answers=['ok'],
                                     env={'LC_ALL': locale})
                self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                (dialog,) = run.dialogs
                self.assertEqual(REFUSED[language].format('viewer.exe'),
                                 dialog.text_utf8.decode('utf-8'))
                self.assertIsNone(self.installed())


class Upgrade(SetupTest):
    windows = 'win7'

    def test_a_second_install_replaces_the_programs_and_keeps_the_settings(self):
        self.install()
        settings = {'pondel.ini': ('; 設定\n[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.txt\n'
                                   'ExecProg=%s $P\n' % winelib.to_windows(winelib.PROBE_EXE),
                                   winelib.ANSI),
                    'pondel-utf8.ini': ('; 設定 😀\n[Pondel]\nFormVisible=0\n', 'utf-8')}
        for name, (text, encoding) in settings.items():
            self.write_settings(name, text, encoding)
        written = {name: self.installed()[name] for name in settings}
        # The programs and texts of an older version.
        for name in zip_files():
            with open(os.path.join(self.unix_folder, name), 'wb') as f:
                f.write(b'MZ an older ' + name.encode())

        self.install()
        files = self.installed()
        files.pop(UNINSTALLER)
        self.assertEqual(dict(zip_files(), **written), files)
        self.assert_installed_for('pondel.exe')
        starts, document = self.start_for_a_file('"%s" "{}"' % self.link(SEND_TO).target)
        self.assertEqual([[document]], starts)


class Uninstall(SetupTest):
    def test_a_silent_uninstall_removes_all_but_the_settings(self):
        for kept in ((), ('pondel.ini',), ('pondel.ini', 'pondel-utf8.ini')):
            with self.subTest(kept=kept):
                self.install()
                for name in kept:
                    self.write_settings(name, '[Pondel]\nFormVisible=0\n', 'ascii')
                written = {name: self.installed()[name] for name in kept}
                self.uninstall()
                self.assertEqual(written or None, self.installed())
                self.assertEqual((None, None, None, None),
                                 (self.link(SEND_TO), self.link(START_MENU),
                                  self.prefix.registry(UNINSTALL_KEY),
                                  self.prefix.registry(APPLICATIONS_KEY)))
                for name in kept:
                    os.unlink(os.path.join(self.unix_folder, name))

    def test_the_uninstaller_started_as_a_file_removes_all_too(self):
        # Without the entry's _?= (a double click in the folder), NSIS runs
        # a copy of the uninstaller from the temporary folder.
        self.install()
        run = self.run_uninstaller('"%s\\%s" /S' % (self.folder, UNINSTALLER))
        self.assertEqual(('exit', 0, [], 0),
                         (run.how, run.exit_code, run.dialogs, run.descendants_terminated),
                         run.records)
        self.assertEqual((None, None, None, None, None),
                         (self.installed(), self.link(SEND_TO), self.link(START_MENU),
                          self.prefix.registry(UNINSTALL_KEY),
                          self.prefix.registry(APPLICATIONS_KEY)))

    def test_install_and_uninstall_leave_the_prefix_as_it_was(self):
        before = self.snapshot()
        self.install()
        self.uninstall()
        profile = os.path.join('drive_c', 'users', self.prefix.user)
        temp = os.path.join(profile, 'Temp')
        # The uninstaller runs from a copy of itself in the temporary folder,
        # which it cannot delete while it runs: it leaves it there to be
        # deleted at the next start of Windows. A program without
        # administrator rights cannot ask that on Windows (the copy simply
        # stays); Wine lets every program ask it, in HKLM.
        in_temp = '\\??\\C:\\users\\%s\\Temp\\' % self.prefix.user

        def allowed(hive, key, name, was, now):
            if name is None:
                return (hive, key) in WINDOWS_KEYS and now
            if (hive, key, name) == PENDING_DELETES:
                deletes = pending_deletes(now)
                return bool(deletes) and all(n.startswith(in_temp) for n in deletes)
            return wine_own(hive, key, name, was, now)

        # The per-user programs folder (a known folder of Windows) stays.
        programs = os.path.join(profile, 'AppData', 'Local', 'Programs')
        changes = before.changes(self.snapshot(), allowed=allowed,
                                 inside=lambda path: path.startswith(temp + os.sep) or path == programs)
        self.assertEqual([], changes)


if __name__ == '__main__':
    unittest.main()
