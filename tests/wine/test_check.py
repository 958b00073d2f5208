"""pondel-check.exe under Wine, a console program: its explanation of a run
against what the real pondel.exe (under the dialog driver) starts for the same
settings and files, the cases of test_launch.py and test_patterns.py, and its
findings where Windows differs (the program search, double-byte characters,
the settings beside the program). Every run is bounded by a timeout; the
probe log shows that pondel-check itself starts nothing."""
import json
import os
import pty
import re
import select
import shutil
import subprocess
import unittest

import winelib
from test_patterns import MASK_TABLE, mask_row_argument

PROBE = winelib.to_windows(winelib.PROBE_EXE)
# Pondel's messages in the English texts the check runs with here.
FAILED = '[{}]\nThe program could not be started. Edit the settings file?'
QUESTION = 'The settings file [{}] is missing. Create a new one?'


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.CHECK_EXE)


class CheckTest(unittest.TestCase):
    """A private folder with pondel.exe, pondel-check.exe beside it (so the
    check reads pondel.ini there without being told), the settings and files."""

    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.exe = winelib.copy_pondel(self.dir)
        self.check_exe = os.path.join(self.dir, 'pondel-check.exe')
        shutil.copyfile(winelib.CHECK_EXE, self.check_exe)
        self.ini = os.path.join(self.dir, 'pondel.ini')
        self.log = os.path.join(self.dir, 'probe.log')
        self.docs = os.path.join(self.dir, 'docs')
        os.mkdir(self.docs)

    def write_settings(self, text):
        with open(self.ini, 'wb') as f:
            f.write(text.encode(winelib.ANSI))

    def file(self, name, folder=None):
        path = os.path.join(folder or self.docs, name)
        with open(path, 'w') as f:
            f.write('x')
        return winelib.to_windows(path)

    def run_check(self, args, timeout=60, cwd=None, exe=None, english=True):
        """(exit status, standard output bytes) of pondel-check.exe (or exe) on
        args, in code page 932 with English texts (those asserted here) or, not
        english, with Japanese ones."""
        done = winelib.run_check(exe or self.check_exe, args, cwd or self.dir, english_texts=english,
                                 env={'PONDEL_PROBE_LOG': winelib.to_windows(self.log)}, timeout=timeout)
        self.assertFalse(os.path.exists(self.log), 'pondel-check started a program')
        return done.returncode, done.stdout

    def assert_same_as_the_run(self, args, answers=(), starts=True):
        """The commands pondel-check explains as starting are those probe.exe
        records when pondel.exe runs: command line, directory, show state, order."""
        status, out = self.run_check(['--json', '--'] + args)
        lines = [json.loads(line) for line in out.decode('utf-8').splitlines()]
        commands = [line for line in lines if line['kind'] == 'command']
        explained = [(winelib.ansi(c['command_line']), winelib.ansi(c['directory']).rstrip(b'\\').lower(),
                      c['show_state']) for c in commands if c['starts']]
        run = winelib.run_pondel(args, answers=answers, exe=self.exe, cwd=self.dir,
                                 env=winelib.probe_environment(self.log))
        self.assertEqual('exit', run.how, run.records)
        records = winelib.read_probe_log(self.log, run)
        if os.path.exists(self.log):
            os.unlink(self.log)
        # Started without a show state of its own, Pondel passes none on for -1.
        recorded = [(r.command_line, r.cwd.rstrip(b'\\').lower(),
                     r.show_window if r.uses_show_window else -1) for r in records]
        self.assertEqual(recorded, explained)
        self.assertEqual(starts, bool(recorded))
        self.assertEqual(0 if all(c['starts'] for c in commands) else 2, status)
        return lines


class LaunchCases(CheckTest):
    """The settings and files of test_launch.py."""

    def settings(self, default='', extra=''):
        ini = winelib.to_windows(self.ini)
        self.write_settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                            'IniEdit=%s "%s"\n[Default]\n%s%s' % (PROBE, ini, default, extra))

    def test_default_command(self):
        a, b = self.file('a.txt'), self.file('b b.txt')
        long_name = self.file('A Long Document Name.text')
        short_already = self.file('SHORT.TXT')
        typed_case = winelib.to_windows(os.path.join(self.docs, 'a long document NAME.TEXT'))
        missing = winelib.to_windows(os.path.join(self.docs, 'not here.txt'))
        folder = os.path.join(self.dir, 'My Folder')
        os.mkdir(folder)
        folder = winelib.to_windows(folder)
        cases = [
            ('ExecProg=%s $P\nSingleProc=0\n' % PROBE, [a, b]),
            ('ExecProg=%s $P\nSingleProc=1\n' % PROBE, [a, b]),
            ('ExecProg=%s $P\nSingleProc=1\n' % PROBE, [long_name, typed_case, missing]),
            ('ExecProg=%s $P\nSingleProc=1\nUseDosName=1\n' % PROBE, [long_name, short_already]),
            ('ExecProg=%s $P\nUseDosName=0\n' % PROBE, [folder]),
            ('ExecProg=%s $P\nUseDosName=1\n' % PROBE, [folder]),
        ]
        for default, args in cases:
            with self.subTest(default=default, args=args):
                self.settings(default)
                self.assert_same_as_the_run(args)

    def test_full_lists_go_on_in_the_next_command(self):
        names = [self.file('document number %03d with a long name.txt' % i) for i in range(200)]
        self.settings('ExecProg=%s $P\nSingleProc=1\n' % PROBE)
        lines = self.assert_same_as_the_run(names)
        self.assertGreater(len([line for line in lines if line['kind'] == 'command']), 1)

    def test_placeholder_rules(self):
        a = self.file('a.txt')
        for template in ('%s $P', '%s $P $P', '%s \\$P', '%s $p', '%s ソ$P', '%s'):
            with self.subTest(template=template):
                self.settings('ExecProg=%s\n' % (template % PROBE))
                self.assert_same_as_the_run([a])

    def test_working_directory_and_show_state(self):
        other = os.path.join(self.dir, 'other')
        os.mkdir(other)
        # The second byte of ソ is the backslash code: no separator ends the folder.
        so = os.path.join(self.dir, 'ソ')
        os.mkdir(so)
        a, b = self.file('a.txt'), self.file('b.txt', other)
        for extra in ('ExecPath=$P\n', 'ExecPath=$P\nUseDosName=1\n',
                      'ExecPath=%s\n' % winelib.to_windows(self.dir),
                      'ExecPath=%s\n' % winelib.to_windows(so), 'ExecState=2\n',
                      'ExecState=-1\n'):
            with self.subTest(extra=extra):
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                self.assert_same_as_the_run([a, b])

    def test_relative_names_and_a_deep_folder(self):
        self.file('a.txt')
        self.file('b b.txt')
        deep = os.path.join(self.dir, *['long folder name part'] * 12)
        os.makedirs(deep)
        deep_file = self.file('c.txt', deep)
        for extra in ('ExecPath=$P\n', 'ExecPath=$P\nUseDosName=1\n'):
            with self.subTest(extra=extra):
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                lines = self.assert_same_as_the_run(['docs\\a.txt', 'Z:docs\\b b.txt', deep_file])
                # Each command starts in its file's folder: every name is whole.
                entries = [line['entry'].strip('"') for line in lines if line['kind'] == 'file']
                self.assertEqual(3, len(entries))
                for entry in entries:
                    self.assertRegex(entry, r'^Z:\\')

    def test_failed_start(self):
        a, b = self.file('a.txt'), self.file('b.txt')
        self.settings('ExecProg=Z:\\no\\such.exe $P\n')
        lines = self.assert_same_as_the_run([a, b], answers=['cancel', 'cancel'], starts=False)
        messages = [line for line in lines if line['kind'] == 'message']
        self.assertEqual(2, len(messages))
        self.assertEqual(FAILED.format('Z:\\no\\such.exe "%s"' % a), messages[0]['text'])


class PatternCases(CheckTest):
    """The settings and files of test_patterns.py."""

    def settings(self, text):
        self.write_settings('[Pondel]\nFormVisible=0\n[Default]\nExecProg=%s Default $P\n' % PROBE + text)

    def test_order_of_patterns_and_masks(self):
        files = [self.file(name, self.dir) for name in ('a.txt', 'b.bmp', 'c.log')]
        p1 = '[Pattern1]\nMaskStr1=*.txt\nMaskStr2=*.log\nExecProg=%s Pattern1 $P\n' % PROBE
        cases = [
            p1, p1 + 'SingleProc=1\n',
            '[Pattern1]\nMaskStr1=*.txt\nExecProg=%s Pattern1 $P\n'
            '[Pattern2]\nMaskStr1=*.*\nExecProg=%s Pattern2 $P\nSingleProc=1\n' % (PROBE, PROBE),
            '[Pattern1]\nMaskStr1=*.txt\nExecProg=%s Pattern1 $P\n'
            '[Pattern3]\nMaskStr1=*.*\nExecProg=%s Pattern3 $P\n' % (PROBE, PROBE),
            '[Pattern1]\nMaskStr1=*.txt\nMaskStr3=*.log\nExecProg=%s Pattern1 $P\n' % PROBE,
            '[Pattern1]\nMaskStr1=*.bmp\nExecProg=\n',
        ]
        for text in cases:
            with self.subTest(text=text):
                self.settings(text)
                self.assert_same_as_the_run(files)

    def test_shift_jis_mask_and_name(self):
        name = self.file('日本語の文書.txt', self.dir)
        self.settings('[Pattern1]\nMaskStr1=日本*.txt\nExecProg=%s Pattern1 $P\n' % PROBE)
        lines = self.assert_same_as_the_run([self.file('a.txt', self.dir), name])
        second = [line for line in lines if line['kind'] == 'file'][1]
        self.assertEqual([{'section': 'Pattern1', 'key': 'MaskStr1', 'mask': '日本*.txt',
                           'result': 'match'}], second['tests'])

    def test_every_row_of_the_mask_table(self):
        for mask, name, result in MASK_TABLE:
            with self.subTest(mask=mask, name=name):
                argument = mask_row_argument(self.dir, name)
                self.settings('[Pattern1]\nMaskStr1=%s\nExecProg=%s Pattern1 $P\n' % (mask, PROBE))
                lines = self.assert_same_as_the_run([argument])
                (command,) = [line for line in lines if line['kind'] == 'command']
                self.assertEqual('Pattern1' if result == 0 else 'Default', command['taken_by'])


class ProgramChoice(CheckTest):
    """pondel-check names, for each template, the program pondel.exe starts:
    copies of probe.exe log their own file, so the run tells which one ran."""

    def probe_copy(self, *parts):
        path = os.path.join(self.dir, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(winelib.PROBE_EXE, path)
        return path

    def test_the_check_names_the_program_the_start_runs(self):
        doc = self.file('a.txt')
        windows = winelib.to_windows
        cases = [
            # Leading blanks (kept by the quotes around the value), before a
            # bare name and before a path.
            ('"   viewer.exe $P"', self.probe_copy('viewer.exe')),
            ('" \t%s $P"' % windows(os.path.join(self.dir, 'viewer.exe')),
             os.path.join(self.dir, 'viewer.exe')),
            # A path without extension: the name as written comes first, then
            # with ".exe".
            ('%s $P' % windows(os.path.join(self.dir, 'both', 'prog')),
             self.probe_copy('both', 'prog')),
            ('%s $P' % windows(os.path.join(self.dir, 'only', 'prog')),
             self.probe_copy('only', 'prog')),
            ('%s $P' % windows(os.path.join(self.dir, 'exe', 'prog')),
             self.probe_copy('exe', 'prog.exe')),
            # An unquoted path with spaces, read piece by piece.
            ('%s $P' % windows(os.path.join(self.dir, 'my apps', 'viewer.exe')),
             self.probe_copy('my apps', 'viewer.exe')),
        ]
        self.probe_copy('both', 'prog.exe')
        for template, program in cases:
            with self.subTest(template=template):
                self.write_settings('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                                    '[Default]\nExecProg=%s\n' % template)
                status, out = self.run_check(['--json', '--', doc])
                commands = [c for c in map(json.loads, out.decode('utf-8').splitlines())
                            if c['kind'] == 'command']
                self.assertEqual(0, status, out)
                self.assertEqual([winelib.ansi(windows(program)).lower()],
                                 [winelib.ansi(c['program']).lower() for c in commands])
                run = winelib.run_pondel([doc], exe=self.exe, cwd=self.dir,
                                         env=winelib.probe_environment(self.log))
                self.assertEqual('exit', run.how, run.records)
                records = winelib.read_probe_log(self.log, run)
                os.unlink(self.log)
                self.assertEqual([winelib.ansi(windows(program)).lower()],
                                 [r.module.lower() for r in records])
                # The command line reaches the program as the settings made it.
                self.assertEqual([winelib.ansi(c['command_line']) for c in commands],
                                 [r.command_line for r in records])


class Findings(CheckTest):
    def findings(self, text, cwd=None):
        self.write_settings(text)
        status, out = self.run_check(['--settings', winelib.to_windows(self.ini)] if cwd else [],
                                     cwd=cwd)
        return status, out.decode(winelib.ANSI).replace('\r\n', '\n').splitlines()

    def test_pattern_gap_dead_mask_and_misspelt_key_give_three_findings(self):
        status, lines = self.findings(
            '[Pondel]\nFormVisible=0\nIniEdit=%s x\n[Default]\nExecProg=%s $P\n'
            '[Pattern1]\nMaskStr1=a*b.txt\nExecProgs=%s $P\n'
            '[Pattern3]\nMaskStr1=*.txt\nExecProg=%s $P\n' % ((PROBE,) * 4))
        ini = winelib.to_windows(self.ini)
        self.assertEqual(2, status)
        self.assertEqual([
            "%s:7: error: MaskStr1=a*b.txt never matches: a '*' stops at the next dot of the "
            "name, so the 'b' after it never matches [dead-mask]" % ini,
            "%s:8: warning: unknown key ExecProgs in [Pattern1] is never read (nearest known: "
            "ExecProg) [unknown-key]" % ini,
            "%s:9: error: [Pattern3] is never used: the patterns end at [Pattern2], which is "
            "missing [pattern-gap]" % ini,
            "3 findings: 2 errors, 1 warning"], lines)

    def test_windows_rules(self):
        base = '[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n[Default]\nExecProg=notepad.exe $P\n'
        cases = [
            # notepad.exe is found in the system folders, a missing program nowhere.
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad $P\n', []),
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=no-such-program $P\n', [(8, 'program-not-found')]),
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=Z:\\no\\such.exe $P\n', [(8, 'program-not-found')]),
            # The second byte of ソ is the backslash code: it protects the $.
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe ソ$P\n', [(8, 'hidden-placeholder')]),
            ('[Pattern1]\nMaskStr1=*ソ\nExecProg=notepad.exe $P\n', [(7, 'dead-mask')]),
            ('[Pattern1]\nMaskStr1=ソ.txt\nMaskStr2=?\\x.txt\nExecProg=notepad.exe $P\n', []),
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe $P\nExecPath=Z:\\no\\such\\folder\n',
             [(9, 'directory-missing')]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                status, lines = self.findings(base + text)
                found = [(int(line.split(':')[2]), line[line.rindex('[') + 1:-1]) for line in lines[:-1]]
                self.assertEqual(expected, found, lines)
                self.assertEqual(2 if expected and expected[0][1] != 'hidden-placeholder' else
                                 1 if expected else 0, status)

    def test_program_lookup_rules(self):
        """A bare name is not looked up in the current directory, as the start
        does not look there; an unquoted program path with spaces is an error
        (the system tries C:\\My.exe before C:\\My Tools\\viewer.exe)."""
        shutil.copyfile(winelib.PROBE_EXE, os.path.join(self.docs, 'planted.exe'))
        spaced = os.path.join(self.dir, 'My Tools')
        os.mkdir(spaced)
        shutil.copyfile(winelib.PROBE_EXE, os.path.join(spaced, 'viewer.exe'))
        viewer = winelib.to_windows(os.path.join(spaced, 'viewer.exe'))
        base = '[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n[Default]\nExecProg=notepad.exe $P\n'
        cases = [
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=planted $P\n', [(8, 'program-not-found')]),
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg=%s $P\n' % viewer, [(8, 'unquoted-program-path')]),
            ('[Pattern1]\nMaskStr1=*.txt\nExecProg="%s" $P\n' % viewer, []),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                status, lines = self.findings(base + text, cwd=self.docs)
                found = [(int(line.split(':')[2]), line[line.rindex('[') + 1:-1]) for line in lines[:-1]]
                self.assertEqual(expected, found, lines)
                self.assertEqual(2 if expected else 0, status)

    def test_help_and_version_go_to_standard_output(self):
        status, out = self.run_check(['--help'])
        self.assertEqual(0, status)
        self.assertTrue(out.startswith(b'usage: pondel-check '), out)
        status, out = self.run_check(['--version'])
        self.assertEqual((0, [b'pondel-check ' + winelib.program_version().encode()]),
                         (status, out.splitlines()))
        self.assertEqual((3, b''), self.run_check(['--versions']))

    def test_missing_settings_file(self):
        status, out = self.run_check([])
        self.assertEqual((3, b''), (status, out))
        status, out = self.run_check([self.file('a.txt')])
        self.assertEqual(3, status)
        self.assertIn(winelib.ansi(QUESTION.format(winelib.to_windows(self.ini))), out)
        self.assertFalse(os.path.exists(self.ini))


def on_a_terminal(command_line, env, cwd, timeout=60):
    """What command_line writes to a pseudo-terminal, all its output without
    the terminal's control sequences: Wine gives a program started on a
    terminal a console there."""
    leader, follower = pty.openpty()
    process = subprocess.Popen(command_line, stdin=follower, stdout=follower, stderr=follower,
                               env=env, cwd=cwd)
    os.close(follower)
    out = b''
    try:
        while select.select([leader], [], [], timeout)[0]:
            try:
                data = os.read(leader, 4096)
            except OSError:  # the terminal is gone with the program
                break
            if not data:
                break
            out += data
    finally:
        os.close(leader)
        process.wait(timeout=timeout)
    # Wine's console moves the cursor over a run of blanks instead of writing it.
    out = re.sub(rb'\x1b\[(\d*)C', lambda m: b' ' * int(m.group(1) or 1), out)
    return re.sub(rb'\x1b\[[0-9;?]*[A-Za-z]', b'', out)



class JapaneseUser(CheckTest):
    """A Japanese user's check writes its findings and explanation in Japanese,
    in the ANSI code page (932) to a pipe, the names, paths and codes in them
    as they are."""

    def test_findings_and_explanation_in_code_page_932(self):
        folder = os.path.join(self.dir, '設定')
        os.mkdir(folder)
        ini = os.path.join(folder, 'pondel.ini')
        with open(ini, 'wb') as f:
            f.write('[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n[Default]\n'
                    'ExecProg=notepad.exe $P\n[Pattern1]\nMaskStr1=*.txt\n'
                    'ExecProg=notepad.exe $P\nMaskStr3=*.c\n'.encode(winelib.ANSI))
        ini = winelib.to_windows(ini)
        status, out = self.run_check(['--settings', ini], english=False)
        self.assertEqual(2, status, out)
        self.assertEqual([ini + ':9: エラー: MaskStr3 は試されません: [Pattern1] のマスクは MaskStr2 '
                          'で終わります。そのキーがないためです [mask-gap]',
                          '指摘 1 件: エラー 1 件、警告 0 件'],
                         out.decode(winelib.ANSI).splitlines())
        doc = self.file('文書.txt')
        status, out = self.run_check(['--settings', ini, doc], english=False)
        lines = out.decode(winelib.ANSI).splitlines()
        self.assertIn('ファイル 1: ' + doc, lines)
        self.assertIn('  [Pattern1] MaskStr1=*.txt: 一致', lines)
        self.assertEqual('コマンド 1 件、すべて起動します', lines[-1])
        status, out = self.run_check(['--json', '--settings', ini], english=False)
        self.assertEqual('MaskStr3 is never tried: the masks of [Pattern1] end at MaskStr2, '
                         'which is missing', json.loads(out.splitlines()[0])['reason'])

class ConsoleOutput(CheckTest):
    """On a console the check writes with the console's wide API, so a name
    reads right whatever the console's code page: pondel-check-utf8.exe's
    UTF-8 is not the console's; to a pipe the text stays in the ANSI code page."""

    def test_names_read_right_on_a_console_and_stay_ansi_in_a_pipe(self):
        self.write_settings('[Pondel]\nFormVisible=0\nIniEdit=notepad.exe\n'
                            '[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe $P\n')
        utf8_check = os.path.join(self.dir, 'pondel-check-utf8.exe')
        shutil.copyfile(winelib.CHECK_UTF8_EXE, utf8_check)
        shutil.copyfile(self.ini, os.path.join(self.dir, 'pondel-utf8.ini'))
        env = dict(os.environ, LC_ALL='C.UTF-8')
        cases = ((self.check_exe, ['café.txt']),
                 (utf8_check, ['café.txt', 'Ωμέγα.txt', '日本語.txt']))
        for exe, names in cases:
            for name in names:
                self.file(name, self.dir)
            with self.subTest(exe=os.path.basename(exe)):
                shown = on_a_terminal(['wine', exe] + names, env, self.dir).decode('utf-8', 'replace')
                for number, name in enumerate(names, 1):
                    self.assertIn('file %d: %s' % (number, name), shown)
        piped = subprocess.run(['wine', self.check_exe, 'café.txt'], env=env, cwd=self.dir,
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertIn('file 1: café.txt'.encode('cp1252'), piped.stdout)


class SettingsOfThePondelBeside(CheckTest):
    """Each check reads the settings of the Pondel it stands in for, without
    being told: pondel-check.exe those of pondel.exe (pondel.ini),
    pondel-check-utf8.exe those of pondel-utf8.exe (pondel-utf8.ini), for a
    check of the settings and for an explained run."""

    def test_each_check_reads_the_settings_file_of_its_pondel(self):
        utf8_check = os.path.join(self.dir, 'pondel-check-utf8.exe')
        shutil.copyfile(winelib.CHECK_UTF8_EXE, utf8_check)
        winelib.copy_pondel(self.dir, 'pondel-utf8.exe', winelib.PONDEL_UTF8_EXE)
        base = ('[Pondel]\nFormVisible=0\nIniEdit=notepad.exe x\n[Default]\n'
                'ExecProg=notepad.exe $P\n[Pattern1]\nMaskStr1=*.txt\nExecProg=notepad.exe $P\n')
        for exe, name, key in ((self.check_exe, 'pondel.ini', 'AnsiOnly'),
                               (utf8_check, 'pondel-utf8.ini', 'Utf8Only')):
            with open(os.path.join(self.dir, name), 'w') as f:
                f.write(base + key + '=1\n')
        for exe, name, key in ((self.check_exe, 'pondel.ini', 'AnsiOnly'),
                               (utf8_check, 'pondel-utf8.ini', 'Utf8Only')):
            with self.subTest(check=os.path.basename(exe)):
                ini = winelib.to_windows(os.path.join(self.dir, name))
                status, out = self.run_check([], exe=exe)
                self.assertEqual(1, status, out)
                self.assertTrue(out.startswith(('%s:9: warning: unknown key %s in [Pattern1]'
                                                % (ini, key)).encode()), out)
                status, out = self.run_check(['--json', self.file('a.txt')], exe=exe)
                self.assertEqual(ini, json.loads(out.splitlines()[0])['path'])


if __name__ == '__main__':
    unittest.main()
