"""pondel.exe under Wine on bad input: settings files of random bytes, of
10 MB, with lines of 100,000 bytes, with NUL bytes and with a UTF-8 byte-order
mark; 5,000 file arguments; one argument as long as a command line can hold;
a "//c" path of 2,000 bytes; a settings file that cannot be read and one in a
folder that cannot be written. Every run ends by itself within its timeout
(where the file sets no FormVisible the splash stays up until it is closed,
and the test closes it): a file of random bytes gets the creation question
(No touches nothing, Yes writes the defaults and goes on); a large file or
long lines are read to the end, values cut at 1023 bytes; every argument
reaches a command once, in order; an argument too long to pass on is named in
a message and the other files start; a "//c" path too long is named in a
message and nothing starts; a file that cannot be read (or whose path is
past the system's limit) is named in a message and nothing starts; one that
cannot be written gets the question, and Yes tells that it was not written,
and nothing starts.

A Windows command line holds at most 32,767 characters, so no program can be
given 5,000 arguments of full paths, nor one argument of 40,000 bytes: the
5,000 arguments are names of four characters relative to the program's
working directory (25,000 characters in all), and the long argument fills the
command line up to its limit.

Wine runs as root here and reads and writes everything: a settings file that
cannot be read is a directory in its place (a FIFO is left to the native tests:
opening one could block the wineserver), and a folder that cannot be written is
made immutable (chattr +i), or of mode 555 when the tests are not root."""
import os
import random
import shutil
import subprocess
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
QUESTION = '設定ファイル[{}]がありません。新規に作成しますか?'
NOTICE = ('=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n'
          '    デフォルト値で設定ファイル(.ini)を更新しました.')
PATH_TOO_LONG = '設定ファイルのパスが長すぎます (1023 バイトまで):\n{}'
ARGUMENT_TOO_LONG = '[{}]\nパスが長すぎるため、このファイルは起動するコマンドに渡せません (1023 バイトまで).'
UNREADABLE = ('[{}]\n設定ファイルはありますが読めません (ファイルでないか、読む権限がありません). '
              '何も起動しません.')
PAST_LIMIT = ('[{}]\nパスがシステムの設定ファイルの機能で扱える 259 文字より長いため、設定ファイルを'
              '読めません. 何も起動しません.')
NOT_WRITTEN = '[{}]\n設定ファイルを書き込めませんでした. 何も起動しません.'
COMMAND_LINE_LIMIT = 32767  # characters, the terminating NUL included


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE)


class BadInputTest(unittest.TestCase):
    """A folder with a copy of pondel.exe, probe.exe beside it as notepad.exe
    (the editor and command of the default settings) and two files. The
    Utf8 classes at the end run the same tests through pondel-utf8.exe."""
    SOURCE, NAME, ENCODING, WIDE = winelib.PONDEL_EXE, 'pondel.exe', winelib.ANSI, False

    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.exe = winelib.copy_pondel(self.dir, self.NAME, self.SOURCE)
        shutil.copyfile(winelib.PROBE_EXE, os.path.join(self.dir, 'notepad.exe'))
        self.log = os.path.join(self.dir, 'probe.log')
        self.ini_unix = os.path.join(self.dir, self.NAME[:-4] + '.ini')
        self.ini = winelib.to_windows(self.ini_unix)
        self.a = self.file('a.txt')
        self.b = self.file('b.bmp')

    def file(self, name):
        with open(os.path.join(self.dir, name), 'w') as f:
            f.write('x')
        return winelib.to_windows(os.path.join(self.dir, name))

    def write_settings(self, data):
        with open(self.ini_unix, 'wb') as f:
            f.write(data)

    def launch(self, args, answers=(), timeout=60, status=0, **options):
        """Runs pondel.exe; returns the run and each start's arguments after the
        program (ANSI bytes), in the order the starts were made. status: the
        exit status expected (1: a file was not passed on, or nothing was
        dispatched)."""
        if os.path.exists(self.log):
            os.unlink(self.log)
        run = winelib.run_pondel(args, answers=answers, exe=self.exe, timeout=timeout,
                                 env=winelib.probe_environment(self.log), wide=self.WIDE,
                                 **options)
        self.assertEqual('exit', run.how, run.records[-5:])
        self.assertEqual(status, run.exit_code)
        starts = winelib.read_probe_log(self.log, run)
        return run, [(s.argv_utf8 if self.WIDE else s.argv)[1:] for s in starts]

    def bytes(self, text):
        """text as the program sees it."""
        return text.encode(self.ENCODING)

    def texts(self, run):
        return [d.text_utf8 if self.WIDE else d.text for d in run.dialogs]


class BadSettingsFiles(BadInputTest):
    def test_random_bytes_are_a_file_without_settings(self):
        data = bytes(random.Random(6).getrandbits(8) for _ in range(65536))
        self.write_settings(data)
        question = self.bytes(QUESTION.format(self.ini))
        run, starts = self.launch([self.a], answers=['no'], status=1)
        self.assertEqual([question], self.texts(run))
        self.assertEqual([], starts)
        with open(self.ini_unix, 'rb') as f:
            self.assertEqual(data, f.read())
        # Yes: the defaults are written into the file and the run goes on with
        # them (the splash of FormVisible 3 ends it).
        run, starts = self.launch([self.a], answers=['yes', 'ok'])
        self.assertEqual([question, self.bytes(NOTICE)], self.texts(run))
        self.assertEqual([[self.bytes(self.a)]], starts)

    def test_ten_megabytes_are_read_to_their_end(self):
        filler = b''.join(b'key%07d=%s\r\n' % (i, b'v' * 80) for i in range(115000))
        self.assertGreater(len(filler), 10 * 1024 * 1024)
        self.write_settings(b'[Pondel]\r\nFormVisible=0\r\n[Filler]\r\n' + filler +
                            b'[Pattern1]\r\nMaskStr1=*.txt\r\nExecProg=%s P1 $P\r\n'
                            b'[Default]\r\nExecProg=%s D $P\r\n' % (self.bytes(PROBE), self.bytes(PROBE)))
        run, starts = self.launch([self.a, self.b], timeout=120)
        self.assertEqual([], run.dialogs)
        self.assertEqual([[b'P1', self.bytes(self.a)], [b'D', self.bytes(self.b)]], starts)

    def test_lines_of_a_hundred_thousand_bytes(self):
        long_line = 100000
        template = self.bytes(PROBE + ' $P ')
        self.write_settings(
            b'[Pondel]\r\nFormVisible=0\r\n'
            b';' + b'c' * long_line + b'\r\n'
            b'[' + b'S' * long_line + b']\r\n' +
            b'K' * long_line + b'=v\r\n'
            b'[Pattern1]\r\nMaskStr1=*.none\r\nMaskStr2=' + b'a' * long_line + b'\r\nMaskStr3=*.txt\r\n'
            b'ExecProg=' + template + b'x' * long_line + b'\r\n')
        run, starts = self.launch([self.a])
        self.assertEqual([], run.dialogs)
        # The template is cut at 1023 bytes, as every value read.
        self.assertEqual([[self.bytes(self.a), b'x' * (1023 - len(template))]], starts)

    def test_nul_bytes_end_names_and_values(self):
        self.write_settings(
            b'[Pondel]\r\nFormVisible=0\r\n\0\0\0\r\n'
            b'[Pattern1]\r\nMaskStr1=*.txt\0*.bmp\r\nExecProg=%s P1 $P\0 ignored\r\n'
            b'[Default]\r\nExecProg=%s D $P\r\n' % (self.bytes(PROBE), self.bytes(PROBE)))
        run, starts = self.launch([self.a, self.b])
        self.assertEqual([], run.dialogs)
        self.assertEqual([[b'P1', self.bytes(self.a)], [b'D', self.bytes(self.b)]], starts)

    def test_utf8_byte_order_mark_makes_a_utf8_file(self):
        # After the mark the system reads the file as UTF-8 and gives its
        # values in the ANSI code page: 日本 reaches the probe in Shift_JIS.
        self.write_settings(
            b'\xef\xbb\xbf[Pattern1]\r\nMaskStr1=*.txt\r\nExecProg=%s P1 $P \xe6\x97\xa5\xe6\x9c\xac\r\n'
            b'[Pondel]\r\nFormVisible=0\r\n' % PROBE.encode('utf-8'))
        run, starts = self.launch([self.a])
        self.assertEqual([], run.dialogs)
        self.assertEqual([[b'P1', self.bytes(self.a), self.bytes('日本')]], starts)


class BadArguments(BadInputTest):
    def settings(self, default):
        self.write_settings(self.bytes('[Pondel]\r\nFormVisible=0\r\n[Pattern1]\r\nMaskStr1=*.none\r\n'
                                         '[Default]\r\n' + default))

    def test_five_thousand_files_each_reach_one_command_once_in_order(self):
        folder = os.path.join(self.dir, 'many')
        os.mkdir(folder)
        names = ['%04d' % i for i in range(5000)]
        for name in names:
            open(os.path.join(folder, name), 'w').close()
        self.settings('ExecProg=%s $P\r\nSingleProc=1\r\n' % PROBE)
        self.assertLess(len(winelib.pondel_command_line(names, self.exe)), COMMAND_LINE_LIMIT)
        run, starts = self.launch(names, cwd=folder, timeout=300)
        self.assertEqual([], run.dialogs)
        self.assertGreater(len(starts), 1)
        for start in starts:
            # Each list stays within its 1023 bytes: quoted entries, one space apart.
            self.assertLessEqual(sum(len(a) + 3 for a in start) - 1, 1023)
        self.assertEqual([self.bytes(n) for n in names], [a for start in starts for a in start])

    def test_argument_as_long_as_the_command_line_allows_is_named_and_the_run_goes_on(self):
        self.settings('ExecProg=%s $P\r\n' % PROBE)
        without = len(winelib.pondel_command_line([self.a, 'Z:\\', self.b], self.exe))
        huge = 'Z:\\' + 'd' * (COMMAND_LINE_LIMIT - 1 - without - 16)
        self.assertGreater(len(huge), 32000)
        run, starts = self.launch([self.a, huge, self.b], answers=['ok'], status=1)
        # The message quotes the whole argument, never cut.
        self.assertEqual([self.bytes(ARGUMENT_TOO_LONG.format(huge))], self.texts(run))
        self.assertEqual([[self.bytes(self.a)], [self.bytes(self.b)]], starts)

    def test_settings_path_of_two_thousand_bytes_is_named_and_nothing_happens(self):
        folder = winelib.to_windows(self.dir) + '\\'
        long_path = folder + 's' * (2000 - len(folder) - 4) + '.ini'
        self.assertEqual(2000, len(long_path))
        before = sorted(os.listdir(self.dir))
        run, starts = self.launch(['//c' + long_path, self.a], answers=['ok'], status=1)
        self.assertEqual([self.bytes(PATH_TOO_LONG.format(long_path))], self.texts(run))
        self.assertEqual([], starts)
        self.assertEqual(before, sorted(os.listdir(self.dir)))


class SettingsThatCannotBeUsed(BadInputTest):
    """Part of the settings cannot be read or written. A file that is there
    but cannot be read, or whose path is past what the system's profile
    functions take, is no missing file: the user is told why, nothing is
    asked and nothing starts. One that cannot be written gets the question,
    and Yes tells that it was not written: nothing starts, and no notice says
    that it was."""

    def assert_told_and_nothing_asked(self, settings, text):
        run, starts = self.launch(['//c' + settings, self.a], answers=['ok'], status=1)
        self.assertEqual([self.bytes(text.format(settings))], self.texts(run))
        self.assertEqual([], starts)

    def assert_not_written_after_yes(self, settings):
        run, starts = self.launch(['//c' + settings, self.a], answers=['yes', 'ok'], status=1)
        self.assertEqual([self.bytes(QUESTION.format(settings)),
                          self.bytes(NOT_WRITTEN.format(settings))], self.texts(run))
        self.assertEqual([], starts)

    def test_settings_that_cannot_be_read(self):
        folder = os.path.join(self.dir, 'folder.ini')
        os.mkdir(folder)
        self.assert_told_and_nothing_asked(winelib.to_windows(folder), UNREADABLE)
        self.assertEqual([], os.listdir(folder))
        if os.geteuid() != 0:
            with self.subTest('a file that may not be read'):
                contents = b'[Pattern1]\r\nMaskStr1=*.txt\r\nExecProg=Z:\\no\\such.exe $P\r\n'
                self.write_settings(contents)
                os.chmod(self.ini_unix, 0)
                self.addCleanup(os.chmod, self.ini_unix, 0o644)
                self.assert_told_and_nothing_asked(self.ini, UNREADABLE)
                os.chmod(self.ini_unix, 0o644)
                with open(self.ini_unix, 'rb') as f:
                    self.assertEqual(contents, f.read())

    def test_settings_past_the_systems_path_limit_are_told_not_offered(self):
        # The profile functions read nothing from such a path, and a write
        # there reports success without making the file.
        deep = os.path.join(self.dir, 'd' * 120, 'e' * 120)
        os.makedirs(deep)
        present = os.path.join(deep, 'present.ini')
        with open(present, 'wb') as f:
            f.write(b'[Pattern1]\r\nMaskStr1=*.*\r\nExecProg=%s $P\r\n' % PROBE.encode())
        for name in ('present.ini', 'missing.ini'):
            with self.subTest(name=name):
                settings = winelib.to_windows(os.path.join(deep, name))
                self.assertGreater(len(settings), 260)
                self.assert_told_and_nothing_asked(settings, PAST_LIMIT)
        self.assertEqual(['present.ini'], os.listdir(deep))

    def unwritable_folder(self):
        folder = os.path.join(self.dir, 'read-only')
        os.mkdir(folder)
        if os.geteuid() != 0:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
            return folder
        made = subprocess.run(['chattr', '+i', folder], capture_output=True, timeout=30)
        if made.returncode != 0:
            self.skipTest('as root, a folder that cannot be written needs chattr +i: %r' % made.stderr)
        self.addCleanup(subprocess.run, ['chattr', '-i', folder], timeout=30)
        return folder

    def test_settings_in_a_folder_that_cannot_be_written(self):
        folder = self.unwritable_folder()
        for settings in (os.path.join(folder, 'pondel.ini'),
                         os.path.join(self.dir, 'no', 'such', 'pondel.ini')):
            with self.subTest(settings=settings):
                self.assert_not_written_after_yes(winelib.to_windows(settings))
        self.assertEqual([], os.listdir(folder))
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'no')))


class Utf8BadSettingsFiles(BadSettingsFiles):
    SOURCE, NAME, ENCODING, WIDE = winelib.PONDEL_UTF8_EXE, 'pondel-utf8.exe', 'utf-8', True


class Utf8BadArguments(BadArguments):
    SOURCE, NAME, ENCODING, WIDE = winelib.PONDEL_UTF8_EXE, 'pondel-utf8.exe', 'utf-8', True


if __name__ == '__main__':
    unittest.main()
