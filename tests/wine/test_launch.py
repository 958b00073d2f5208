"""pondel.exe starting real processes under Wine: the [Default] command with
one file per command or all in one, long and short names, directories, the
placeholder, the working directory and show state, Debug, failed starts and
the settings editor. The started command is probe.exe, which records how it
was started."""
import ntpath
import os
import shutil
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
USAGE = ('=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n'
         '    ファイル名を引き数に指定して起動して下さい.')
FAILED = '[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?'
NOT_ENTERED = ('[{}]\nこのフォルダーがないか、システムがこのフォルダーに入れないため、コマンドをここで'
               '起動できません. コマンドは起動せず、そのファイルは渡していません:\n{}')
NO_SHORT_NAME = ('[{}]\nシステムがこのファイルに 259 文字以内の短いパスを与えないため、このファイルは'
                 '短い名前で起動するコマンドに渡せません.')
SW_MINIMIZE, SW_SHOWMINNOACTIVE = 6, 7


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.PROFILE_QUERY_EXE)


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

    def run_pondel(self, args, answers=(), show=None, timeout=30, cwd=None):
        # The log holds this run's starts alone: read_probe_log refuses records of another run.
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=self.exe, show=show, cwd=cwd,
                                 env=winelib.probe_environment(self.log), timeout=timeout)
        self.assertEqual('exit', run.how, run.records)
        return run, winelib.read_probe_log(self.log, run)


class DefaultCommand(LaunchTest):
    def test_one_command_per_file_or_all_in_one(self):
        a, b = self.file('a.txt'), self.file('b b.txt')
        for single, expected in (('0', [[a], [b]]), ('1', [[a, b]])):
            with self.subTest(SingleProc=single):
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
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, starts = self.run_pondel([a, b])
                self.assertEqual([winelib.ansi(f).rstrip(b'\\').lower() for f in folders],
                                 [s.cwd.rstrip(b'\\').lower() for s in starts])

    def test_the_editor_after_a_failed_start_starts_where_pondel_started(self):
        a = self.file('a.txt')
        self.settings('ExecProg=Z:\\no\\such\\program.exe $P\nExecPath=$P\n')
        run, (editor,) = self.run_pondel([a], answers=['ok'], cwd=self.dir)
        self.assertEqual(winelib.ansi(winelib.to_windows(self.dir)).lower(),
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
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, (start,) = self.run_pondel([a], show=show)
                self.assertEqual(expected, (start.uses_show_window, start.show_window))


def names_under_wine(paths):
    """What each Windows path (ANSI bytes) names as Wine reads it, short
    names too: the file's [file] name, None where no such file is."""
    return winelib.read_profile([('file', 'name', path) for path in paths])


class IdentifiedFiles(LaunchTest):
    """Files that say who they are ([file] name), so that what a started
    program's argument names, from the folder it started in, is read back
    under Wine, short names too."""

    def identified(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), 'w') as f:
            f.write('[file]\r\nname=%s\r\n' % name)
        return name

    def named(self, starts):
        return names_under_wine([ntpath.join(s.cwd.decode(winelib.ANSI), a.decode(winelib.ANSI))
                                 .encode(winelib.ANSI) for s in starts for a in s.argv[1:]])


class FoldersOfCommands(IdentifiedFiles):
    """Each command starts from the folder Pondel started in, and a command
    that starts in another folder gets each name given relative to that one
    in a form that names the same file from there."""

    def test_relative_names_name_the_same_file_where_the_command_starts(self):
        start = os.path.join(self.dir, 'start', 'sub dir')
        names = {'..\\up.txt': self.identified(os.path.dirname(start), 'up.txt'),
                 '.\\dot rel.txt': self.identified(start, 'dot rel.txt'),
                 'bare rel.txt': self.identified(start, 'bare rel.txt'),
                 'Z:drel.txt': self.identified(start, 'drel.txt'),
                 'deeper\\down.txt': self.identified(os.path.join(start, 'deeper'), 'down.txt')}
        for extra in ('ExecPath=$P\n', 'ExecPath=$P\nUseDosName=1\n',
                      'ExecPath=$P\nSingleProc=1\nUseDosName=1\n',
                      'ExecPath=%s\n' % winelib.to_windows(self.docs)):
            with self.subTest(extra=extra):
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, starts = self.run_pondel(list(names), cwd=start)
                self.assertEqual((0, []), (run.exit_code, run.dialogs))
                self.assertEqual(list(names.values()), self.named(starts))

    def test_each_command_starts_where_pondel_started(self):
        start = os.path.join(self.dir, 'start')
        self.identified(os.path.join(start, 'deeper'), 'a.log')
        self.identified(start, 'b.txt')
        with open(os.path.join(self.dir, 'pondel.ini'), 'wb') as f:
            f.write(('[Pattern1]\nMaskStr1=*.log\nExecProg=%s $P\nExecPath=$P\n[Pondel]\n'
                     'FormVisible=0\n[Default]\nExecProg=%s $P\n' % (PROBE, PROBE))
                    .encode(winelib.ANSI))
        run, (first, second) = self.run_pondel(['deeper\\a.log', 'b.txt'], cwd=start)
        self.assertEqual(0, run.exit_code)
        self.assertEqual(winelib.ansi(winelib.to_windows(start)).lower(),
                         second.cwd.rstrip(b'\\').lower())
        self.assertEqual(['a.log', 'b.txt'], self.named([first, second]))


class LongPaths(IdentifiedFiles):
    """Files in folders past the 260 characters that the system's "A"
    services take. A command starts in such a folder by its short form, a
    program that asks for short names gets the whole path's short form, and
    where the system has none short enough the user is told, with status 1."""

    def deep_file(self, levels):
        folder = os.path.join(self.dir, *['long folder name part'] * levels)
        return winelib.to_windows(os.path.join(folder, self.identified(folder, 'a long name.txt')))

    def test_a_deep_file_reaches_its_program_by_short_forms(self):
        deep = self.deep_file(12)
        self.assertGreater(len(deep), 280)
        self.settings('ExecProg=%s $P\nUseDosName=1\n' % PROBE)
        run, (start,) = self.run_pondel([deep])
        self.assertEqual((0, []), (run.exit_code, run.dialogs))
        short = start.argv[1].decode(winelib.ANSI)
        self.assertLess(len(short), 260)
        self.assertEqual(deep.count('\\'), short.count('\\'))
        self.assertNotIn(' ', short)
        self.assertEqual(['a long name.txt'], self.named([start]))

        for extra in ('ExecPath=$P\n', 'ExecPath=$P\nUseDosName=1\n'):
            with self.subTest(extra=extra):
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, (start,) = self.run_pondel([deep], cwd=self.docs)
                self.assertEqual((0, []), (run.exit_code, run.dialogs))
                # The file's folder by its short form: the file's own name
                # from there names it.
                self.assertEqual(['a long name.txt'], names_under_wine(
                    [start.cwd.rstrip(b'\\') + b'\\a long name.txt']))

    def test_a_folder_without_a_short_form_that_fits_is_told(self):
        deep = self.deep_file(30)
        folder = deep[:deep.rindex('\\') + 1]
        other = self.file('other.txt')
        cases = [
            ('ExecPath=$P\n', NOT_ENTERED.format(folder, '%s "%s"' % (PROBE, deep))),
            ('UseDosName=1\n', NO_SHORT_NAME.format(deep)),
        ]
        for extra, told in cases:
            with self.subTest(extra=extra):
                self.settings('ExecProg=%s $P\n' % PROBE, extra)
                run, starts = self.run_pondel([deep, other], answers=['ok'])
                self.assertEqual(1, run.exit_code)
                self.assertEqual([told], [d.text_str for d in run.dialogs])
                self.assertEqual([[winelib.ansi(other)]], [s.argv[1:] for s in starts])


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
