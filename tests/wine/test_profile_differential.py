"""The native profile engine against the Win32 profile functions under Wine.

Both builds of tests/tools/profile_query.cpp run the same operations on the
same files: the native one on the POSIX engine in a Shift_JIS locale, the Win32
one on GetPrivateProfileStringA / GetPrivateProfileIntA /
WritePrivateProfileStringA under Wine with code page 932. The files are the
awkward INI files of tests/profile_engine/fixtures/ini (see its README.md) and a few made here.
Every section and key name found in a file is asked for as written, in the
other letter case and with white space around it, next to names that are not
there; every answer is compared byte for byte. Then the same writes go to a
copy of each file on each side, every read is compared on the results, and
each side's result is read by the other side too.

A file that begins with a UTF-16 byte-order mark is read by both as its text
in code page 932; after the same writes into such a file, both files hold the
same lines in UTF-16 of the same byte order (Wine rewrites the whole file
without blank lines and the white space around names and values).

Where Wine answers otherwise than Pondel holds, the difference is listed in
KNOWN_DIFFERENCES with both answers; a listed difference that no longer shows
fails the test as well, so the list stays true.

Wine runs in the prefix of WINEPREFIX (scripts/with-display.sh sets it and
starts the wineserver); without it, in a private prefix of its own, made on
first use. Console programs need no display. Every run is bounded by a timeout.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import winelib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'profile_engine', 'fixtures', 'ini')
NATIVE_QUERY = os.path.join(winelib.NATIVE_DIR, 'tests', 'tools', 'native', 'profile_query')
WINDOWS_QUERY = winelib.windows_program('tools/profile_query.exe')
FALLBACK_PREFIX = '/tmp/pondel-ini-prefix'
NATIVE_LOCALE = 'ja_JP.SJIS'     # the native side's Shift_JIS
WINE_LOCALE = 'ja_JP.UTF-8'      # Wine's code page 932
RUN_TIMEOUT = 300
TEXT_DEFAULT = b'DEF'
INT_DEFAULT = 77
WHITE_SPACE = b' \t\v\f'

# Where Wine answers otherwise than Pondel holds. Each entry: the fixture, the
# operation and the key name (in lower case, any section) of the answers that
# differ, the test that shows it ('read': the fixture as it is, 'write': the
# files after the writes), the pairs of answers seen (Wine's, ours, as
# profile_query prints them), and why.
UTF16_FIXTURES = ('utf16le.ini', 'utf16be.ini')
NOT_CP932 = ('Wine passes the text through code page 932 to Unicode and back: a byte '
             'sequence that is no character of the code page comes back as U+30FB '
             '(0x81 0x45); the engine returns the bytes of the file')
KNOWN_DIFFERENCES = {
    ('integers.ini', 'int', b'hex'): (
        'read', {('16', '0')}, 'Wine reads a "0x" prefix as hexadecimal; the settings are decimal'),
    ('integers.ini', 'int', b'binary'): (
        'read', {('3', '0')}, 'Wine reads a "0b" prefix as binary; the settings are decimal'),
    ('integers.ini', 'int', b'octal'): (
        'read', {('15', '0')}, 'Wine reads a "0o" prefix as octal; the settings are decimal'),
    ('long_values.ini', 'text', b'q1023'): (
        'read', {((b'g' * 1022).hex(), (b'g' * 1023).hex())},
        'Wine drops the last byte of a quoted value that fills the buffer exactly'),
    ('invalid_shift_jis.ini', 'text', b'lonelead'): (
        'read', {(b'a\x81\x45'.hex(), b'a\x81'.hex())}, NOT_CP932),
    ('invalid_shift_jis.ini', 'text', b'leadspace'): (
        'read', {(b'a\x81\x45b'.hex(), b'a\x81 b'.hex())}, NOT_CP932),
    ('invalid_shift_jis.ini', 'text', b'unassigned'): (
        'read', {(b'\x81\x45'.hex(), b'\x85\x40'.hex())}, NOT_CP932),
    # Wine rewrites the whole file after a write, from what it has read of it.
    ('comments.ini', 'text', b'before'): (
        'write', {(b'in the section with the empty name'.hex(), TEXT_DEFAULT.hex())},
        'Wine rewrites a section with the empty name without its header "[]", so its '
        'keys join the section before it; the engine keeps the line'),
    ('comments.ini', 'int', b'before'): ('write', {('0', str(INT_DEFAULT))}, 'as the text read'),
    ('nul_bytes.ini', 'text', b'trail'): (
        'write', {(b'value'.hex(), b'value  '.hex())},
        'Wine rewrites "value  <NUL>  " without its NUL and what follows, so the spaces '
        'before the NUL become trailing white space; the engine keeps the line'),
    ('utf16le.ini', 'text', b'bestfit'): (
        'read', {(b'e'.hex(), b'?'.hex())},
        'Wine gives a character that code page 932 lacks as a similar one (e for é); '
        'the engine gives "?", as for every character that the locale\'s set lacks'),
    ('utf16be.ini', 'text', b'bestfit'): ('read', {(b'e'.hex(), b'?'.hex())}, 'as in utf16le.ini'),
    ('bom.ini', 'text', b'kanji'): (
        'write', {('3f5c3f3f3f5c', '表示ソ'.encode('cp932').hex()),
                  ('表示ソ'.encode('cp932').hex(), '表示ソ'.encode('utf-8').hex())},
        'Wine reads and writes a file that begins with a UTF-8 byte-order mark in UTF-8, '
        'converting from and to the ANSI code page; the engine reads and writes the bytes '
        'of the locale as they are'),
}

# ---- Running the two sides ---------------------------------------------------

def wine_prefix():
    """The Wine prefix to use: WINEPREFIX, else the private fallback prefix,
    created on first use, with a server that stays a minute after the last
    program so that the runs here do not each start one."""
    if os.environ.get('WINEPREFIX'):
        return os.environ['WINEPREFIX']
    env = dict(os.environ, WINEPREFIX=FALLBACK_PREFIX, WINEDEBUG='-all',
               WINEDLLOVERRIDES='mscoree,mshtml=')
    if not os.path.isfile(os.path.join(FALLBACK_PREFIX, 'system.reg')):
        os.makedirs(FALLBACK_PREFIX, exist_ok=True)
        subprocess.run(['wineboot', '-i'], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=RUN_TIMEOUT, check=True)
    # Status 2 when a server runs already, which serves as well.
    subprocess.run(['wineserver', '-p60'], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    return FALLBACK_PREFIX


def field(text):
    return text.hex() or '-'


class Side:
    """One implementation: runs a list of operations, returns the answers.
    Operations: ('text', size, section, key, default, path),
    ('int', section, key, default, path), ('write', section, key, value, path);
    texts are bytes, paths Unix paths."""

    def __init__(self, name, argv, env, windows_paths):
        self.name = name
        self.argv = argv
        self.env = env
        self.windows_paths = windows_paths

    def path(self, path):
        return field(winelib.to_windows(path).encode() if self.windows_paths else path.encode())

    def line(self, op):
        if op[0] == 'text':
            _, size, section, key, default, path = op
            return 'text %d %s %s %s %s' % (size, field(section), field(key), field(default),
                                            self.path(path))
        if op[0] == 'int':
            _, section, key, default, path = op
            return 'int %s %s %d %s' % (field(section), field(key), default, self.path(path))
        _, section, key, value, path = op
        return 'write %s %s %s %s' % (field(section), field(key), field(value), self.path(path))

    def run(self, ops):
        script = ''.join(self.line(op) + '\n' for op in ops).encode()
        # Files, not pipes: the helper processes that Wine starts inherit the
        # output and would hold a pipe open long after the program ended.
        with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out, \
                tempfile.TemporaryFile() as err:
            given.write(script)
            given.seek(0)
            done = subprocess.run(self.argv, stdin=given, stdout=out, stderr=err, env=self.env,
                                  timeout=RUN_TIMEOUT)
            out.seek(0)
            err.seek(0)
            answers = out.read().decode('ascii', 'replace').splitlines()
            if done.returncode != 0 or len(answers) != len(ops) or 'error' in answers:
                raise AssertionError('%s: exit %d, %d answers for %d operations; stderr: %s' % (
                    self.name, done.returncode, len(answers), len(ops),
                    err.read().decode(errors='replace')[-2000:]))
        return answers


def make_sides():
    for program, build in ((NATIVE_QUERY, winelib.NATIVE_DIR), (WINDOWS_QUERY, winelib.WINDOWS_DIR)):
        if not os.path.isfile(program):
            raise RuntimeError('%s is not built: cmake --build %s --target profile_query' % (
                program, build))
    native = Side('native', [NATIVE_QUERY], dict(os.environ, LC_ALL=NATIVE_LOCALE), False)
    wine_env = dict(os.environ, WINEPREFIX=wine_prefix(), WINEDEBUG='-all', LC_ALL=WINE_LOCALE)
    wine = Side('wine', ['wine', WINDOWS_QUERY], wine_env, True)
    return native, wine


# ---- What to ask -------------------------------------------------------------

def profile_text(data):
    """The bytes that the profile functions read in a file's data: the text of
    a UTF-16 file in code page 932, every other file as it is."""
    for mark, encoding in ((b'\xff\xfe', 'utf-16-le'), (b'\xfe\xff', 'utf-16-be')):
        if data.startswith(mark):
            return data[2:].decode(encoding, 'replace').encode('cp932', 'replace')
    return data


def utf16_lines(data):
    """A UTF-16 file's byte-order mark and its lines as Wine writes them back:
    blank lines left out, names and values trimmed of white space."""
    encoding = {b'\xff\xfe': 'utf-16-le', b'\xfe\xff': 'utf-16-be'}[data[:2]]
    lines = []
    for line in re.split(r'\r\n|\r|\n', data[2:].decode(encoding, 'surrogatepass')):
        text = line.strip(WHITE_SPACE.decode())
        if text.startswith('[') or '=' not in text:
            lines += [text] if text else []
        else:
            name, value = text.split('=', 1)
            lines.append(name.strip(WHITE_SPACE.decode()) + '=' +
                         value.strip(WHITE_SPACE.decode()))
    return data[:2], lines


def names_in(data):
    """The section names and key names that the lines of data seem to hold;
    only a source of names to ask for, so a rough reading does."""
    data = profile_text(data)
    if data.startswith(b'\xef\xbb\xbf'):
        data = data[3:]
    sections, keys = [], []
    for line in re.split(rb'\r\n|\r|\n', data):
        text = line.strip(WHITE_SPACE)
        if text.startswith(b'[') and b']' in text[1:]:
            name = text[1:text.rindex(b']')]
            target = sections
        elif text:
            name = text.split(b'=', 1)[0]
            target = keys
        else:
            continue
        name = name.strip(WHITE_SPACE).split(b'\0')[0]
        if name not in target:
            target.append(name)
    return sections, keys


def spellings(names, absent):
    """Each name as written, in the other letter case, with white space
    around it; then names that are not there."""
    out = []
    for name in names:
        for spelling in (name, name.swapcase(), b' ' + name + b'\t'):
            if spelling not in out:
                out.append(spelling)
    return out + [name for name in absent if name not in out]


def reads(path, data_list, extra_sections=(), extra_keys=()):
    """Text and integer reads of every spelling of every section and key name
    of the files' data, on path."""
    sections, keys = list(extra_sections), list(extra_keys)
    for data in data_list:
        found_sections, found_keys = names_in(data)
        sections += [s for s in found_sections if s not in sections]
        keys += [k for k in found_keys if k not in keys]
    ops = []
    for section in spellings(sections, [b'', b'Missing']):
        for key in spellings(keys, [b'Missing']):
            ops.append(('text', 1024, section, key, TEXT_DEFAULT, path))
            ops.append(('int', section, key, INT_DEFAULT, path))
    return ops


def first_section_keys(data):
    """The name of the file's first section and the names of its first keys,
    by a rough reading (the writes need names that are there)."""
    section, keys = None, []
    for line in re.split(rb'\r\n|\r|\n', profile_text(data)):
        text = line.strip(WHITE_SPACE)
        if text.startswith(b'[') and b']' in text[1:]:
            if section is not None:
                break
            section = text[1:text.rindex(b']')].strip(WHITE_SPACE)
        elif section is not None and b'=' in text:
            keys.append(text.split(b'=', 1)[0].strip(WHITE_SPACE))
    return section if section is not None else b'Pondel', keys


def writes_for(data, path):
    """The writes that every file gets: a replaced key, new keys (one of them
    with an empty value), the same key again in other case and spacing, a new
    section with a long, a Japanese and a quoted value, and a value made empty."""
    section, keys = first_section_keys(data)
    writes = [
        (section, keys[0] if keys else b'FormVisible', b'replaced'),
        (section, b'AddedKey', b'added value'),
        (section, b'EmptyValue', b''),
        (b' ' + section.swapcase() + b' ', b' addedkey\t', b'  replaced again  '),
        (b'Added Section', b'Key', b'in a new section'),
        (b'Added Section', b'Long', b'L' * 1500),
        (b'Added Section', b'Kanji', '表示ソ'.encode('cp932')),
        (b'Added Section', b'Quoted', b'"quoted value"'),
        (b'Pondel', b'FormVisible', b'7'),
    ]
    if len(keys) > 1:
        writes.append((section, keys[1], b''))
    return [('write', s, k, v, path) for s, k, v in writes]


# ---- Comparing ---------------------------------------------------------------

def key_of(op):
    return (op[3] if op[0] == 'text' else op[2]).strip(WHITE_SPACE)


class Differences:
    """Collects the differences of one test: the known ones by their entry,
    the others in full."""

    def __init__(self):
        self.unexplained = []
        self.known_seen = set()
        self.compared = 0
        self.known = 0

    def compare(self, fixture, ops, wine_answers, our_answers, what):
        self.compared += len(ops)
        for op, wine_answer, our_answer in zip(ops, wine_answers, our_answers):
            if wine_answer == our_answer:
                continue
            entry = (fixture, op[0], key_of(op).lower())
            known = KNOWN_DIFFERENCES.get(entry)
            if known is not None and (wine_answer, our_answer) in known[1]:
                self.known_seen.add(entry)
                self.known += 1
                continue
            self.unexplained.append('%s (%s) %r: wine %s, ours %s' % (
                fixture, what, op[:-1], wine_answer[:80], our_answer[:80]))

    def check(self, test, phase=None):
        """Fails on an unexplained difference, and on a listed difference of
        the phase that did not show."""
        sys.stderr.write('%s: %d answers compared, %d known differences (%d entries), '
                         '%d unexplained\n' % (test.id().split('.')[-1], self.compared, self.known,
                                               len(self.known_seen), len(self.unexplained)))
        if self.unexplained:
            test.fail('%d unexplained differences:\n%s' % (
                len(self.unexplained), '\n'.join(self.unexplained[:100])))
        stale = [entry for entry, (entry_phase, _, _) in KNOWN_DIFFERENCES.items()
                 if entry_phase == phase and entry not in self.known_seen]
        test.assertEqual([], stale, 'listed differences that did not show')


def fixture_names():
    return sorted(name for name in os.listdir(FIXTURES) if name.endswith('.ini'))


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


class ProfileDifferential(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.native, cls.wine = make_sides()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='pondel-profile-')
        self.addCleanup(shutil.rmtree, self.folder, True)

    def both(self, ops):
        return self.wine.run(ops), self.native.run(ops)

    def test_reads_of_the_fixtures(self):
        differences = Differences()
        ops, owners = [], []
        for name in fixture_names():
            path = os.path.join(FIXTURES, name)
            fixture_ops = reads(path, [read_bytes(path)])
            ops += fixture_ops
            owners += [name] * len(fixture_ops)
        wine_answers, our_answers = self.both(ops)
        for name in fixture_names():
            picked = [i for i, owner in enumerate(owners) if owner == name]
            differences.compare(name, [ops[i] for i in picked], [wine_answers[i] for i in picked],
                                [our_answers[i] for i in picked], 'read')
        differences.check(self, 'read')

    def test_small_buffers_and_defaults(self):
        # Cuts of double-byte text at every buffer size, and the defaults of
        # a missing key, a missing section and a missing file.
        path = os.path.join(FIXTURES, 'shift_jis.ini')
        _, keys = names_in(read_bytes(path))
        ops = [('text', size, b'Pondel', key, TEXT_DEFAULT, path)
               for key in keys for size in range(1, 12)]
        defaults = [b'', b'notepad.exe $P', b' spaced  ', b'  ', b'"quoted"', b"'single' ",
                    b'x"y"', b'D' * 1500, b'"' + b'q' * 1500 + b'"', b'\x95\x5c' * 700,
                    b'A\x95\x5c']
        missing_file = os.path.join(self.folder, 'missing.ini')
        for default in defaults:
            for size in (1024, 2, 3):
                ops += [('text', size, b'Pondel', b'Missing', default, path),
                        ('text', size, b'Missing', b'Version', default, path),
                        ('text', size, b'Pondel', b'Version', default, missing_file)]
        for default in (-1, 0, 2147483647, -2147483648):
            ops += [('int', b'Pondel', b'Missing', default, path),
                    ('int', b'Pondel', b'Version', default, missing_file)]
        differences = Differences()
        differences.compare('shift_jis.ini', ops, *self.both(ops), 'small buffers and defaults')
        differences.check(self)

    def test_long_lines_and_nul_bytes(self):
        # Lines of 100,000 bytes: a value, a key line and a section header with
        # names of 30,000 bytes. (Wine fails on requested names of 32,768
        # bytes and more: it crashes on such a key name and finds a wrong
        # section for such a section name; the unit tests take longer names.)
        path = os.path.join(self.folder, 'long_lines.ini')
        with open(path, 'wb') as f:
            f.write(b'[Pondel]\r\nLong=' + b'v' * 100000 + b'\r\n' +
                    b'k' * 30000 + b'=' + b'w' * 70000 + b'\r\nNul=a\0b\r\n' +
                    b'[' + b's' * 30000 + b']' + b'j' * 70000 + b'\r\nKey=in a long section\r\n'
                    b'\0\0\0\r\n[Default]\r\nExecProg=after the long lines')
        ops = reads(path, [read_bytes(path)])
        differences = Differences()
        differences.compare('long_lines.ini', ops, *self.both(ops), 'read')
        differences.check(self)

    def test_writes_then_reads_on_both_results(self):
        differences = Differences()
        for name in fixture_names():
            original = read_bytes(os.path.join(FIXTURES, name))
            wine_path = os.path.join(self.folder, 'wine-' + name)
            our_path = os.path.join(self.folder, 'ours-' + name)
            for path in (wine_path, our_path):
                with open(path, 'wb') as f:
                    f.write(original)
            wine_writes = writes_for(original, wine_path)
            our_writes = writes_for(original, our_path)
            self.assertEqual(self.wine.run(wine_writes), self.native.run(our_writes), name)
            if name in UTF16_FIXTURES:
                self.assertEqual(utf16_lines(read_bytes(wine_path)),
                                 utf16_lines(read_bytes(our_path)), name)
            self.compare_results(differences, name, original, wine_path, our_path,
                                 [w[1:3] for w in our_writes])
        differences.check(self, 'write')

    def test_new_file_gets_the_same_bytes(self):
        # The default contents written row by row into a missing file.
        rows = [(b'Pondel', b'Version', b'0.21'), (b'Pondel', b'Information', b'(C) Pondel'),
                (b'Pondel', b'IniEdit', b'notepad.exe "C:\\x y\\pondel.ini"'),
                (b'Pondel', b'FormVisible', b'3'), (b'Default', b'ExecProg', b'notepad.exe $P'),
                (b'Default', b'ExecState', b'-1'), (b'Default', b'ExecPath', b''),
                (b'Default', b'SingleProc', b'0'), (b'Default', b'UseDosName', b'0'),
                (b'Pattern1', b'MaskStr1', b'*.*'), (b'Pattern1', b'ExecProg', b'notepad.exe $P'),
                (b'Pattern1', b'ExecState', b'-1'), (b'Pattern1', b'ExecPath', b''),
                (b'Pattern1', b'SingleProc', b'0'), (b'Pattern1', b'UseDosName', b'0')]
        wine_path = os.path.join(self.folder, 'wine-new.ini')
        our_path = os.path.join(self.folder, 'ours-new.ini')
        nowhere = os.path.join(self.folder, 'no such folder', 'new.ini')
        wine_answers = self.wine.run([('write',) + row + (wine_path,) for row in rows] +
                                     [('write', b'Pondel', b'Version', b'0.21', nowhere)])
        our_answers = self.native.run([('write',) + row + (our_path,) for row in rows] +
                                      [('write', b'Pondel', b'Version', b'0.21', nowhere)])
        self.assertEqual(['1'] * len(rows) + ['0'], wine_answers)
        self.assertEqual(wine_answers, our_answers)
        self.assertEqual(read_bytes(wine_path), read_bytes(our_path))
        differences = Differences()
        self.compare_results(differences, 'new.ini', b'', wine_path, our_path,
                             [row[:2] for row in rows])
        differences.check(self)

    def compare_results(self, differences, name, original, wine_path, our_path, written):
        """Every read on each side's result compared, and each result read by
        the other side too."""
        data = [original, read_bytes(wine_path), read_bytes(our_path)]
        sections = [s.strip(WHITE_SPACE) for s, _ in written]
        keys = [k.strip(WHITE_SPACE) for _, k in written]
        wine_ops = reads(wine_path, data, sections, keys)
        our_ops = reads(our_path, data, sections, keys)
        own_wine = self.wine.run(wine_ops)
        own_ours = self.native.run(our_ops)
        differences.compare(name, our_ops, own_wine, own_ours, 'each on its own result')
        differences.compare(name, our_ops, self.wine.run(our_ops), own_ours,
                            'both on our result')
        differences.compare(name, wine_ops, own_wine, self.native.run(wine_ops),
                            'both on the result of Wine')


if __name__ == '__main__':
    unittest.main()
