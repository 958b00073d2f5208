"""The setup program installs the programs of the Windows it runs on, each
case in a fresh Wine prefix: on 64-bit Windows the win64 zip's files, on
32-bit Windows (a 32-bit prefix) the win32 zip's, which start there what
the settings say; an install of the 32-bit programs on 64-bit Windows, as
the setup programs before this one made it, gets the 64-bit programs and
keeps the settings and the choice of program."""
import os

import releaselib  # noqa: F401 (puts the Wine helpers on the import path)
import pe_image
import winelib
from setuplib import (SEND_TO, UNINSTALLER, SetupTest, set_up_module,
                      tear_down_module, zip_files)


def setUpModule():
    set_up_module(('win64', 'win32'))


def tearDownModule():
    tear_down_module()


class BuildTest(SetupTest):
    def assert_programs_of(self, build, files):
        programs = {name: data for name, data in files.items()
                    if name.endswith('.exe') and name != UNINSTALLER}
        self.assertEqual({name: pe_image.MACHINES[build] for name in programs},
                         {name: pe_image.Image(data, name).machine
                          for name, data in programs.items()})
        self.assertEqual(sorted(n for n in zip_files(build) if n.endswith('.exe')), sorted(programs))
        self.assertTrue(all(zip_files(build)[n] == data for n, data in programs.items()))

    def assert_send_to_starts_the_settings_program(self, settings, encoding):
        self.probe_settings(settings, encoding)
        starts, document = self.start_for_a_file('"%s" "{}"' % self.link(SEND_TO).target)
        self.assertEqual([[document]], starts)


class ProgramsOfTheWindows(BuildTest):
    def test_the_programs_are_those_of_the_windows(self):
        self.install()
        files = self.installed()
        self.assertTrue(files.pop(UNINSTALLER).startswith(b'MZ'))
        self.assert_programs_of(self.arch, files)
        self.assertEqual(zip_files(self.arch), files)
        self.assert_installed_for('pondel-utf8.exe')
        self.assert_send_to_starts_the_settings_program('pondel-utf8.ini', 'utf-8')


class SixtyFourBitWindows(ProgramsOfTheWindows):
    arch = 'win64'


class ThirtyTwoBitWindows(ProgramsOfTheWindows):
    arch = 'win32'


class UpgradeOf32BitPrograms(BuildTest):
    """64-bit Windows with Pondel installed by an earlier setup program, which
    held the 32-bit programs alone: their files, texts of the names it gave
    them, uninstall.exe and the entry Pondel, on Windows 10 with pondel.exe
    chosen (where the default is pondel-utf8.exe)."""

    def test_the_64_bit_programs_replace_them_and_the_settings_and_the_choice_stay(self):
        earlier = {name: data for name, data in zip_files('win32').items() if name.endswith('.exe')}
        earlier.update({'README.txt': b'readme\r\n', 'LICENSE.txt': b'license\r\n',
                        'pondel-example.ini': b'[Pondel]\r\n', 'uninstall.exe': b'MZ uninstall'})
        self.make_earlier_install(earlier)
        self.probe_settings('pondel.ini', winelib.ANSI)
        settings = self.installed()['pondel.ini']

        self.install()
        files = self.installed()
        self.assertEqual(settings, files.pop('pondel.ini'))
        files.pop(UNINSTALLER)
        self.assert_programs_of('win64', files)
        self.assertEqual(zip_files('win64'), files)
        self.assert_installed_for('pondel.exe')
        self.assert_send_to_starts_the_settings_program('pondel.ini', winelib.ANSI)


del BuildTest, ProgramsOfTheWindows

if __name__ == '__main__':
    import unittest
    unittest.main()
