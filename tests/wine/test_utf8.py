"""Every file name reaches its program. pondel-utf8.exe runs in the UTF-8 code
page (its manifest asks for it): names in any script reach the started program
whole, as one argument, its masks take a character for '?', its texts and its
settings file are UTF-8, and on a system that ignores its manifest it does
nothing. pondel.exe (code page 932 here) never starts a program with a name
its code page could not hold: a message names the file, the others go on.
The programs are started in UTF-16 (drive.exe --wide), as Explorer starts
them, and the probe logs what it got in UTF-8."""
import json
import os
import shutil
import subprocess
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
NAMES = ['Привет.txt', '한국어.txt', 'Ελληνικά.txt', 'café.txt', '😀.txt', 'e\u0301.txt',
         '日本語.txt']
QUESTION = '設定ファイル[{}]がありません。新規に作成しますか?'
NOT_HELD = ('[{}]\nファイル名にシステムのコード ページで表せない文字があるため、このファイルは起動する'
            'コマンドに渡せません. pondel-utf8.exe ならこのファイルを渡せます.')
OWN_PATH_NOT_HELD = ('[{}]\nPondel 自身のパスにシステムのコード ページで表せない文字があるため、'
                     '設定ファイルを見つけられず、何も起動しません. pondel-utf8.exe ならこのフォルダー'
                     'から動きます.')
SETTINGS_NOT_HELD = ('[{}]\nパスにシステムのコード ページで表せない文字があるため、設定ファイルを読め'
                     'ません. 何も起動しません. pondel-utf8.exe ならこの設定ファイルを読めます.')
NEEDS_UTF8 = ('pondel-utf8.exe は Windows 10 バージョン 1903 以降の UTF-8 のコード ページで動きます. '
              'このシステムはそのコード ページで起動しなかったため、何も起動しません.\n'
              'このシステムでは pondel.exe を使って下さい.')
WITHOUT_CODE_PAGE_EXE = winelib.windows_program('tools/utf8-without-code-page.exe')
LOOK_ALIKES_EXE = winelib.windows_program('tools/look_alikes.exe')


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.PONDEL_UTF8_EXE)


class Utf8Test(unittest.TestCase):
    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.log = os.path.join(self.dir, 'probe.log')
        self.docs = os.path.join(self.dir, 'docs')
        os.mkdir(self.docs)

    def program(self, source, name):
        exe = winelib.copy_pondel(self.dir, name, source)
        self.ini = os.path.join(self.dir, name[:-4] + '.ini')
        return exe

    def settings(self, text, encoding='utf-8'):
        with open(self.ini, 'wb') as f:
            f.write(text.encode(encoding))

    def run_program(self, exe, args, answers=()):
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=exe, wide=True, timeout=30,
                                 env=winelib.probe_environment(self.log))
        self.assertEqual('exit', run.how, run.records)
        return run, winelib.read_probe_log(self.log, run)

    def path(self, name, existing=True):
        path = os.path.join(self.docs, name)
        if existing:
            open(path, 'w').close()
        return winelib.to_windows(path)


class Utf8Program(Utf8Test):
    def setUp(self):
        super().setUp()
        self.exe = self.program(winelib.PONDEL_UTF8_EXE, 'pondel-utf8.exe')

    def test_every_name_reaches_the_program_whole_as_one_argument(self):
        existing = [self.path(n) for n in NAMES]
        missing = [self.path('missing ' + n, existing=False) for n in NAMES]
        files = existing + missing
        for single in ('0', '1'):
            for dos in ('0', '1'):
                with self.subTest(SingleProc=single, UseDosName=dos):
                    self.settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                                  '[Default]\nExecProg=%s $P\nExecPath=$P\nSingleProc=%s\n'
                                  'UseDosName=%s\n' % (PROBE, single, dos))
                    run, starts = self.run_program(self.exe, files)
                    self.assertEqual([], run.dialogs)
                    received = [a.decode('utf-8') for s in starts for a in s.argv_utf8[1:]]
                    self.assertEqual(len(files), len(received))
                    self.assertEqual(1 if single == '1' else len(files), len(starts))
                    for given, got in zip(files, received):
                        if dos == '1' and given in existing and got != given:
                            # A short name of the same folder: 8.3, plain ASCII.
                            folder, short = got.rsplit('\\', 1)
                            self.assertEqual(given.rsplit('\\', 1)[0], folder)
                            self.assertRegex(short, r'^[A-Z0-9_~]{1,8}(\.[A-Z0-9_~]{1,3})?$')
                        else:
                            self.assertEqual(given, got)
                    # ExecPath=$P: each command started in the folder of its last file.
                    self.assertEqual(winelib.to_windows(self.docs), starts[-1].cwd_utf8.decode())

    def test_masks_take_a_character_for_a_question_mark(self):
        cases = [
            ('Привет*.txt', 'Привет мир.txt', True),
            ('Привет*.txt', 'Пока.txt', False),
            ('*.日本', 'a.日本', True),
            ('?.txt', 'ソ.txt', True),
            ('?.txt', '😀.txt', True),
            ('??.txt', 'ソ.txt', False),
            ('??.txt', 'e\u0301.txt', True),
            ('*.TXT', 'ÉTÉ.txt', True),
        ]
        for mask, name, matches in cases:
            with self.subTest(mask=mask, name=name):
                self.settings('[Pattern1]\nMaskStr1=%s\nExecProg=%s P1 $P\n[Pondel]\nFormVisible=0\n'
                              '[Default]\nExecProg=%s D $P\n' % (mask, PROBE, PROBE))
                run, (start,) = self.run_program(self.exe, [self.path(name)])
                self.assertEqual(b'P1' if matches else b'D', start.argv_utf8[1])

    def test_creation_question_notice_and_new_file_are_utf8(self):
        run, starts = self.run_program(self.exe, [self.path('a.txt')], answers=['yes', 'ok'])
        ini = winelib.to_windows(self.ini)
        self.assertEqual(QUESTION.format(ini), run.dialogs[0].text_utf8.decode('utf-8'))
        self.assertIn('デフォルト値で設定ファイル', run.dialogs[1].text_utf8.decode('utf-8'))
        with open(self.ini, 'rb') as f:
            written = f.read().decode('utf-8')  # raises if it is not UTF-8
        for key, value in (('Version', '0.21'), ('MaskStr1', '*.*'), ('FormVisible', '3'),
                           ('IniEdit', 'notepad.exe "%s"' % ini)):
            self.assertIn('%s=%s' % (key, value), written)

    def test_a_utf8_settings_file_is_read_as_written(self):
        self.settings('[Pattern1]\nMaskStr1=日本*.txt\nExecProg=%s "引数 ü" $P\n[Pondel]\n'
                      'FormVisible=0\n[Default]\nExecProg=%s D $P\n' % (PROBE, PROBE))
        run, (start,) = self.run_program(self.exe, [self.path('日本語.txt')])
        self.assertEqual(['引数 ü', self.path('日本語.txt')],
                         [a.decode('utf-8') for a in start.argv_utf8[1:]])

    def test_a_bidi_control_of_a_name_shows_escaped(self):
        # "report<U+202E>txt.exe" would read "reportexe.txt" in the dialog.
        self.settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n[Default]\n'
                      'ExecProg=Z:\\no\\such.exe $P\n')
        name = self.path('report\u202etxt.exe')
        run, starts = self.run_program(self.exe, [name], answers=['cancel'])
        (dialog,) = run.dialogs
        shown = dialog.text_utf8.decode('utf-8')
        self.assertIn(name.replace('\u202e', '\\u202e'), shown)
        self.assertNotIn('\u202e', shown)

    def test_on_a_system_without_the_utf8_code_page_it_does_nothing(self):
        exe = self.program(WITHOUT_CODE_PAGE_EXE, 'utf8-without-code-page.exe')
        run, starts = self.run_program(exe, [self.path('a.txt')], answers=['ok'])
        self.assertEqual([NEEDS_UTF8], [d.text_utf8.decode('utf-8') for d in run.dialogs])
        self.assertEqual([], starts)
        self.assertFalse(os.path.exists(self.ini))


class AnsiProgram(Utf8Test):
    def test_names_the_code_page_cannot_hold_are_named_and_not_started(self):
        exe = self.program(winelib.PONDEL_EXE, 'pondel.exe')
        self.settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n[Default]\n'
                      'ExecProg=%s $P\nSingleProc=1\n' % PROBE, encoding=winelib.ANSI)
        cafe, smile, plain = self.path('café.txt'), self.path('😀.txt'), self.path('a.txt')
        run, starts = self.run_program(exe, [cafe, smile, plain], answers=['ok', 'ok'])
        self.assertEqual([NOT_HELD.format(cafe), NOT_HELD.format(smile)],
                         [d.text_utf8.decode('utf-8') for d in run.dialogs])
        self.assertEqual([[plain.encode()]], [s.argv_utf8[1:] for s in starts])
        self.assertFalse(any(b'?' in a for s in starts for a in s.argv))


    def test_in_a_folder_the_code_page_cannot_hold_it_starts_nothing(self):
        # Best fit made "a¥b" the folder "a\b" and "José" "Jose": another
        # folder, whose settings chose the commands.
        plain = self.path('a.txt')
        for folder, look_alike in (('a¥b', os.path.join('a', 'b')), ('José', 'Jose')):
            with self.subTest(folder=folder):
                home = os.path.join(self.dir, folder)
                os.makedirs(home)
                exe = winelib.copy_pondel(home)
                os.makedirs(os.path.join(self.dir, look_alike), exist_ok=True)
                with open(os.path.join(self.dir, look_alike, 'pondel.ini'), 'wb') as f:
                    f.write(('[Pattern1]\nMaskStr1=*.*\nExecProg=%s $P\n[Pondel]\nFormVisible=0\n'
                             % PROBE).encode(winelib.ANSI))
                run, starts = self.run_program(exe, [plain], answers=['ok'])
                self.assertEqual(1, run.exit_code)
                self.assertEqual([OWN_PATH_NOT_HELD.format(winelib.to_windows(exe))],
                                 [d.text_utf8.decode('utf-8') for d in run.dialogs])
                self.assertEqual([], starts)
                self.assertEqual(['pondel.exe'], os.listdir(home))

    def test_a_settings_path_the_code_page_cannot_hold_is_named_and_nothing_happens(self):
        exe = self.program(winelib.PONDEL_EXE, 'pondel.exe')
        self.settings('[Pattern1]\nMaskStr1=*.*\n[Pondel]\nFormVisible=0\n[Default]\n'
                      'ExecProg=%s $P\n' % PROBE, encoding=winelib.ANSI)
        settings = self.path('café.ini', existing=False)
        run, starts = self.run_program(exe, ['//c' + settings, self.path('a.txt')],
                                       answers=['ok'])
        self.assertEqual(1, run.exit_code)
        self.assertEqual([SETTINGS_NOT_HELD.format(settings)],
                         [d.text_utf8.decode('utf-8') for d in run.dialogs])
        self.assertEqual([], starts)
        self.assertEqual(['a.txt'], os.listdir(self.docs))

    def test_the_check_explains_the_names_the_code_page_cannot_hold_as_the_run_takes_them(self):
        # Options before the files: the explained run's arguments are not
        # numbered as the check's own, and a lost name must be told of the
        # file it belongs to.
        self.program(winelib.PONDEL_EXE, 'pondel.exe')
        self.settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n[Default]\n'
                      'ExecProg=%s $P\nSingleProc=1\n' % PROBE, encoding=winelib.ANSI)
        cafe, plain = self.path('café.txt'), self.path('a.txt')
        done = winelib.run_check(winelib.CHECK_EXE, ['--settings', winelib.to_windows(self.ini), '--json',
                                                     '--', cafe, plain], self.dir, english_texts=False)
        lines = [json.loads(line) for line in done.stdout.decode('utf-8').splitlines()]
        self.assertEqual([NOT_HELD.format(cafe)],
                         [line['text'] for line in lines if line['kind'] == 'message'])
        commands = [line['command_line'] for line in lines if line['kind'] == 'command']
        self.assertEqual(['%s "%s"' % (PROBE, plain)], commands)

    def test_no_look_alike_ever_reaches_a_program(self):
        # The characters code page 932 turns into ASCII with its best fit, as
        # the system's own conversion of the command line would: ¥ into \ and
        # ¦ into | change what the command line says.
        done = subprocess.run(['wine', LOOK_ALIKES_EXE], stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, env=dict(os.environ, LC_ALL=winelib.LOCALE),
                              timeout=60, check=True)
        look_alikes = {chr(int(code, 16)): chr(int(ascii, 16))
                       for code, ascii in (line.split() for line in done.stdout.decode().splitlines())}
        self.assertEqual('\\', look_alikes['\u00a5'])
        self.assertEqual('|', look_alikes['\u00a6'])
        exe = self.program(winelib.PONDEL_EXE, 'pondel.exe')
        self.settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n[Default]\n'
                      'ExecProg=%s $P\nSingleProc=1\n' % PROBE, encoding=winelib.ANSI)
        # A name ending in a look-alike and a space before it, so that it is
        # quoted, then more names: the best-fit line held \" before its closing
        # quote and merged the names after it.
        lost = [self.path('a ' + c, existing=False) for c in sorted(look_alikes)]
        lost.append(self.path('café.txt'))
        plain = self.path('plain.txt')
        run, starts = self.run_program(exe, lost + [plain], answers=['ok'] * len(lost))
        self.assertEqual([NOT_HELD.format(name) for name in lost],
                         [d.text_utf8.decode('utf-8') for d in run.dialogs])
        self.assertEqual([[plain.encode()]], [s.argv_utf8[1:] for s in starts])


class Utf8Check(Utf8Test):
    def test_a_shift_jis_settings_file_is_reported_with_its_line(self):
        self.ini = os.path.join(self.dir, 'pondel-utf8.ini')
        self.settings('[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n[Default]\n'
                      'ExecProg=notepad.exe $P\n[Pattern1]\nMaskStr1=日本*.txt\n'
                      'ExecProg=notepad.exe $P\n', encoding=winelib.ANSI)
        # Code page 932 for the Shift_JIS file, English for the texts asserted.
        done = winelib.run_check(winelib.CHECK_UTF8_EXE, ['--settings', winelib.to_windows(self.ini)], self.dir)
        out = done.stdout.decode('utf-8').replace('\r\n', '\n')
        self.assertEqual(2, done.returncode, out)
        self.assertIn(':7: error: this line is not UTF-8', out)
        self.assertIn('[not-utf8]', out)


    def test_a_bidi_control_of_a_name_shows_escaped(self):
        self.ini = os.path.join(self.dir, 'pondel-utf8.ini')
        self.settings('[Pondel]\nFormVisible=0\n[Default]\nExecProg=notepad.exe $P\n'
                      '[Pattern1]\nMaskStr1=*.none\n')
        name = self.path('report\u202etxt.exe')
        for options, shown in (([], name.replace('\u202e', '\\u202e')),
                               (['--json'], name.replace('\\', '\\\\').replace('\u202e', '\\u202e'))):
            with self.subTest(options=options):
                done = winelib.run_check(winelib.CHECK_UTF8_EXE,
                                         options + ['--settings', winelib.to_windows(self.ini), name], self.dir)
                out = done.stdout.decode('utf-8')
                self.assertIn(shown, out)
                self.assertNotIn('\u202e', out)

if __name__ == '__main__':
    unittest.main()
