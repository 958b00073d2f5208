"""pondel.exe under Wine with a program planted beside the files: a template
that names its program by a bare name starts the program from Pondel's own
folder, the system folders or PATH, never one in the current directory (where
ExecPath=$P, a shortcut or Send To puts Pondel), nor in a relative PATH entry;
a program given with a path keeps its meaning (a drive-relative one in the
folder kept for its drive). A batch file, or cmd.exe, never gets a name that
cmd.exe would change or split, wherever the template puts it, and cmd.exe's
command is found as Pondel finds a program. Under WOW64 the system folder is
the native one. The programs are copies of probe.exe (one 64-bit), which logs
its own file, so the test tells which copy ran."""
import json
import os
import shutil
import tempfile
import unittest

import winelib

FAILED = '[{}]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?'
CHANGED = ('[{}]\nファイル名に % などコマンド プロンプトが書き換える文字があるため、このファイルは'
           'バッチ ファイルに渡せません.')

# A 64-bit program: the probe of the 64-bit build.
PROBE64_EXE = winelib.windows_program('tools/probe.exe', 'win64')
# Where a check explains a program of the native system folder: a 32-bit one
# under WOW64 reaches it as Sysnative, a 64-bit one as System32.
NATIVE_FOLDER = 'sysnative' if winelib.WINDOWS_BUILD == 'win32' else 'system32'


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE, winelib.CHECK_EXE)


class ProgramLookupTest(unittest.TestCase):
    """Pondel in its own folder; a download folder dl holding doc.txt and a
    planted viewer.exe; the real viewer.exe where each test puts it."""

    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.tools = os.path.join(self.dir, 'tools')
        os.mkdir(self.tools)
        self.exe = winelib.copy_pondel(self.tools)
        self.log = os.path.join(self.dir, 'probe.log')
        self.dl = os.path.join(self.dir, 'dl')
        os.mkdir(self.dl)
        self.doc = os.path.join(self.dl, 'doc.txt')
        open(self.doc, 'w').close()
        self.planted = self.copy_probe(self.dl, 'viewer.exe')

    def copy_probe(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, name)
        shutil.copyfile(winelib.PROBE_EXE, target)
        return target

    def settings(self, default):
        text = ('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n[Default]\n' + default)
        with open(os.path.join(self.tools, 'pondel.ini'), 'wb') as f:
            f.write(text.encode(winelib.ANSI))

    def run_pondel(self, args, answers=(), cwd=None, path=None, exe=None, env_extra=None,
                   **options):
        env = dict(winelib.probe_environment(self.log), **(env_extra or {}))
        if path is not None:
            env['WINEPATH'] = path
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=exe or self.exe, cwd=cwd, env=env,
                                 timeout=30, **options)
        self.assertEqual('exit', run.how, run.records)
        return run, winelib.read_probe_log(self.log, run)

    def explain(self, args, check=winelib.CHECK_EXE, cwd=None, **options):
        """The commands pondel-check (check, copied beside Pondel under its
        own name, so that it reads Pondel's settings) explains for
        args, run as Pondel is run: under the driver, here through cmd.exe,
        which writes its JSON to a file."""
        copy = os.path.join(self.tools, os.path.basename(check))
        shutil.copyfile(check, copy)
        out = os.path.join(self.dir, 'check.json')
        command = 'cmd /c ""%s" --json -- %s > "%s""' % (
            winelib.to_windows(copy), ' '.join('"%s"' % a for a in args), winelib.to_windows(out))
        run = winelib.drive(command, cwd=cwd, timeout=60, **options)
        self.assertEqual('exit', run.how, run.records)
        with open(out, encoding='utf-8') as f:
            lines = [json.loads(line) for line in f if line.strip()]
        return [line for line in lines if line['kind'] == 'command']

    def modules(self, starts):
        return [s.module.decode(winelib.ANSI).lower() for s in starts]

    def expect(self, program):
        return winelib.to_windows(program).lower()


class BareName(ProgramLookupTest):
    def test_planted_program_never_runs_with_or_without_exec_path(self):
        real = self.copy_probe(self.tools, 'viewer.exe')
        doc = winelib.to_windows(self.doc)
        for exec_path, cwd in (('ExecPath=$P\n', None), ('', self.dl), ('ExecPath=$P\n', self.dl)):
            with self.subTest(exec_path=exec_path, cwd=cwd):
                self.settings('ExecProg=viewer.exe $P\n' + exec_path)
                run, starts = self.run_pondel([doc], cwd=cwd)
                self.assertEqual([], run.dialogs)
                self.assertEqual([self.expect(real)], self.modules(starts))
                # The command line is as the settings made it.
                self.assertEqual(winelib.ansi('viewer.exe "%s"' % doc), starts[0].command_line)

    def test_found_only_beside_the_file_the_start_fails(self):
        doc = winelib.to_windows(self.doc)
        self.settings('ExecProg=viewer.exe $P\nExecPath=$P\n')
        run, starts = self.run_pondel([doc], answers=['cancel'], cwd=self.dl)
        self.assertEqual([], starts)
        self.assertEqual([winelib.ansi(FAILED.format('viewer.exe "%s"' % doc))],
                         [d.text for d in run.dialogs])

    def test_path_is_searched_but_not_its_relative_entries(self):
        on_path = self.copy_probe(os.path.join(self.dir, 'bin'), 'viewer.exe')
        doc = winelib.to_windows(self.doc)
        self.settings('ExecProg=viewer.exe $P\n')
        run, starts = self.run_pondel([doc], cwd=self.dl,
                                      path='.;dl;;' + winelib.to_windows(os.path.dirname(on_path)))
        self.assertEqual([self.expect(on_path)], self.modules(starts))

    def test_a_path_entry_the_code_page_cannot_hold_never_becomes_a_look_alike(self):
        # The code page has no "é": read with the system's best fit, the PATH
        # entry café would name the folder cafe, whose viewer.exe is not on
        # PATH.
        self.copy_probe(os.path.join(self.dir, 'cafe'), 'viewer.exe')
        os.mkdir(os.path.join(self.dir, 'café'))
        doc = winelib.to_windows(self.doc)
        self.settings('ExecProg=viewer.exe $P\n')
        run, starts = self.run_pondel([doc], answers=['cancel'], cwd=self.dl,
                                      path=winelib.to_windows(os.path.join(self.dir, 'café')))
        self.assertEqual([], starts)
        self.assertEqual([winelib.ansi(FAILED.format('viewer.exe "%s"' % doc))],
                         [d.text for d in run.dialogs])

    def test_name_without_extension_gets_exe(self):
        real = self.copy_probe(self.tools, 'viewer.exe')
        self.settings('ExecProg="viewer" $P\n')
        run, starts = self.run_pondel([winelib.to_windows(self.doc)], cwd=self.dl)
        self.assertEqual([self.expect(real)], self.modules(starts))


class GivenWithAPath(ProgramLookupTest):
    def test_a_relative_path_keeps_its_meaning(self):
        sub = self.copy_probe(os.path.join(self.dl, 'sub'), 'viewer.exe')
        self.settings('ExecProg=sub\\viewer.exe $P\nExecPath=$P\n')
        run, starts = self.run_pondel([winelib.to_windows(self.doc)])
        self.assertEqual([self.expect(sub)], self.modules(starts))

    def test_a_dot_in_a_folder_still_gets_exe_added(self):
        # Only the file name decides on ".exe".
        dotted = self.copy_probe(os.path.join(self.dl, 'My Tools', 'v1.2'), 'viewer.exe')
        self.settings('ExecProg="My Tools\\v1.2\\viewer" $P\nExecPath=$P\n')
        run, starts = self.run_pondel([winelib.to_windows(self.doc)])
        self.assertEqual([self.expect(dotted)], self.modules(starts))

    def test_no_longer_piece_is_read_from_the_current_directory_after_a_bare_one(self):
        # The bare first piece ("viewer.exe", "My") is found nowhere: the start
        # fails rather than read "viewer.exe /s" or "My Tools\..." from the
        # current directory, which ExecPath=$P makes the file's folder.
        doc = winelib.to_windows(self.doc)
        os.unlink(self.planted)
        self.copy_probe(os.path.join(self.dl, 'viewer.exe '), 's.exe')
        self.copy_probe(os.path.join(self.dl, 'My Tools', 'v1.2'), 'viewer.exe')
        os.makedirs(os.path.join(self.dl, 'sub'))
        open(os.path.join(self.dl, 'sub', 'doc.txt'), 'w').close()
        self.copy_probe(os.path.join(self.dl, 'viewer.exe sub'), 'doc.txt')
        cases = [
            ('ExecProg=viewer.exe /s $P\nExecPath=$P\n', [doc], 'viewer.exe /s "%s"' % doc),
            ('ExecProg=My Tools\\v1.2\\viewer $P\nExecPath=$P\n', [doc],
             'My Tools\\v1.2\\viewer "%s"' % doc),
            ('ExecProg=viewer.exe $P\nUseDosName=1\n', ['sub\\doc.txt'],
             'viewer.exe sub\\doc.txt'),
        ]
        for settings, args, command in cases:
            with self.subTest(settings=settings):
                self.settings(settings)
                run, starts = self.run_pondel(args, answers=['cancel'], cwd=self.dl)
                self.assertEqual([], self.modules(starts))
                self.assertEqual([winelib.ansi(FAILED.format(command))],
                                 [d.text for d in run.dialogs])

    def test_a_drive_relative_path_is_read_in_the_folder_kept_for_its_drive(self):
        # Pondel runs on Z:; for C: the system keeps a folder of its own (the
        # environment's "=C:", which cmd.exe sets), where "C:sub\viewer.exe"
        # is, as GetFullPathName reads it: not the root of C:.
        drive_c = os.path.join(os.environ['WINEPREFIX'], 'drive_c')
        root = tempfile.mkdtemp(prefix='pondel-wine-', dir=drive_c)
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        kept = 'C:\\' + os.path.relpath(os.path.join(root, 'kept'), drive_c).replace('/', '\\')
        self.copy_probe(os.path.join(root, 'kept', 'sub'), 'viewer.exe')
        expected = (kept + '\\sub\\viewer.exe').lower()
        self.settings('ExecProg=C:sub\\viewer.exe $P\n')
        doc = winelib.to_windows(self.doc)
        run, starts = self.run_pondel([doc], answers=['cancel'], cwd=self.dir,
                                      windows_env={'=C:': kept})
        self.assertEqual([], run.dialogs)
        self.assertEqual([expected], self.modules(starts))
        explained, = self.explain([doc], cwd=self.dir, windows_env={'=C:': kept})
        self.assertEqual(expected, explained['program'].lower())

    def test_an_unquoted_path_with_spaces_still_starts(self):
        spaced = self.copy_probe(os.path.join(self.dir, 'My Tools'), 'viewer.exe')
        self.settings('ExecProg=%s $P\n' % winelib.to_windows(spaced))
        run, starts = self.run_pondel([winelib.to_windows(self.doc)])
        self.assertEqual([self.expect(spaced)], self.modules(starts))


class SystemFolderUnderWow64(ProgramLookupTest):
    """64-bit Windows (Wine's 64-bit prefix): a 64-bit program that only the
    native system folder holds, which the system shows a 32-bit program as
    SysWOW64, starts by its bare name and by its System32 path, from
    pondel.exe and pondel-utf8.exe of either build, and both checks name it."""

    PROGRAMS = (('pondel.exe', winelib.PONDEL_EXE, winelib.CHECK_EXE),
                ('pondel-utf8.exe', winelib.PONDEL_UTF8_EXE, winelib.CHECK_UTF8_EXE))

    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(PROBE64_EXE),
                        'no 64-bit probe: build the 64-bit programs (scripts/build.sh win64)')
        windows = os.path.join(os.environ['WINEPREFIX'], 'drive_c', 'windows')
        self.assertTrue(os.path.isdir(os.path.join(windows, 'syswow64')),
                        'the Wine prefix is not a 64-bit one (wine64 is needed)')
        self.name = os.path.basename(tempfile.mktemp(prefix='pondel64-', suffix='.exe'))
        self.native = os.path.join(windows, 'system32', self.name)
        self.wow64 = os.path.join(windows, 'syswow64', self.name)
        shutil.copyfile(PROBE64_EXE, self.native)
        self.addCleanup(os.unlink, self.native)
        self.expected = ('c:\\windows\\system32\\' + self.name).lower()

    def pondel(self, name, source):
        exe = winelib.copy_pondel(self.tools, name, source)
        return exe, os.path.splitext(exe)[0] + '.ini'

    def test_a_program_only_the_native_folder_holds_starts_and_is_explained(self):
        doc = winelib.to_windows(self.doc)
        stem = self.name[:-len('.exe')]
        templates = ['%s $P' % self.name, '%s $P' % stem,
                     'C:\\Windows\\System32\\%s $P' % self.name,
                     '"c:\\WINDOWS\\system32\\%s" $P' % stem]
        for name, source, check in self.PROGRAMS:
            exe, ini = self.pondel(name, source)
            for template in templates:
                with self.subTest(program=name, template=template):
                    with open(ini, 'wb') as f:
                        f.write(('[Pattern1]\nMaskStr1=*.none\n[Pondel]\nFormVisible=0\n'
                                 '[Default]\nExecProg=%s\n' % template).encode())
                    run, starts = self.run_pondel([doc], answers=['cancel'], exe=exe,
                                                  wide=name != 'pondel.exe')
                    self.assertEqual([], run.dialogs)
                    self.assertEqual(0, run.exit_code)
                    self.assertEqual([self.expected], self.modules(starts))
                    explained, = self.explain([doc], check=check)
                    self.assertTrue(explained['starts'], explained)
                    self.assertEqual('c:\\windows\\%s\\%s' % (NATIVE_FOLDER, self.name),
                                     explained['program'].lower())

    def test_where_both_folders_hold_the_name_the_native_one_starts(self):
        # The 32-bit copy in SysWOW64 logs its module there.
        shutil.copyfile(winelib.PROBE_EXE, self.wow64)
        self.addCleanup(os.unlink, self.wow64)
        doc = winelib.to_windows(self.doc)
        for template in ('%s $P' % self.name, 'C:\\Windows\\System32\\%s $P' % self.name):
            with self.subTest(template=template):
                self.settings('ExecProg=%s\n' % template)
                run, starts = self.run_pondel([doc])
                self.assertEqual([], run.dialogs)
                self.assertEqual([self.expected], self.modules(starts))


class BatchFiles(ProgramLookupTest):
    """A batch file in Pondel's folder that starts the probe with its
    parameters: what reaches the probe is what cmd.exe made of the names."""

    def setUp(self):
        super().setUp()
        self.batch_file(self.tools, 'run.bat', winelib.PROBE_EXE)

    def files(self, names):
        paths = []
        for name in names:
            path = os.path.join(self.dl, name)
            open(path, 'w').close()
            paths.append(winelib.to_windows(path))
        return paths

    def test_names_cmd_would_change_are_refused_the_others_arrive_intact(self):
        names = ['plain.txt', 'a%PATH%b.txt', '100%.txt', 'a^b&c(d).txt', 'a b.txt']
        paths = self.files(names)
        for program in ('run.bat', 'RUN.BAT'):
            with self.subTest(program=program):
                self.settings('ExecProg=%s $P\nSingleProc=1\n' % program)
                run, starts = self.run_pondel(paths, answers=['ok', 'ok'])
                self.assertEqual([[winelib.ansi(p) for p in (paths[0], paths[3], paths[4])]],
                                 [s.argv[1:] for s in starts])
                self.assertEqual([winelib.ansi(CHANGED.format(p)) for p in paths[1:3]],
                                 [d.text for d in run.dialogs])

    def test_bare_entries_are_refused_for_the_interpreters_syntax(self):
        paths = self.files(['plain.txt', 'a&b.txt', 'a^b.txt'])
        self.settings('ExecProg=run.bat $P\nSingleProc=1\nUseDosName=1\n')
        run, starts = self.run_pondel(paths, answers=['ok', 'ok'])
        self.assertEqual([[winelib.ansi(paths[0])]], [s.argv[1:] for s in starts])
        self.assertEqual(2, len(run.dialogs))

    def test_a_quote_in_a_name_never_breaks_out_of_cmds_quoting(self):
        # Each payload broke out before: cmd.exe knows no \", so the quoted
        # stretch ended and the program between the ampersands ran.
        evil = self.copy_probe(os.path.join(self.dir, 'x'), 'evil.exe')
        plain = self.files(['plain.txt'])[0]
        dl = winelib.to_windows(self.dl)
        target = winelib.to_windows(evil)
        payloads = ['a"&%s&"b.txt', 'a" & %s & "b.txt', 'a"|%s|"b.txt', 'a^"&%s&^"b.txt',
                    'a\\"&%s&"b.txt']
        names = [dl + '\\' + p % target for p in payloads]
        templates = ['run.bat $P', 'RUN.BAT $P', '"run.bat" $P', '%s $P'
                     % winelib.to_windows(os.path.join(self.tools, 'run.bat')),
                     'run.cmd $P', 'cmd.exe /c run.bat $P']
        shutil.copyfile(os.path.join(self.tools, 'run.bat'), os.path.join(self.tools, 'run.cmd'))
        for template in templates:
            for extra in ('', 'UseDosName=1\n'):
                with self.subTest(template=template, extra=extra):
                    self.settings('ExecProg=%s\nSingleProc=1\n%s' % (template, extra))
                    run, starts = self.run_pondel(names + [plain], answers=['ok'] * len(names),
                                                  cwd=self.tools)
                    self.assertEqual([self.expect(winelib.PROBE_EXE)], self.modules(starts))
                    self.assertEqual([[winelib.ansi(plain)]], [s.argv[1:] for s in starts])
                    self.assertEqual([winelib.ansi(CHANGED.format(n)) for n in names],
                                     [d.text for d in run.dialogs])

    def test_whatever_the_quotes_of_the_template_a_name_is_refused_or_arrives_whole(self):
        # Names that cmd.exe would read as syntax somewhere, in templates that
        # leave them inside quotes, outside (the template's quotes closed by
        # the name's own) or in a group: each is either refused with the
        # message or reaches the batch file as it is (in the probe's command
        # line: how the probe then splits it is the template's quoting); evil.exe
        # never runs.
        evil = self.copy_probe(os.path.join(self.dir, 'x'), 'evil.exe')
        dl = winelib.to_windows(self.dl)
        target = winelib.to_windows(evil)
        names = self.files(['plain.txt']) + [dl + '\\' + p % target for p in (
            'a&%s&b.txt', 'a|%s|b.txt', 'a^&%s.txt', 'a)&%s&(b.txt', 'a %s.txt')]
        templates = ['run.bat $P', 'run.bat "$P"', 'run.bat "x $P', 'cmd /c run.bat $P',
                     'cmd /c run.bat "$P"', 'cmd /c "run.bat $P"', 'cmd /c "run.bat" $P',
                     'cmd /c (run.bat $P)', 'cmd /s /c "run.bat "$P""']
        for template in templates:
            for extra in ('', 'UseDosName=1\n'):
                with self.subTest(template=template, extra=extra):
                    self.settings('ExecProg=%s\nSingleProc=1\n%s' % (template, extra))
                    run, starts = self.run_pondel(names, answers=['ok'] * len(names),
                                                  cwd=self.tools)
                    refused = [n for n in names
                               if winelib.ansi(CHANGED.format(n)) in [d.text for d in run.dialogs]]
                    self.assertEqual(len(refused), len(run.dialogs))
                    passed = [winelib.ansi(n) for n in names if n not in refused]
                    self.assertEqual([self.expect(winelib.PROBE_EXE)] if passed else [],
                                     self.modules(starts))
                    for name in passed:
                        self.assertIn(name, starts[0].command_line)

    def batch_file(self, folder, name, program):
        """A batch file at folder/name that starts program with its parameters."""
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        with open(path, 'wb') as f:
            f.write(('@"%s" %%*\r\n' % winelib.to_windows(program)).encode())
        return path

    def test_the_list_as_the_command_starts_a_batch_file_that_gets_no_changed_name(self):
        # An empty template (or $P alone): the files are the command, the
        # first one its program, here a batch file; the file named after a
        # variable that is set must not reach it expanded, nor may the batch
        # file whose name holds one run the one it expands to.
        docs = os.path.join(self.dir, 'docs')
        self.batch_file(docs, 'go.bat', winelib.PROBE_EXE)
        expanded = self.copy_probe(os.path.join(self.dir, 'x'), 'expanded.exe')
        self.batch_file(docs, 'rzz.bat', expanded)
        shutil.copyfile(os.path.join(docs, 'rzz.bat'), os.path.join(docs, 'r%CONFVAR%.bat'))
        open(os.path.join(docs, 'p%CONFVAR%q.txt'), 'w').close()
        open(os.path.join(docs, 'ok.txt'), 'w').close()
        for template in ('ExecProg=\n', 'ExecProg=$P\n'):
            with self.subTest(template=template):
                self.settings(template + 'SingleProc=1\n')
                run, starts = self.run_pondel(
                    ['docs\\go.bat', 'docs\\p%CONFVAR%q.txt', 'docs\\ok.txt'],
                    answers=['ok'], cwd=self.dir, env_extra={'CONFVAR': 'zz'})
                self.assertEqual([[b'docs\\ok.txt']], [s.argv[1:] for s in starts])
                self.assertEqual([winelib.ansi(CHANGED.format('docs\\p%CONFVAR%q.txt'))],
                                 [d.text for d in run.dialogs])
                self.assertEqual(1, run.exit_code)
                run, starts = self.run_pondel(['docs\\r%CONFVAR%.bat'], answers=['ok'],
                                              cwd=self.dir, env_extra={'CONFVAR': 'zz'})
                self.assertEqual([], starts)
                self.assertEqual([winelib.ansi(CHANGED.format('docs\\r%CONFVAR%.bat'))],
                                 [d.text for d in run.dialogs])
                self.assertEqual(1, run.exit_code)

    def test_a_program_that_is_not_cmd_gets_every_name(self):
        # Unquoted, "cmd tools\probe.exe" is read piece by piece; "...\cmd" is
        # no file, so the probe starts, and it gets the name as it is.
        spaced = self.copy_probe(os.path.join(self.dir, 'cmd tools'), 'probe.exe')
        path, = self.files(['p%X%q.txt'])
        self.settings('ExecProg=%s $P\n' % winelib.to_windows(spaced))
        run, starts = self.run_pondel([path], env_extra={'X': 'zz'})
        self.assertEqual([], run.dialogs)
        self.assertEqual(0, run.exit_code)
        self.assertEqual([self.expect(spaced)], self.modules(starts))
        self.assertEqual([[winelib.ansi(path)]], [s.argv[-1:] for s in starts])

    def test_a_template_that_quotes_the_files_lets_no_name_run_a_command(self):
        # The template's quotes close the entry's own, so the & of the name
        # stood bare for cmd.exe and inj.exe in the current folder ran.
        self.copy_probe(self.tools, 'inj.exe')
        path, plain = self.files(['r&inj&.txt', 'plain.txt'])
        run_bat = winelib.to_windows(os.path.join(self.tools, 'run.bat'))
        for template in ('%s "$P"' % run_bat, 'cmd /c run.bat "$P"'):
            with self.subTest(template=template):
                self.settings('ExecProg=%s\n' % template)
                run, starts = self.run_pondel([path, plain], answers=['ok'], cwd=self.tools)
                self.assertEqual([self.expect(winelib.PROBE_EXE)], self.modules(starts))
                self.assertEqual([winelib.ansi(CHANGED.format(path))],
                                 [d.text for d in run.dialogs])
                self.assertEqual(1, run.exit_code)

    def test_a_batch_file_whose_path_cmd_would_change_does_not_run(self):
        # cmd.exe would expand %PONDELVAR% in the batch file's own path and
        # run azzb\run.bat instead.
        real = self.batch_file(os.path.join(self.dir, 'a%PONDELVAR%b'), 'run.bat', winelib.PROBE_EXE)
        other = self.copy_probe(os.path.join(self.dir, 'x'), 'other.exe')
        self.batch_file(os.path.join(self.dir, 'azzb'), 'run.bat', other)
        path, = self.files(['plain.txt'])
        self.settings('ExecProg=%s $P\n' % winelib.to_windows(real))
        run, starts = self.run_pondel([path], answers=['cancel'], env_extra={'PONDELVAR': 'zz'})
        self.assertEqual([], starts)
        self.assertEqual([winelib.ansi(FAILED.format('%s "%s"' % (winelib.to_windows(real), path)))],
                         [d.text for d in run.dialogs])
        self.assertEqual(1, run.exit_code)

    def test_a_batch_file_planted_beside_the_files_never_runs(self):
        # cmd.exe looks for run.bat in its current folder first, which
        # ExecPath=$P makes the file's folder: the real one beside Pondel runs.
        planted = self.copy_probe(os.path.join(self.dir, 'x'), 'planted.exe')
        self.batch_file(self.dl, 'run.bat', planted)
        path, = self.files(['plain.txt'])
        for template in ('cmd.exe /c run.bat $P', 'cmd /c run $P', 'cmd /d /c "run.bat $P"',
                         'cmd /c @run.bat $P & rem'):
            with self.subTest(template=template):
                self.settings('ExecProg=%s\nExecPath=$P\n' % template)
                run, starts = self.run_pondel([path], cwd=self.dl)
                self.assertEqual([], run.dialogs)
                self.assertEqual([self.expect(winelib.PROBE_EXE)], self.modules(starts))
                self.assertEqual([[winelib.ansi(path)]], [s.argv[1:] for s in starts])
        # Found nowhere but beside the files: the start fails.
        os.unlink(os.path.join(self.tools, 'run.bat'))
        self.settings('ExecProg=cmd.exe /c run.bat $P\nExecPath=$P\n')
        run, starts = self.run_pondel([path], answers=['cancel'], cwd=self.dl)
        self.assertEqual([], starts)
        self.assertEqual([winelib.ansi(FAILED.format('cmd.exe /c run.bat "%s"' % path))],
                         [d.text for d in run.dialogs])

    def test_an_exe_gets_every_name(self):
        paths = self.files(['a%PATH%b.txt', 'a&b.txt'])
        self.copy_probe(self.tools, 'viewer.exe')
        self.settings('ExecProg=viewer.exe $P\nSingleProc=1\nUseDosName=1\n')
        run, starts = self.run_pondel(paths)
        self.assertEqual([], run.dialogs)
        self.assertEqual(1, len(starts))


if __name__ == '__main__':
    unittest.main()
