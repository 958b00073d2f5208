"""The setup program writes and removes only what its own install owns, each
case in a fresh Wine prefix: a folder that holds the user's files (a
README.txt, a LICENSE.txt, another program's uninstall.exe) keeps them
through an install and an uninstall; a file of one of Pondel's names that no
install of Pondel put there stops the setup before it writes anything;
another program's entry in the list of apps, "Open with" key and shortcuts
named Pondel stay as they are; two installs in two folders each have their
own entry and Send To shortcut, and uninstalling one leaves the other whole
and working; an install made by an earlier setup program, which kept no list
of its files, is upgraded in place."""
import os

import releaselib  # noqa: F401 (puts the Wine helpers on the import path)
import winelib
from setuplib import (APPLICATIONS_KEY, SEND_TO, SEND_TO_FOLDER, SETUP_STOPPED, START_MENU,
                      START_MENU_FOLDER, UNINSTALL_KEY, UNINSTALL_ROOT, UNINSTALLER, SetupTest,
                      set_up_module, tear_down_module, zip_files)


def setUpModule():
    set_up_module()


def tearDownModule():
    tear_down_module()


# What another program keeps in a folder that Pondel may be installed into.
USERS_FILES = {'README.txt': b'The tools of this folder\r\n', 'LICENSE.txt': b'All mine\r\n',
               'uninstall.exe': b'MZ another program\'s uninstaller', 'notes.txt': b'notes\r\n'}
OTHER_FOLDER = r'C:\Other'
# Another program's entry in the list of apps under the key Pondel, and its
# "Open with" keys for programs of Pondel's names.
OTHER_ENTRY = {'DisplayName': 'Pondel', 'Publisher': 'another maker',
               'InstallLocation': OTHER_FOLDER,
               'UninstallString': '"%s\\remove.exe"' % OTHER_FOLDER}


def other_open_with(program):
    return {'': '"%s\\%s" "%%1"' % (OTHER_FOLDER, program)}


class UsersFiles(SetupTest):
    folder_of_tools = r'C:\Tools'

    def put_users_files(self):
        unix = self.prefix.unix(self.folder_of_tools)
        os.makedirs(unix)
        for name, data in USERS_FILES.items():
            with open(os.path.join(unix, name), 'wb') as f:
                f.write(data)

    def test_the_users_files_stay_through_an_install_and_an_uninstall(self):
        self.put_users_files()
        self.install('/D=' + self.folder_of_tools)
        files = self.installed(self.folder_of_tools)
        self.assertTrue(files.pop(UNINSTALLER).startswith(b'MZ'))
        self.assertEqual(dict(zip_files(), **USERS_FILES), files)

        key, _ = self.entry_of(self.folder_of_tools)
        self.uninstall(UNINSTALL_ROOT + '\\' + key)
        self.assertEqual(USERS_FILES, self.installed(self.folder_of_tools))
        self.assertEqual({}, self.entries())

    def test_a_file_of_pondels_names_that_no_install_put_there_stops_the_setup(self):
        self.put_users_files()
        for name in sorted(zip_files()) + [UNINSTALLER]:
            with self.subTest(name=name):
                path = os.path.join(self.prefix.unix(self.folder_of_tools), name)
                with open(path, 'wb') as f:
                    f.write(b'the user\'s own ' + name.encode())
                before = self.installed(self.folder_of_tools)
                run = self.run_setup('/S', '/D=' + self.folder_of_tools)
                self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
                self.assertEqual(before, self.installed(self.folder_of_tools))
                self.assertEqual(({}, {}, {}), (self.entries(), self.links(SEND_TO_FOLDER),
                                                self.links(START_MENU_FOLDER)))
                os.unlink(path)

    def test_the_refusal_names_the_files(self):
        self.put_users_files()
        unix = self.prefix.unix(self.folder_of_tools)
        for name in ('pondel.exe', UNINSTALLER):
            with open(os.path.join(unix, name), 'wb') as f:
                f.write(b'MZ')
        run = self.run_setup('/D=' + self.folder_of_tools, answers=['ok'], env={'LC_ALL': 'C.UTF-8'})
        self.assertEqual(('exit', SETUP_STOPPED), (run.how, run.exit_code), run.records)
        (dialog,) = run.dialogs
        self.assertEqual(
            'C:\\Tools holds files of the names that Pondel installs, which no install of Pondel '
            'put there: pondel.exe, %s. Setup replaces none of them: move them elsewhere, or '
            'choose another folder. Nothing was installed.' % UNINSTALLER,
            dialog.text_utf8.decode('utf-8'))


class OtherProgramsEntries(SetupTest):
    def test_another_programs_entry_open_with_and_shortcuts_stay(self):
        self.write_key(UNINSTALL_KEY, OTHER_ENTRY)
        for program in ('pondel.exe', 'pondel-utf8.exe'):
            self.write_key(APPLICATIONS_KEY + '\\%s\\shell\\open\\command' % program,
                           other_open_with(program))
        self.make_shortcut(SEND_TO, OTHER_FOLDER + r'\pondel.exe')
        self.make_shortcut(START_MENU, OTHER_FOLDER + r'\pondel-utf8.exe')
        others = (self.prefix.registry(UNINSTALL_KEY), self.prefix.registry(APPLICATIONS_KEY),
                  self.links(SEND_TO_FOLDER), self.links(START_MENU_FOLDER))

        self.install()
        key, entry = self.entry_of(self.folder)
        self.assertNotEqual('Pondel', key)
        self.assertEqual(('Pondel (%s)' % self.folder, '"%s\\%s" /S' % (self.folder, UNINSTALLER)),
                         (entry['DisplayName'], entry['QuietUninstallString'].split(' _?=')[0]))
        program = self.folder + r'\pondel-utf8.exe'
        for folder in (SEND_TO_FOLDER, START_MENU_FOLDER):
            links = self.links(folder)
            self.assertEqual([program], [t for t in links.values() if t.startswith(self.folder)])
        self.assertEqual(others[:2], (self.prefix.registry(UNINSTALL_KEY),
                                      self.prefix.registry(APPLICATIONS_KEY)))
        # Send To starts this install's program.
        self.probe_settings('pondel-utf8.ini', 'utf-8')
        (name,) = [n for n, t in self.links(SEND_TO_FOLDER).items() if t == program]
        starts, document = self.start_for_a_file('"%s" "{}"' % self.link(
            os.path.join(SEND_TO_FOLDER, name)).target)
        self.assertEqual([[document]], starts)

        self.uninstall(UNINSTALL_ROOT + '\\' + key)
        self.assertEqual(others, (self.prefix.registry(UNINSTALL_KEY),
                                  self.prefix.registry(APPLICATIONS_KEY),
                                  self.links(SEND_TO_FOLDER), self.links(START_MENU_FOLDER)))
        self.assertEqual(['Pondel'], list(self.entries()))


class TwoInstalls(SetupTest):
    def test_uninstalling_one_leaves_the_other_whole(self):
        folders = (r'C:\a', r'C:\b')
        for first, second in (folders, folders[::-1]):
            with self.subTest(uninstalled=second):
                for folder in folders:
                    self.install('/PROGRAM=pondel.exe', '/D=' + folder)
                self.assertEqual(sorted(folders), sorted(e['InstallLocation']
                                                         for e in self.entries().values()))
                for which in (SEND_TO_FOLDER, START_MENU_FOLDER):
                    self.assertEqual(sorted(f + r'\pondel.exe' for f in folders),
                                     sorted(self.links(which).values()))
                kept = (self.entry_of(first), self.links(SEND_TO_FOLDER),
                        self.links(START_MENU_FOLDER), self.prefix.registry(APPLICATIONS_KEY),
                        self.installed(first))

                key, _ = self.entry_of(second)
                self.uninstall(UNINSTALL_ROOT + '\\' + key)
                self.assertIsNone(self.installed(second))
                program = first + r'\pondel.exe'
                self.assertEqual(
                    (kept[0], {n: t for n, t in kept[1].items() if t == program},
                     {n: t for n, t in kept[2].items() if t == program}, kept[4]),
                    (self.entry_of(first), self.links(SEND_TO_FOLDER),
                     self.links(START_MENU_FOLDER), self.installed(first)))
                # "Open with" knows one pondel.exe: the install made first
                # has it, and keeps it.
                self.assertEqual('"%s" "%%1"' % (folders[0] + r'\pondel.exe'),
                                 kept[3][r'pondel.exe\shell\open\command'][''])
                self.assertEqual(kept[3] if first == folders[0] else None,
                                 self.prefix.registry(APPLICATIONS_KEY))
                self.probe_settings('pondel.ini', winelib.ANSI, first)
                (link,) = self.links(SEND_TO_FOLDER).values()
                starts, document = self.start_for_a_file('"%s" "{}"' % link)
                self.assertEqual([[document]], starts)

                key, _ = self.entry_of(first)
                self.uninstall(UNINSTALL_ROOT + '\\' + key)
                self.assertEqual(({}, {}, {}, None),
                                 (self.entries(), self.links(SEND_TO_FOLDER),
                                  self.links(START_MENU_FOLDER),
                                  self.prefix.registry(APPLICATIONS_KEY)))
                os.unlink(os.path.join(self.prefix.unix(first), 'pondel.ini'))


class EarlierSetup(SetupTest):
    """An install as the setup programs before this one made it: the texts
    under the names README.txt and LICENSE.txt, the uninstaller as
    uninstall.exe, the entry under the key Pondel without a list of files."""
    windows = 'win7'
    EARLIER_FILES = ('pondel.exe', 'pondel-check.exe', 'pondel-utf8.exe', 'pondel-check-utf8.exe',
                     'README.txt', 'LICENSE.txt', 'pondel-example.ini', 'uninstall.exe')

    def test_an_upgrade_replaces_the_earlier_files_and_keeps_the_settings_and_the_choice(self):
        self.make_earlier_install({name: b'MZ of an earlier version' for name in self.EARLIER_FILES})
        self.write_settings('pondel.ini', '[Pondel]\nFormVisible=0\n', 'ascii')

        self.install()
        files = self.installed()
        files.pop(UNINSTALLER)
        self.assertEqual(dict(zip_files(), **{'pondel.ini': b'[Pondel]\r\nFormVisible=0\r\n'}),
                         files)
        self.assertEqual(['Pondel'], list(self.entries()))
        self.assert_installed_for('pondel.exe')
        self.assertEqual(({'Pondel.lnk': self.folder + r'\pondel.exe'},
                          {'Pondel settings.lnk': self.folder + r'\pondel.exe'}),
                         (self.links(SEND_TO_FOLDER), self.links(START_MENU_FOLDER)))


if __name__ == '__main__':
    import unittest
    unittest.main()
