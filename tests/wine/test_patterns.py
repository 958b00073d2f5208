"""pondel.exe sorting files by the masks of its pattern sections under Wine:
the wildcard table run through the real program, the order of the patterns and
masks, and the default settings file that Pondel creates."""
import os
import shutil
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)

# mask, name, 0 when the name matches
MASK_TABLE = [
    ('*.*', 'readme.txt', 0), ('*.*', 'Makefile', 1), ('*.*', 'archive.tar.gz', 1),
    ('*', 'Makefile', 0), ('*', 'readme.txt', 1), ('*.txt', 'README.TXT', 0),
    ('*.txt', 'a.b.txt', 1), ('*.tx?', 'a.txt', 0), ('a*.txt', 'abc.txt', 0),
    ('???.txt', 'ab.txt', 1), ('???.txt', 'abc.txt', 0), ('*.t*', 'a.txt', 0),
    ('*.', 'Makefile', 0), ('a*', 'a', 0), ('*.*', 'name.', 1), ('*', 'name.', 0),
    ('*.*', 'a.b.', 0), ('*', 'dir\\', 0), ('*.*', 'my.dir\\', 0),
    ('ソ.txt', 'ソ.txt', 0), ('ソ.txt', 'ソx.txt', 1), ('ソ', 'ソ', 0),
    ('日本*.txt', '日本語.txt', 0), ('a*b.txt', 'axb.txt', 1), ('??.txt', 'ソ.txt', 0),
    ('?.txt', 'ソ.txt', 1), ('*', '', 0), ('*.*', '', 1),
]


def mask_row_argument(folder, name):
    """The argument that gives a row's name to test: a directory (made in
    folder) for a name that ends in a backslash, an empty argument for the
    empty name, else a file in folder that need not exist."""
    windows = winelib.to_windows(folder)
    if name.endswith('\\'):
        os.makedirs(os.path.join(folder, name[:-1]), exist_ok=True)
        return '%s\\%s' % (windows, name[:-1])
    return '%s\\%s' % (windows, name) if name else ''


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE)


class PatternTest(unittest.TestCase):
    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.exe = winelib.copy_pondel(self.dir)
        self.log = os.path.join(self.dir, 'probe.log')

    def settings(self, text):
        with open(os.path.join(self.dir, 'pondel.ini'), 'wb') as f:
            f.write(('[Pondel]\nFormVisible=0\n[Default]\nExecProg=%s Default $P\n' % PROBE + text)
                    .encode(winelib.ANSI))

    def starts(self, args, answers=()):
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=self.exe,
                                 env=winelib.probe_environment(self.log), timeout=30)
        self.assertEqual('exit', run.how, run.records)
        return [[a.decode(winelib.ANSI) for a in s.argv[1:]] for s in winelib.read_probe_log(self.log, run)]


class MaskTable(PatternTest):
    def test_every_row_through_the_real_program(self):
        for mask, name, result in MASK_TABLE:
            with self.subTest(mask=mask, name=name):
                argument = mask_row_argument(self.dir, name)
                self.settings('[Pattern1]\nMaskStr1=%s\nExecProg=%s Pattern1 $P\n' % (mask, PROBE))
                (start,) = self.starts([argument])
                self.assertEqual('Pattern1' if result == 0 else 'Default', start[0])


class Order(PatternTest):
    def setUp(self):
        super().setUp()
        self.files = []
        for name in ('a.txt', 'b.bmp', 'c.log'):
            with open(os.path.join(self.dir, name), 'w') as f:
                f.write('x')
            self.files.append(winelib.to_windows(os.path.join(self.dir, name)))

    def test_patterns_and_masks(self):
        a, b, c = self.files
        p1 = '[Pattern1]\nMaskStr1=*.txt\nMaskStr2=*.log\nExecProg=%s Pattern1 $P\n' % PROBE
        cases = [
            ('one per file', p1, [['Pattern1', a], ['Pattern1', c], ['Default', b]]),
            ('all in one', p1 + 'SingleProc=1\n', [['Pattern1', a, c], ['Default', b]]),
            ('first pattern wins',
             '[Pattern1]\nMaskStr1=*.txt\nExecProg=%s Pattern1 $P\n'
             '[Pattern2]\nMaskStr1=*.*\nExecProg=%s Pattern2 $P\nSingleProc=1\n' % (PROBE, PROBE),
             [['Pattern1', a], ['Pattern2', b, c]]),
            ('gap in the sections',
             '[Pattern1]\nMaskStr1=*.txt\nExecProg=%s Pattern1 $P\n'
             '[Pattern3]\nMaskStr1=*.*\nExecProg=%s Pattern3 $P\n' % (PROBE, PROBE),
             [['Pattern1', a], ['Default', b], ['Default', c]]),
            ('gap in the masks',
             '[Pattern1]\nMaskStr1=*.txt\nMaskStr3=*.log\nExecProg=%s Pattern1 $P\n' % PROBE,
             [['Pattern1', a], ['Default', b], ['Default', c]]),
            ('empty template', '[Pattern1]\nMaskStr1=*.bmp\nExecProg=\n',
             [['Default', b], ['Default', a], ['Default', c]]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.settings(text)
                self.assertEqual(expected, self.starts(self.files))

    def test_shift_jis_mask_and_name(self):
        name = os.path.join(self.dir, '日本語の文書.txt')
        with open(name, 'w') as f:
            f.write('x')
        self.settings('[Pattern1]\nMaskStr1=日本*.txt\nExecProg=%s Pattern1 $P\n' % PROBE)
        windows = winelib.to_windows(name)
        self.assertEqual([['Pattern1', windows], ['Default', self.files[0]]],
                         self.starts([self.files[0], windows]))


class CreatedSettings(PatternTest):
    def test_new_settings_send_dotted_names_to_pattern1_and_the_rest_to_default(self):
        # notepad.exe beside pondel.exe is found first: the probe stands in.
        shutil.copyfile(winelib.PROBE_EXE, os.path.join(self.dir, 'notepad.exe'))
        for name in ('a.txt', 'Makefile'):
            with open(os.path.join(self.dir, name), 'w') as f:
                f.write('x')
        os.mkdir(os.path.join(self.dir, 'folder'))
        a, make, folder = (winelib.to_windows(os.path.join(self.dir, n))
                           for n in ('a.txt', 'Makefile', 'folder'))
        ini = os.path.join(self.dir, 'new.ini')
        # Makefile comes first: only the pattern stage can start a.txt before it.
        starts = self.starts(['//c' + winelib.to_windows(ini), make, folder, a],
                             answers=['yes', 'ok'])
        self.assertEqual([[a], [make], [folder + '\\']], starts)


if __name__ == '__main__':
    unittest.main()
