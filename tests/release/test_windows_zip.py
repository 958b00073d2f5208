"""The Windows zips of the release, one for 32-bit Windows (win32) and one for
64-bit Windows (win64, x64), each tested alike: exactly the files it is to
hold, the same names in both (the UTF-8 programs too, once the build makes
them), its programs of its build's machine, stripped, without a time stamp
and of the program's version, its texts ASCII with CRLF lines, its readme
saying which Windows it is for, and its programs running under Wine from a
folder whose name has a space: pondel.exe asks to create its settings file
there and creates it on Yes."""
import os
import subprocess
import tempfile
import unittest
import zipfile

import releaselib
import pe_image
import winelib
from test_resources import only_language, read_resources, version_tree, RT_VERSION

# Each of a name of Pondel's own, so that a folder shared with other programs
# never holds two files of one name.
LISTED = ['pondel.exe', 'pondel-check.exe', 'pondel-readme.txt', 'pondel-license.txt',
          'pondel-example.ini']
UTF8_PROGRAMS = ['pondel-utf8.exe', 'pondel-check-utf8.exe']
# Each zip's build and the Windows its readme names.
BUILDS = {'win32': '32-bit Windows', 'win64': '64-bit Windows (x64)'}
QUESTION = '設定ファイル[{}]がありません。新規に作成しますか?'


def setUpModule():
    releaselib.require_release()


class Contents(unittest.TestCase):
    build = None

    @classmethod
    def setUpClass(cls):
        cls.folder = 'pondel-%s-%s/' % (releaselib.version(), cls.build)
        with zipfile.ZipFile(releaselib.windows_zip(cls.build)) as archive:
            cls.names = archive.namelist()
            cls.files = {name[len(cls.folder):]: archive.read(name) for name in cls.names
                         if not name.endswith('/')}

    def test_the_zip_holds_exactly_the_listed_files_in_one_folder(self):
        # The UTF-8 programs belong in it when the release build made them.
        made = [p for p in UTF8_PROGRAMS
                if os.path.isfile(os.path.join(releaselib.BUILD, self.build, p))]
        expected = [self.folder] + [self.folder + name for name in LISTED + made]
        self.assertEqual(sorted(expected), sorted(self.names))
        self.assertEqual(sorted(self.names), self.names, 'entries in sorted order')

    def test_programs_are_stripped_without_a_time_stamp(self):
        programs = [name for name in self.files if name.endswith('.exe')]
        self.assertIn('pondel.exe', programs)
        for name in programs:
            with self.subTest(program=name):
                image = pe_image.Image(self.files[name], name)
                self.assertEqual(pe_image.MACHINES[self.build], image.machine)
                self.assertEqual(0, image.time_stamp)
                self.assertEqual((0, 0), image.symbol_table)
                self.assertEqual([], [s for s, _, _, _ in image.sections
                                      if s.startswith((b'/', b'.debug', b'.gnu_debuglink'))])
                # The program of the release build, stripped as it was linked.
                with open(os.path.join(releaselib.BUILD, self.build, name), 'rb') as f:
                    self.assertEqual(f.read(), self.files[name])
        # A development build keeps its symbols and debug information in a file
        # of its own, which its debug link names; a release program has none.
        with open(winelib.PONDEL_EXE, 'rb') as f:
            self.assertIn(b'pondel.exe.debug\0', f.read())  # the debug link's file name
        self.assertTrue(os.path.isfile(winelib.PONDEL_EXE + '.debug'))

    def test_programs_carry_the_programs_version(self):
        version = releaselib.version()
        with tempfile.NamedTemporaryFile(suffix='.exe') as exe:
            exe.write(self.files['pondel.exe'])
            exe.flush()
            versions = read_resources(exe.name)[1][RT_VERSION]
        _, _, children, _ = version_tree(only_language(versions[1]))
        strings = {}
        for key, _, tables in children:
            if key == 'StringFileInfo':
                for _, _, values in tables:
                    strings.update({k: v for k, v, _ in values})
        self.assertEqual(version, strings['ProductVersion'])
        self.assertIn(b'Pondel Version ' + version.encode(), self.files['pondel.exe'])

    def test_texts_are_ascii_with_crlf_lines(self):
        for name in ('pondel-readme.txt', 'pondel-license.txt', 'pondel-example.ini'):
            with self.subTest(text=name):
                text = self.files[name]
                text.decode('ascii')
                self.assertTrue(text.endswith(b'\r\n'))
                self.assertEqual(text.count(b'\n'), text.count(b'\r\n'))
                self.assertNotIn(b'\r\r', text)
        with open(os.path.join(releaselib.SOURCE_DIR, 'LICENSE'), 'rb') as f:
            self.assertEqual(f.read().replace(b'\n', b'\r\n'), self.files['pondel-license.txt'])
        readme = self.files['pondel-readme.txt'].decode('ascii')
        for name in self.files:
            self.assertIn('  ' + name + ' ', readme)
        self.assertIn('Pondel %s for Windows' % releaselib.version(), readme)
        self.assertIn('These are the programs for %s.' % BUILDS[self.build], readme)
        for build in BUILDS:
            self.assertIn('- pondel-%s-%s.zip: for ' % (releaselib.version(), build), readme)


class Win32Contents(Contents):
    build = 'win32'


class Win64Contents(Contents):
    build = 'win64'

    def test_both_zips_hold_the_same_files_and_texts(self):
        with zipfile.ZipFile(releaselib.windows_zip('win32')) as archive:
            folder = 'pondel-%s-win32/' % releaselib.version()
            other = {name[len(folder):]: archive.read(name) for name in archive.namelist()
                     if not name.endswith('/')}
        self.assertEqual(sorted(other), sorted(self.files))
        self.assertEqual({n: d for n, d in other.items() if n.endswith(('.ini', 'license.txt'))},
                         {n: d for n, d in self.files.items()
                          if n.endswith(('.ini', 'license.txt'))})

    def test_readme_guides_a_user_from_install_to_removal(self):
        readme = self.files['pondel-readme.txt'].decode('ascii')
        headings = ['Install', 'The first start', 'A first rule', 'Starting files with Pondel',
                    'Checking the settings', 'Where the settings live', 'Removing Pondel']
        places = [readme.find('\r\n%s\r\n%s\r\n' % (h, '-' * len(h))) for h in headings]
        self.assertNotIn(-1, places, headings)
        self.assertEqual(sorted(places), places)
        self.assertIn('shell:sendto', readme)


class UnderWine(unittest.TestCase):
    """The zip unpacked as a user would, into a folder with a space."""
    build = None

    @classmethod
    def setUpClass(cls):
        winelib.require_wine()

    def setUp(self):
        folder = os.path.join(winelib.temp_dir(self), 'My Tools')
        with zipfile.ZipFile(releaselib.windows_zip(self.build)) as archive:
            archive.extractall(folder)
        self.installed = os.path.join(folder, 'pondel-%s-%s' % (releaselib.version(), self.build))
        self.exe = os.path.join(self.installed, 'pondel.exe')
        self.ini = os.path.join(self.installed, 'pondel.ini')

    def test_pondel_asks_to_create_its_settings_beside_itself_and_yes_creates_them(self):
        run = winelib.run_pondel([], answers=['no'], exe=self.exe)
        self.assertEqual('exit', run.how, run.records)
        (question,) = run.dialogs
        self.assertEqual(winelib.ansi(QUESTION.format(winelib.to_windows(self.ini))),
                         question.text)
        self.assertEqual(winelib.ansi(winelib.to_windows(self.exe)), question.caption)
        self.assertFalse(os.path.exists(self.ini))
        # Yes: the file, then the notice; the editor it opens is ended at once.
        run = winelib.run_pondel([], answers=['yes', 'ok'], exe=self.exe, descendants=0)
        self.assertEqual('exit', run.how, run.records)
        self.assertEqual(2, len(run.dialogs))
        with open(self.ini, 'rb') as f:
            self.assertIn(b'Version=0.21', f.read())

    def test_pondel_check_tells_its_version(self):
        done = subprocess.run(['wine', os.path.join(self.installed, 'pondel-check.exe'),
                               '--version'], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)
        self.assertEqual((0, [b'pondel-check ' + releaselib.version().encode()]),
                         (done.returncode, done.stdout.splitlines()))


class Win32UnderWine(UnderWine):
    build = 'win32'


class Win64UnderWine(UnderWine):
    build = 'win64'


del Contents, UnderWine

if __name__ == '__main__':
    unittest.main()
