"""pondel.exe starting real processes under Wine: the [Default] command with
one file per command or all in one, long and short names, directories, the
placeholder, the working directory and show state, Debug, failed starts and
the settings editor. The started command is probe.exe, which records how it
was started."""
import os
import shutil
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
USAGE = ('=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n'
         '    ファイル名を引き数に指定して起動して下さい.')
FAILED = '[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?'
SW_MINIMIZE, SW_SHOWMINNOACTIVE = 6, 7


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE)


class LaunchTest(unittest.TestCase):
    """A private folder with a copy of pondel.exe, its settings and files."""

    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.exe = winelib.copy_pondel(self.dir)
        self.log = os.path.join(self.dir, 'probe.log')
        self.docs = os.path.join(self.dir, 'docs')
        os.mkdir(self.docs)

    def settings(self, default='', extra='', pondel='FormVisible=0\nIniEdit=%s "%s"\n'):
        ini = winelib.to_windows(os.path.join(self.dir, 'pondel.ini'))
        text = ('[Pattern1]\nMaskStr1=*.none\n[Pondel]\n' + pondel % (PROBE, ini) +
                '[Default]\n' + default + extra)
        with open(os.path.join(self.dir, 'pondel.ini'), 'wb') as f:
            f.write(text.encode(winelib.ANSI))
        return ini

    def file(self, name, folder=None):
        path = os.path.join(folder or self.docs, name)
        with open(path, 'w') as f:
            f.write('x')
        return winelib.to_windows(path)

    def run_pondel(self, args, answers=(), show=None, timeout=30):
        run = winelib.run_pondel(args, answers=answers, exe=self.exe, show=show,
                                 env=winelib.probe_environment(self.log), timeout=timeout)
        self.assertEqual('exit', run.how, run.records)
        return run, winelib.read_probe_log(self.log, run)


class DefaultCommand(LaunchTest):
    def test_one_command_per_file_or_all_in_one(self):
        a, b = self.file('a.txt'), self.file('b b.txt')
        for single, expected in (('0', [[a], [b]]), ('1', [[a, b]])):
            with self.subTest(SingleProc=single):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                self.settings('ExecProg=%s $P\nSingleProc=%s\n' % (PROBE, single))
                run, starts = self.run_pondel([a, b])
                self.assertEqual([], run.dialogs)
                self.assertEqual(expected, [[x.decode(winelib.ANSI) for x in s.argv[1:]]
                                            for s in starts])

    def test_long_and_short_names(self):
        long_name = self.file('A Long Document Name.text')
        short_already = self.file('SHORT.TXT')
        typed_case = winelib.to_windows(os.path.join(self.docs, 'a long document NAME.TEXT'))
        missing = winelib.to_windows(os.path.join(self.docs, 'not here.txt'))
        self.settings('ExecProg=%s $P\nSingleProc=1\n' % PROBE)
        run, (start,) = self.run_pondel([long_name, typed_case, missing])
        folder = winelib.to_windows(self.docs) + '\\'
        self.assertEqual([winelib.ansi(long_name), winelib.ansi(long_name), winelib.ansi(missing)],
                         start.argv[1:])

        os.unlink(self.log)
        self.settings('ExecProg=%s $P\nSingleProc=1\nUseDosName=1\n' % PROBE)
        run, (start,) = self.run_pondel([long_name, short_already])
        short = start.argv[1].decode(winelib.ANSI)
        self.assertTrue(short.startswith(folder), short)
        self.assertNotIn(' ', short)
        self.assertRegex(short[len(folder):], r'^[A-Z0-9_~]{1,8}\.[A-Z0-9]{1,3}$')
        self.assertEqual(winelib.ansi(short_already), start.argv[2])

    def test_directory_reaches_the_program_with_one_trailing_backslash(self):
        folder = os.path.join(self.dir, 'My Folder')
        os.mkdir(folder)
        for dos in ('0', '1'):
            with self.subTest(UseDosName=dos):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                self.settings('ExecProg=%s $P\nUseDosName=%s\n' % (PROBE, dos))
                run, (start,) = self.run_pondel([winelib.to_windows(folder)])
                self.assertEqual(2, len(start.argv))
                self.assertTrue(start.argv[1].endswith(b'\\'))
                self.assertFalse(start.argv[1].endswith(b'\\\\'))
                if dos == '0':
                    self.assertEqual(winelib.ansi(winelib.to_windows(folder) + '\\'), start.argv[1])

    def test_two_hundred_files_each_reach_a_probe_once_and_no_list_is_cut(self):
        names = []
        for i in range(200):
            names.append(self.file('document number %03d with a long name.txt' % i))
        self.settings('ExecProg=%s $P\nSingleProc=1\n' % PROBE)
        run, starts = self.run_pondel(names, timeout=60)
        self.assertEqual([], run.dialogs)
        self.assertGreater(len(starts), 1)
        received = []
        for start in starts:
            self.assertLessEqual(len(start.command_line) - len(winelib.ansi(PROBE)) - 1, 1023)
            received += [a.decode(winelib.ANSI) for a in start.argv[1:]]
        self.assertEqual(sorted(names), sorted(received))
        self.assertEqual(names, received)  # and in argument order

    def test_arguments_as_pondel_splits_its_command_line(self):
        self.settings('ExecProg=%s $P\nSingleProc=1\n' % PROBE)
        cases = [
            ('"a b" c', ['a b', 'c']),
            ('a\\"b "x y\\" z"', ['a"b', 'x y" z']),
            ('"" *.txt', ['', '*.txt']),
            ('"C:\\dir\\" next', ['C:\\dir" next']),
        ]
        for raw, arguments in cases:
            with self.subTest(raw=raw):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                run, (start,) = self.run_pondel(raw)
                self.assertEqual([winelib.ansi(a) for a in arguments], start.argv[1:])


class Placeholder(LaunchTest):
    def test_placeholder_rules(self):
        a = self.file('a.txt')
        quoted = '"%s"' % a
        cases = [
            ('%s $P' % PROBE, '%s %s' % (PROBE, quoted)),
            ('%s $P $P' % PROBE, '%s %s $P' % (PROBE, quoted)),
            ('%s \\$P' % PROBE, '%s \\$P %s' % (PROBE, quoted)),
            ('%s $p' % PROBE, '%s $p %s' % (PROBE, quoted)),
            ('%s ソ$P' % PROBE, '%s ソ$P %s' % (PROBE, quoted)),
            ('%s' % PROBE, '%s %s' % (PROBE, quoted)),
        ]
        for template, command_line in cases:
            with self.subTest(template=template):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                self.settings('ExecProg=%s\n' % template)
                run, (start,) = self.run_pondel([a])
                self.assertEqual(winelib.ansi(command_line), start.command_line)


class DirectoryAndShowState(LaunchTest):
    def test_working_directory(self):
        other = os.path.join(self.dir, 'other')
        os.mkdir(other)
        a, b = self.file('a.txt'), self.file('b.txt', other)
        fixed = winelib.to_windows(self.dir)
        cases = [
            ('ExecPath=$P\n', [winelib.to_windows(self.docs), winelib.to_windows(other)]),
            ('ExecPath=$P\nUseDosName=1\n', [winelib.to_windows(self.docs), winelib.to_windows(other)]),
            ('ExecPath=%s\n' % fixed, [fixed, fixed]),
        ]
        for extra, folders in cases:
            with self.subTest(extra=extra):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, starts = self.run_pondel([a, b])
                self.assertEqual([winelib.ansi(f).rstrip(b'\\').lower() for f in folders],
                                 [s.cwd.rstrip(b'\\').lower() for s in starts])

    def test_directory_stays_for_the_editor_after_a_failed_start(self):
        a = self.file('a.txt')
        self.settings('ExecProg=Z:\\no\\such\\program.exe $P\nExecPath=$P\n')
        run, (editor,) = self.run_pondel([a], answers=['ok'])
        self.assertEqual(winelib.ansi(winelib.to_windows(self.docs)).lower(),
                         editor.cwd.rstrip(b'\\').lower())

    def test_show_state(self):
        a = self.file('a.txt')
        cases = [
            ('ExecState=2\n', None, (True, 2)),
            ('ExecState=-1\n', SW_SHOWMINNOACTIVE, (True, SW_SHOWMINNOACTIVE)),
            ('', SW_MINIMIZE, (True, SW_MINIMIZE)),
            ('ExecState=3\n', SW_SHOWMINNOACTIVE, (True, 3)),
        ]
        for extra, show, expected in cases:
            with self.subTest(extra=extra, show=show):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, (start,) = self.run_pondel([a], show=show)
                self.assertEqual(expected, (start.uses_show_window, start.show_window))


class ExitStatus(LaunchTest):
    def test_the_status_tells_whether_every_file_was_passed_on(self):
        a, b = self.file('a.txt'), self.file('b.bmp')
        bad = ('[Pattern1]\nMaskStr1=*.bmp\nExecProg=Z:\\no\\such.exe $P\n[Pondel]\n'
               'FormVisible=0\nIniEdit=%s x.ini\n[Default]\nExecProg=%s $P\n' % (PROBE, PROBE))
        cases = [
            ('ExecProg=%s $P\n' % PROBE, None, [a, b], [], 0),
            ('ExecProg=%s $P\n' % PROBE, None, [], [], 0),  # the editor started
            ('', bad, [a, b], ['cancel'], 1),  # one of the two commands failed
            ('', bad, [b], ['ok'], 1),  # failed, then the editor started
            ('', '[Pondel]\nFormVisible=0\n', [a], ['no'], 1),  # the settings declined
        ]
        for default, text, args, answers, status in cases:
            with self.subTest(text=text, args=args):
                self.settings(default)
                if text is not None:
                    with open(os.path.join(self.dir, 'pondel.ini'), 'wb') as f:
                        f.write(text.encode(winelib.ANSI))
                run = winelib.run_pondel(args, answers=answers, exe=self.exe,
                                         env=winelib.probe_environment(self.log))
                self.assertEqual(('exit', status), (run.how, run.exit_code), run.records)
                self.assertEqual(len(answers), len(run.dialogs))


class MessagesAndEditor(LaunchTest):
    def test_debug_shows_every_command_before_it_starts(self):
        a = self.file('a.txt')
        ini = self.settings('ExecProg=Z:\\no\\such.exe $P\n', pondel='FormVisible=0\nDebug=1\nIniEdit=%s "%s"\n')
        run, (editor,) = self.run_pondel([a], answers=['ok', 'ok', 'ok'])
        self.assertEqual(3, len(run.dialogs))
        first, failed, second = run.dialogs
        self.assertEqual(b'run status', first.caption)
        self.assertEqual(winelib.ansi('Inifile:%s. Section:Default\r\nZ:\\no\\such.exe "%s"' % (ini, a)),
                         first.text.replace(b'\n', b'\r\n').replace(b'\r\r', b'\r'))
        self.assertEqual('hand', failed.icon)
        self.assertEqual(b'run status', second.caption)
        self.assertIn(b'Section:IniEdit', second.text)

    def test_failed_start_ok_opens_the_editor_and_cancel_goes_on(self):
        a, b = self.file('a.txt'), self.file('b.txt')
        ini = self.settings('ExecProg=Z:\\no\\such.exe $P\n')
        run, starts = self.run_pondel([a, b], answers=['ok', 'cancel'])
        self.assertEqual(2, len(run.dialogs))
        self.assertEqual(winelib.ansi(FAILED.format('Z:\\no\\such.exe "%s"' % a)), run.dialogs[0].text)
        self.assertEqual([winelib.IDOK, winelib.IDCANCEL], run.dialogs[0].button_ids)
        self.assertEqual('hand', run.dialogs[0].icon)
        self.assertEqual(winelib.ansi(winelib.to_windows(self.exe)), run.dialogs[0].caption)
        (editor,) = starts
        self.assertEqual([winelib.ansi(ini)], editor.argv[1:])

    def test_no_file_opens_the_settings_as_one_argument(self):
        folder = os.path.join(self.dir, 'with space')
        os.mkdir(folder)
        exe = winelib.copy_pondel(folder)
        ini = winelib.to_windows(os.path.join(folder, 'pondel.ini'))
        with open(os.path.join(folder, 'pondel.ini'), 'w') as f:
            f.write('[Pattern1]\nMaskStr1=*.x\n[Pondel]\nFormVisible=0\nIniEdit=%s "%s"\n' % (PROBE, ini))
        run = winelib.run_pondel([], exe=exe, env=winelib.probe_environment(self.log))
        (editor,) = winelib.read_probe_log(self.log, run)
        self.assertEqual([winelib.ansi(ini)], editor.argv[1:])

    def test_no_file_and_no_editor_shows_the_usage_notice(self):
        self.settings('', pondel='FormVisible=0\n%.0s%.0s')
        run, starts = self.run_pondel([], answers=['ok'])
        self.assertEqual([], starts)
        (notice,) = run.dialogs
        self.assertEqual(winelib.ansi(USAGE), notice.text)
        self.assertEqual('exclamation', notice.icon)
        self.assertEqual([winelib.IDOK], notice.button_ids)


if __name__ == '__main__':
    unittest.main()
