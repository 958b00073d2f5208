"""The native profile engine against the Win32 profile functions under Wine on
generated files: random sections and keys, spacing, comments, line ends,
duplicates, quotes, long lines and Shift_JIS text, from a fixed seed. Every
name a file holds is read as written, in other letter case with white space
around it, and next to a missing one, as text and as integer; every answer is
compared byte for byte. The constructs where Wine is known to answer otherwise
than the settings hold (see KNOWN_DIFFERENCES of test_profile_differential)
are not generated: hexadecimal-looking integers, quoted values that fill the
buffer exactly, text that is no Shift_JIS."""
import os
import random
import shutil
import sys
import tempfile
import unittest

from test_profile_differential import INT_DEFAULT, TEXT_DEFAULT, make_sides

FILES = 2000
SEED = 20261220
KANJI = [c.encode('cp932') for c in '表示ソ能十日本語設定ファイル']
LINE_ENDS = [b'\r\n', b'\n', b'\r']
SPACES = [b'', b' ', b'  ', b'\t', b' \t ']


def name(rng):
    """A section or key name: letters and digits, sometimes Shift_JIS."""
    letters = bytes(rng.choice(b'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.')
                    for _ in range(rng.randint(1, 12)))
    if rng.random() < 0.15:
        letters += rng.choice(KANJI)
    return letters


def value(rng):
    text = any_value(rng)
    # "0x", "0b" and "0o" are read as base prefixes by Wine's integer read only.
    unsigned = text.lstrip(b' \t').lstrip(b'+-')
    if unsigned[:1] == b'0' and unsigned[1:2].lower() in (b'x', b'b', b'o'):
        text = b'v' + text
    return text


def any_value(rng):
    kind = rng.random()
    if kind < 0.2:
        return b''
    if kind < 0.35:  # an integer: sign, digits, maybe junk that is no base prefix
        text = rng.choice([b'', b'-', b'+']) + str(rng.randint(0, 5000000000)).encode()
        return text + rng.choice([b'', b'', b'z', b' 12', b';x'])
    if kind < 0.45:  # quotes, matching or not
        inner = name(rng)
        return rng.choice([b'"%s"', b"'%s'", b'"%s', b'%s"', b'"%s\''])  % inner
    if kind < 0.5:  # longer than a read keeps
        return bytes(rng.choice(b'abcxyz ') for _ in range(rng.randint(1030, 1500))).strip() + b'e'
    words = [name(rng) for _ in range(rng.randint(1, 4))]
    return rng.choice([b' ', b'  ', b'\t']).join(words)


def generate(rng):
    """One file's bytes and the (section, key) names it holds."""
    end = rng.choice(LINE_ENDS)
    lines, names, sections = [], [], []
    if rng.random() < 0.2:  # keys before the first section
        lines.append(name(rng) + b'=' + value(rng))
    for _ in range(rng.randint(1, 5)):
        if sections and rng.random() < 0.2:
            section = rng.choice(sections).swapcase()  # a duplicate section
        else:
            section = name(rng)
            sections.append(section)
        lines.append(rng.choice(SPACES) + b'[' + rng.choice(SPACES) + section +
                     rng.choice(SPACES) + b']' + rng.choice([b'', b' ; after']))
        keys = []
        for _ in range(rng.randint(0, 6)):
            kind = rng.random()
            if kind < 0.1:
                lines.append(rng.choice([b';', b'#']) + name(rng) + b'=' + value(rng))
            elif kind < 0.15:
                lines.append(b'')
            elif kind < 0.2:
                key = name(rng)
                lines.append(key)  # a key without '='
                keys.append(key)
            else:
                key = rng.choice(keys).swapcase() if keys and rng.random() < 0.2 else name(rng)
                keys.append(key)
                lines.append(rng.choice(SPACES) + key + rng.choice(SPACES) + b'=' +
                             rng.choice(SPACES) + value(rng) + rng.choice(SPACES))
        names += [(section, key) for key in keys] + [(section, b'Missing')]
    data = end.join(lines) + (end if rng.random() < 0.8 else b'')
    if rng.random() < 0.1:  # mixed line ends
        data = data.replace(end, rng.choice(LINE_ENDS), 1)
    return data, names


def reads(path, names, rng):
    ops = []
    for section, key in names:
        for s, k in ((section, key),
                     (rng.choice(SPACES) + section.swapcase() + rng.choice(SPACES),
                      rng.choice(SPACES) + key.swapcase() + rng.choice(SPACES))):
            ops.append(('text', 1024, s, k, TEXT_DEFAULT, path))
            ops.append(('int', s, k, INT_DEFAULT, path))
    return ops


class GeneratedFiles(unittest.TestCase):
    def test_every_read_gives_the_same_answer(self):
        native, wine = make_sides()
        folder = tempfile.mkdtemp(prefix='pondel-generated-')
        self.addCleanup(shutil.rmtree, folder, True)
        rng = random.Random(SEED)
        ops, owners = [], []
        for number in range(FILES):
            data, names = generate(rng)
            path = os.path.join(folder, 'g%04d.ini' % number)
            with open(path, 'wb') as f:
                f.write(data)
            file_ops = reads(path, names, rng)
            ops += file_ops
            owners += [path] * len(file_ops)
        wine_answers, our_answers = wine.run(ops), native.run(ops)
        differences = [(owners[i], ops[i][:-1], wine_answers[i][:60], our_answers[i][:60])
                       for i in range(len(ops)) if wine_answers[i] != our_answers[i]]
        sys.stderr.write('%d files, %d answers compared, %d differences\n'
                         % (FILES, len(ops), len(differences)))
        for path, op, wine_answer, our_answer in differences[:20]:
            with open(path, 'rb') as f:
                sys.stderr.write('%s %r: wine %s, ours %s\n%r\n' % (path, op, wine_answer,
                                                                   our_answer, f.read()[:400]))
        self.assertEqual([], differences[:20])


if __name__ == '__main__':
    unittest.main()
