"""The two Windows builds side by side. The 64-bit programs import no DLL that
the 32-bit ones do not, and in both every function loaded late (user32 and
gdi32, at the first window or dialog) has its place in its DLL's table. Run
on the same settings and files, pondel.exe and pondel-utf8.exe of both builds
start the same command lines in the same folders with the same show states,
show the same dialogs with the same texts, write the same settings file and
end with the same status; and pondel-check's JSON of both builds is the same.
Each program of a build runs under its own build's driver (its hook DLL loads
into the program), and both start the same probe."""
import os
import re
import shutil
import subprocess
import unittest

import pe_image
import winelib

PROGRAMS = ('pondel.exe', 'pondel-utf8.exe', 'pondel-check.exe', 'pondel-check-utf8.exe')
TOOLCHAIN = {'win32': 'i686-w64-mingw32-', 'win64': 'x86_64-w64-mingw32-'}
# The DLLs of the toolchain's own runtimes: a static program needs none.
RUNTIME_DLL = re.compile(r'^(libstdc\+\+|libgcc|libwinpthread|libssp|libatomic)', re.IGNORECASE)


def setUpModule():
    for build in winelib.WINDOWS_BUILDS:
        for name in PROGRAMS + ('tools/drive.exe', 'tools/probe.exe'):
            if not os.path.isfile(winelib.windows_program(name, build)):
                raise RuntimeError('%s is not built: bash scripts/build.sh %s'
                                   % (winelib.windows_program(name, build), build))


# ---- The programs' imports -----------------------------------------------------

def imported_dlls(build, program):
    """The DLLs of the program's import table, as objdump -p names them."""
    dump = subprocess.run([TOOLCHAIN[build] + 'objdump', '-p', program], capture_output=True,
                          text=True, check=True, timeout=60).stdout
    return {line.split(':', 1)[1].strip().lower() for line in dump.splitlines()
            if line.strip().startswith('DLL Name:')}


def delay_loaded(build, program):
    """{DLL: [(function, its address entry)]} of the functions the program
    loads late, read from its delay-import descriptors (found by their
    symbols in PROGRAM.debug): each descriptor's name table lists its
    functions, and each function's address entry is the one at the same
    index of the descriptor's address table. Fails when a function's entry
    (its symbol __imp_NAME in the section of these tables, .didat) lies
    outside its DLL's table."""
    image = pe_image.read(program)
    symbols = subprocess.run([TOOLCHAIN[build] + 'nm', program + '.debug'], capture_output=True,
                             text=True, check=True, timeout=60).stdout
    descriptors, entries = [], {}
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) != 3:
            continue
        address, kind, name = int(fields[0], 16), fields[1], fields[2]
        if name.startswith('__DELAY_IMPORT_DESCRIPTOR_'):
            descriptors.append(address - image.base)
        elif (kind == 'D' and name.startswith('__imp_') and
              image.section(address - image.base)[0] == b'.didat'):
            # x86 names carry a leading underscore and, for stdcall, @N.
            plain = name[len('__imp_'):]
            if build == 'win32':
                plain = plain[1:].split('@')[0]
            entries[address - image.base] = plain
    tables, placed = {}, set()
    for descriptor in descriptors:
        attributes, name, _, address_table, name_table = image.words(descriptor, 5)
        if attributes != 1:
            raise AssertionError('descriptor at 0x%x: attributes %d' % (descriptor, attributes))
        functions = []
        while image.pointer(name_table + image.pointer_size * len(functions)):
            hint_name = image.pointer(name_table + image.pointer_size * len(functions))
            functions.append(image.text(hint_name + 2))
        table = []
        for index, function in enumerate(functions):
            entry = address_table + image.pointer_size * index
            table.append((function, entries.get(entry)))
            placed.add(entry)
        tables[image.text(name).lower()] = table
    stray = sorted(name for entry, name in entries.items() if entry not in placed)
    if stray:
        raise AssertionError('%s: the address entries of %s lie outside their DLL\'s table'
                             % (program, ', '.join(stray)))
    return tables


class Imports(unittest.TestCase):
    def test_the_64_bit_programs_import_no_dll_the_32_bit_ones_do_not(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                dlls = {build: imported_dlls(build, winelib.windows_program(name, build))
                        for build in winelib.WINDOWS_BUILDS}
                self.assertIn('kernel32.dll', dlls['win32'])
                self.assertLessEqual(dlls['win64'], dlls['win32'])
                for build, names in dlls.items():
                    self.assertEqual([], [d for d in names if RUNTIME_DLL.match(d)], build)

    def test_the_window_system_is_loaded_late_from_its_own_tables(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                late = {build: delay_loaded(build, winelib.windows_program(name, build))
                        for build in winelib.WINDOWS_BUILDS}
                self.assertLessEqual(set(late['win64']), set(late['win32']))
                for build, tables in late.items():
                    self.assertTrue(set(tables).isdisjoint(imported_dlls(
                        build, winelib.windows_program(name, build))), build)
                    # The index of a function's entry and of its name agree.
                    for dll, table in tables.items():
                        self.assertEqual([f for f, _ in table], [e for _, e in table],
                                         '%s %s' % (build, dll))
                if name.startswith('pondel-check'):
                    self.assertEqual({}, late['win64'])
                else:
                    self.assertEqual({'user32.dll', 'gdi32.dll'}, set(late['win64']))
                    names = {f for table in late['win64'].values() for f, _ in table}
                    self.assertLessEqual({'MessageBoxW', 'CreateWindowExA', 'CreateFontW'}, names)


# ---- The same run on both builds ------------------------------------------------

class SameRun(unittest.TestCase):
    """One folder: pondel.exe (or pondel-utf8.exe) and pondel-check.exe of the
    build under way, always at the same paths, with the settings beside them;
    docs/ with the files; tools/probe.exe, the one probe both builds start."""

    def setUp(self):
        winelib.require_wine()
        self.dir = winelib.temp_dir(self)
        self.docs = os.path.join(self.dir, 'docs')
        os.mkdir(self.docs)
        tools = os.path.join(self.dir, 'tools')
        os.mkdir(tools)
        self.probe = os.path.join(tools, 'probe.exe')
        shutil.copyfile(winelib.windows_program('tools/probe.exe', 'win32'), self.probe)
        self.log = os.path.join(self.dir, 'probe.log')

    def file(self, name):
        path = os.path.join(self.docs, *name.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write('x')
        return winelib.to_windows(path)

    def install(self, build, program):
        """The build's program and its check, at their fixed paths."""
        exe = os.path.join(self.dir, program)
        shutil.copyfile(winelib.windows_program(program, build), exe)
        check = program.replace('pondel', 'pondel-check', 1)
        shutil.copyfile(winelib.windows_program(check, build), os.path.join(self.dir, check))
        return exe, os.path.join(self.dir, check)

    def settings_path(self, program):
        return os.path.join(self.dir, program[:-4] + '.ini')

    def write_settings(self, program, text):
        path = self.settings_path(program)
        if text is None:
            if os.path.exists(path):
                os.unlink(path)
            return
        encoding = 'utf-8' if program == 'pondel-utf8.exe' else winelib.ANSI
        with open(path, 'wb') as f:
            f.write(text.replace('{probe}', winelib.to_windows(self.probe)).encode(encoding))

    def observe(self, build, program, settings, args, answers, show=None, wide=False,
                close_after=None):
        """What one run of the build's program did: its end, its dialogs, the
        starts the probe recorded, the settings file afterwards, and
        pondel-check's JSON for the same settings and arguments."""
        exe, check = self.install(build, program)
        self.write_settings(program, settings)
        # pondel-check runs first: it writes nothing, so Pondel finds the
        # settings as the check read them.
        options = ['--json']
        files = [arg for arg in args if not arg.lower().startswith('//c')]
        for arg in args[:len(args) - len(files)]:
            options += ['--settings', arg[3:]]
        checked = winelib.run_check(check, options + (['--'] + files if files else []), self.dir, timeout=120)
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=exe, cwd=self.dir, show=show,
                                 wide=wide, close_after=close_after,
                                 env=winelib.probe_environment(self.log),
                                 driver=winelib.windows_program('tools/drive.exe', build))
        self.assertEqual('exit', run.how, '%s: %r' % (build, run.records))
        starts = [(r.module, r.command_line, r.argv, r.argv_utf8, r.cwd, r.cwd_utf8,
                   r.uses_show_window, r.show_window)
                  for r in winelib.read_probe_log(self.log, run)]
        dialogs = [(d.caption, d.text, d.text_utf8, d.icon, d.buttons, d.owner_class, d.answer)
                   for d in run.dialogs]
        written = None
        if os.path.exists(self.settings_path(program)):
            with open(self.settings_path(program), 'rb') as f:
                written = f.read()
        return {'exit_code': run.exit_code, 'dialogs': dialogs, 'starts': starts,
                'settings': written, 'check_status': checked.returncode,
                'check_json': checked.stdout, 'check_errors': checked.stderr}

    def test_both_builds_dispatch_alike(self):
        head = '[Pondel]\nFormVisible=0\nIniEdit={probe} "%s"\n' % winelib.to_windows(
            self.settings_path('pondel.exe'))
        default = '[Pattern1]\nMaskStr1=*.none\n' + head + '[Default]\n'
        a, spaced = self.file('a.txt'), self.file('b b.txt')
        long_name = self.file('A Long Document Name.text')
        nested = self.file('sub folder/c.log')
        folder = winelib.to_windows(os.path.join(self.docs, 'sub folder')) + '\\'
        japanese = self.file('日本語の文書.txt')
        outside = self.file('한국어.txt')
        many = [self.file('document number %03d with a long name.txt' % i) for i in range(40)]
        other = os.path.join(self.dir, 'other.ini')
        with open(other, 'w') as f:
            f.write(default.replace('{probe}', winelib.to_windows(self.probe)) +
                    'ExecProg=%s other $P\n' % winelib.to_windows(self.probe))
        patterns = ('[Pattern1]\nMaskStr1=*.txt\nMaskStr2=日本*\nExecProg={probe} P1 $P\n'
                    'SingleProc=1\n[Pattern2]\nMaskStr1=*.log\nExecProg={probe} P2 $P\n'
                    'ExecPath=$P\nExecState=2\n' + head + '[Default]\nExecProg={probe} D $P\n')
        # (what, program, settings, args, answers, drive options, how many starts and
        # dialogs the run has)
        cases = [
            ('one command per file', 'pondel.exe', default + 'ExecProg={probe} $P\n',
             [a, spaced], [], {}, 2, 0),
            ('all in one by short names', 'pondel.exe',
             default + 'ExecProg={probe} $P\nSingleProc=1\nUseDosName=1\n',
             [long_name, a, nested, folder], [], {}, 1, 0),
            ('a folder and the last file\'s folder', 'pondel.exe',
             default + 'ExecProg={probe} "-x" $P\nExecPath=$P\nSingleProc=1\n',
             [folder, nested], [], {}, 1, 0),
            ('patterns, masks, show states', 'pondel.exe', patterns,
             [a, nested, japanese, long_name, spaced], [], {}, 3, 0),
            ('the show state Pondel was started with', 'pondel.exe',
             default + 'ExecProg={probe} $P\nExecState=-1\n', [a], [], {'show': 7}, 1, 0),
            ('a full list goes on in the next command', 'pondel.exe',
             default + 'ExecProg={probe} $P\nSingleProc=1\n', many, [], {}, 4, 0),
            ('Debug shows each command', 'pondel.exe',
             default.replace('[Pondel]\n', '[Pondel]\nDebug=1\n') + 'ExecProg={probe} $P\n',
             [a, spaced], ['ok', 'ok'], {}, 2, 2),
            ('a failed start opens the editor, then goes on', 'pondel.exe',
             default + 'ExecProg=Z:\\no\\such.exe $P\n', [a, spaced], ['ok', 'cancel'], {}, 1, 2),
            ('no file opens the settings', 'pondel.exe', default, [], [], {}, 1, 0),
            ('another settings file', 'pondel.exe', None, ['//c' + winelib.to_windows(other), a],
             [], {}, 1, 0),
            ('a missing settings file, not created', 'pondel.exe', None, [a], ['no'], {}, 0, 1),
            ('a name the code page cannot hold', 'pondel.exe', default + 'ExecProg={probe} $P\n',
             [outside, a], ['ok'], {'wide': True}, 1, 1),
            ('pondel-utf8.exe passes every name', 'pondel-utf8.exe',
             '[Pattern1]\nMaskStr1=???.txt\nExecProg={probe} P1 $P\n[Pondel]\nFormVisible=0\n'
             '[Default]\nExecProg={probe} D $P\n', [outside, japanese, a], [], {'wide': True}, 3, 0),
            ('a new settings file', 'pondel-utf8.exe', None, [], ['yes', 'ok'],
             {'close_after': 1}, 1, 2),
        ]
        # The editor of the new settings: notepad.exe beside Pondel.
        shutil.copyfile(self.probe, os.path.join(self.dir, 'notepad.exe'))
        for what, program, settings, args, answers, options, starts, dialogs in cases:
            with self.subTest(what):
                seen = {}
                for build in winelib.WINDOWS_BUILDS:
                    seen[build] = self.observe(build, program, settings, args, answers, **options)
                self.assertEqual((starts, dialogs), (len(seen['win32']['starts']),
                                                     len(seen['win32']['dialogs'])), seen['win32'])
                for key in seen['win32']:
                    self.assertEqual(seen['win32'][key], seen['win64'][key], key)


if __name__ == '__main__':
    unittest.main()
