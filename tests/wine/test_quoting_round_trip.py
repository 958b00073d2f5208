"""The list entry's round trip through pondel.exe under Wine (code page 932):
files and folders whose names are made of spaces, %, ^, &, ;, $, backquotes
and Shift_JIS characters whose second byte is 0x5C (ソ 表 能 十), reached
through folders (backslashes) and given with a trailing backslash, each reach
probe.exe as exactly one argument, as CommandLineToArgvW reads its command
line, equal to the long form Pondel passes: the path given, a folder with one
trailing backslash (none after a name that ends in a 0x5C byte). Windows names
hold no double quote. The names are made on disk under their UTF-8 names.
The same round trip runs through pondel-utf8.exe, started in UTF-16 with
its settings in UTF-8: there no byte of ソ is that of a backslash."""
import os
import random
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
SJIS_5C = ['ソ', '表', '能', '十']  # 83 5C, 95 5C, 94 5C, 8F 5C
NAMES = [
    'with space', ' leading space', 'two  spaces',
    '100%', '%PATH%', 'a^b', '^', 'a&b', '&&', 'a;b', ';', '$HOME', '$(id)', '`id`', '`',
    'ソ', '表', '能', '十', '表 能', 'ソ表能十', 'a ソ b', 'mixed %^&;$`ソ表',
    'ソ ソ\\表.txt', 'sub dir\\x y.txt', '十十\\能\\ソ',
]
FOLDERS = ['dir %^&;$`', '能 能', 'a ソ folder', '十 十\\表']


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE)


class QuotingRoundTrip(unittest.TestCase):
    """pondel.exe in code page 932; Utf8QuotingRoundTrip below runs the same
    tests through pondel-utf8.exe."""
    SOURCE, NAME, ENCODING, WIDE = winelib.PONDEL_EXE, 'pondel.exe', winelib.ANSI, False

    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.exe = winelib.copy_pondel(self.dir, self.NAME, self.SOURCE)
        self.log = os.path.join(self.dir, 'probe.log')
        self.names = os.path.join(self.dir, 'names')
        os.mkdir(self.names)

    def bytes(self, text):
        """text as the program sees it."""
        return text.encode(self.ENCODING)

    def passed_folder(self, path):
        """The long form of a folder given as path: one trailing backslash, none
        added after a name whose last byte is that of a backslash (ソ in 932)."""
        if path.endswith('\\') or self.bytes(path).endswith(b'\\'):
            return path
        return path + '\\'

    def settings(self, default):
        with open(os.path.join(self.dir, self.NAME[:-4] + '.ini'), 'wb') as f:
            f.write(self.bytes('[Pondel]\r\nFormVisible=0\r\n[Pattern1]\r\nMaskStr1=*.none\r\n'
                               '[Default]\r\nExecProg=%s $P\r\n%s' % (PROBE, default)))

    def make(self, name, folder=False):
        """Makes the file or folder name (backslashes separate folders) with
        the folders above it; returns its Windows path."""
        parts = name.split('\\')
        unix = os.path.join(self.names, *parts)
        os.makedirs(os.path.dirname(unix), exist_ok=True)
        if folder:
            os.mkdir(unix)
        else:
            open(unix, 'w').close()
        return winelib.to_windows(unix)

    def launch(self, paths, timeout=120):
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(paths, exe=self.exe, env=winelib.probe_environment(self.log),
                                 timeout=timeout, wide=self.WIDE)
        self.assertEqual('exit', run.how, run.records[-5:])
        self.assertEqual([], run.dialogs)
        starts = winelib.read_probe_log(self.log, run)
        return [(s.argv_utf8 if self.WIDE else s.argv)[1:] for s in starts]

    def test_each_name_reaches_the_program_as_one_argument(self):
        files = [self.make(n) for n in NAMES]
        folders = [self.make(n, folder=True) for n in FOLDERS]
        given = files + folders + [f + '\\' for f in folders]
        expected = [[self.bytes(p)] for p in files] + \
                   [[self.bytes(self.passed_folder(f))] for f in folders + [f + '\\' for f in folders]]
        self.settings('')
        self.assertEqual(expected, self.launch(given))

    def test_generated_names_in_one_command(self):
        alphabet = [' ', '%', '^', '&', ';', '$', '`', 'a'] + SJIS_5C
        generator = random.Random(5)

        def component():
            # Windows drops a name's trailing spaces: a name never ends with one.
            while True:
                text = ''.join(generator.choice(alphabet) for _ in range(generator.randint(1, 8)))
                if not text.endswith(' '):
                    return text

        given, expected, taken = [], [], set()
        while len(given) < 300:
            # A file, or a folder given with or without its trailing backslash,
            # alone or inside a folder of its own.
            parts = ['f' + component() for _ in range(generator.randint(0, 1))] + [component()]
            name = '\\'.join(parts)
            if name in taken or parts[-1] in taken:
                continue
            taken.update([name, parts[-1]])
            kind = generator.choice(['file', 'file', 'folder', 'folder\\'])
            path = self.make(name, folder=kind != 'file')
            if kind == 'file':
                given.append(path)
                expected.append(path)
            else:
                given.append(path + kind[len('folder'):])
                expected.append(self.passed_folder(given[-1]))
        self.settings('SingleProc=1\r\n')
        starts = self.launch(given, timeout=240)
        self.assertGreater(len(starts), 1)  # the list limit splits them
        self.assertEqual([self.bytes(p) for p in expected], [a for start in starts for a in start])


class Utf8QuotingRoundTrip(QuotingRoundTrip):
    SOURCE, NAME, ENCODING, WIDE = winelib.PONDEL_UTF8_EXE, 'pondel-utf8.exe', 'utf-8', True


if __name__ == '__main__':
    unittest.main()
