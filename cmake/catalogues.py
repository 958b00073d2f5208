#!/usr/bin/env python3
"""The translations of the programs' texts, in two domains: "pondel", the
program's own (src/text/texts.def, po/*.po), and "pondel-check", the settings
check's (src/check/texts/check_texts.def, po/pondel-check/*.po), so that
Pondel carries none of the check's texts. Reads a domain's texts and their
English forms and its PO files, and writes

    catalogues.py tables DOMAIN TEXTS_DEF PO_DIR OUTPUT.cpp   the tables
        compiled into the domain's programs: one per PO file, its language the
        file's name (ja.po: "ja"). Pondel's Japanese as plain literals, compiled
        in the program's own code page; every other language, and every text
        of the check, as UTF-8 literals. Fails, naming the file, the line and
        the text, when a translation does not keep its English form's
        placeholders
    catalogues.py template DOMAIN TEXTS_DEF OUTPUT.pot        the template a
        translator starts a new language from
    catalogues.py check DOMAIN TEXTS_DEF PO_DIR               fails, naming
        them, when a PO file lacks a text of the domain, holds one the domain
        does not have, or has another English form for it

Each text is one PO entry: msgctxt its name, msgid its English form, msgstr
the translation (empty: the English form is used). Every text is marked
c-format, so that msgfmt -c checks each translation's placeholders (and
percent signs) against the English form's."""
import collections
import os
import re
import sys

Domain = collections.namedtuple('Domain', 'macro header table struct project japanese_code_page')

DOMAINS = {
    'pondel': Domain('PONDEL_TEXT', 'text/catalogues.h', 'kCatalogues', 'Catalogue', 'Pondel',
                     True),
    'pondel-check': Domain('PONDEL_CHECK_TEXT', 'check/texts/check_catalogues.h',
                           'kCheckCatalogues', 'CheckCatalogue', 'pondel-check', False),
}

_TEXT_ARGUMENTS = r'\(\s*(\w+)\s*,((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)'
_LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\'}


def unescape(text):
    return re.sub(r'\\(.)', lambda m: _ESCAPES[m.group(1)], text)


def escape(text):
    return (text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
            .replace('\t', '\\t').replace('\r', '\\r'))


def read_texts(domain, path):
    """[(name, english)] in the order of the domain's texts file."""
    with open(path, encoding='utf-8') as f:
        source = re.sub(r'^\s*//[^\n]*', '', f.read(), flags=re.M)
    pattern = re.compile(r'\b' + domain.macro + _TEXT_ARGUMENTS, re.S)
    return [(m.group(1), ''.join(unescape(s) for s in _LITERAL.findall(m.group(2))))
            for m in pattern.finditer(source)]


def read_po(path, lines_of=None):
    """{msgctxt: (msgid, msgstr)} of a PO file (its header entry left out);
    lines_of, when given, gets {msgctxt: the line number of its msgstr}."""
    entries, entry, key = {}, {}, None
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines() + ['']
    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line or line.startswith('#'):
            if 'msgid' in entry:
                if entry['msgid'] or 'msgctxt' in entry:
                    entries[entry.get('msgctxt', '')] = (entry['msgid'], entry.get('msgstr', ''))
                    if lines_of is not None:
                        lines_of[entry.get('msgctxt', '')] = entry.get('line', number)
                entry, key = {}, None
            continue
        match = re.match(r'(msgctxt|msgid|msgstr)\s+"(.*)"$', line)
        if match:
            key = match.group(1)
            entry[key] = unescape(match.group(2))
            if key == 'msgstr':
                entry['line'] = number
        elif line.startswith('"') and key is not None:
            entry[key] += unescape(line[1:-1])
        else:
            raise SystemExit('%s: cannot read the line %r' % (path, line))
    return entries


def po_files(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith('.po'))


def placeholders(text):
    """The arguments a text's placeholders name, in order (0 for the first),
    as the program fills them: %s takes the one after the last named, %N$s
    argument N; None when the text holds a % that is neither a placeholder
    nor %% (a percent sign)."""
    named, following, i = [], 0, 0
    while i < len(text):
        if text[i] != '%':
            i += 1
            continue
        rest = text[i + 1:i + 4]
        if rest[:1] == '%':
            i += 2
        elif rest[:1] == 's':
            named.append(following)
            following += 1
            i += 2
        elif re.match(r'[1-9]\$s', rest):
            named.append(int(rest[0]) - 1)
            following = int(rest[0])
            i += 4
        else:
            return None
    return named


def placeholder_faults(texts, folder):
    """A fault for each translation whose placeholders name other arguments
    than its English form's, or that holds a stray %: its file, line and
    text."""
    faults = []
    for path in po_files(folder):
        lines = {}
        entries = read_po(path, lines)
        for name, english in texts:
            msgid, msgstr = entries.get(name, ('', ''))
            if not msgstr or msgid != english:
                continue
            wanted, given = placeholders(english), placeholders(msgstr)
            if given is None or sorted(given) != sorted(wanted):
                faults.append('%s:%d: %s: the translation %r does not keep the placeholders '
                              'of %r' % (path, lines[name], name, msgstr, english))
    return faults


def write_tables(domain, texts, folder, output):
    lines = ['// Written by cmake/catalogues.py from the %s texts and their PO files.'
             % domain.project, '#include "%s"' % domain.header, '',
             'const %s %s[] = {' % (domain.struct, domain.table)]
    for path in po_files(folder):
        language = os.path.basename(path)[:-3]
        entries = read_po(path)
        if domain.japanese_code_page:
            in_code_page = language == 'ja'
            lines.append('    {"%s", %s, {' % (language, 'kProgramText' if in_code_page
                                               else 'kTranslatedText'))
        else:
            in_code_page = False
            lines.append('    {"%s", {' % language)
        prefix = '' if in_code_page else 'u8'

        for name, english in texts:
            msgid, msgstr = entries.get(name, ('', ''))
            if msgid == english and msgstr:
                lines.append('        %s"%s",' % (prefix, escape(msgstr)))
            else:
                lines.append('        nullptr,  // %s: not translated' % name)
        lines.append('    }},')
    lines += ['};', '', 'const int %sCount = sizeof(%s) / sizeof(%s[0]);'
              % (domain.table[:-1], domain.table, domain.table), '']
    text = '\n'.join(lines)
    if not os.path.exists(output) or open(output, encoding='utf-8').read() != text:
        with open(output, 'w', encoding='utf-8') as f:
            f.write(text)


def template(domain, texts):
    out = ['# The texts of %s, for a translation: copy this file to LANGUAGE.po'
           % domain.project,
           '# (de.po, fr.po: the language code of the users it is for), and give each',
           '# text its translation in msgstr. Keep each placeholder %s (or %1$s, %2$s',
           '# to put them in another order) and write %% for a percent sign.',
           'msgid ""', 'msgstr ""', '"Project-Id-Version: %s\\n"' % domain.project,
           '"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"', '"Last-Translator: NAME <EMAIL>\\n"',
           '"Language-Team: LANGUAGE\\n"', '"Language: \\n"', '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"', '']
    for name, english in texts:
        out.append('#, c-format')
        out.append('msgctxt "%s"' % name)
        out.append('msgid "%s"' % escape(english))
        out.append('msgstr ""')
        out.append('')
    return '\n'.join(out)


def check(texts, folder):
    faults = []
    names = dict(texts)
    for path in po_files(folder):
        entries = read_po(path)
        for name, english in texts:
            if name not in entries:
                faults.append('%s: no translation of %s' % (path, name))
            elif entries[name][0] != english:
                faults.append('%s: %s has another English form' % (path, name))
        faults += ['%s: %s is no text of the program' % (path, n) for n in entries
                   if n not in names]
    return faults


def main(argv):
    command = argv[1] if len(argv) > 1 else ''
    domain = DOMAINS.get(argv[2]) if len(argv) > 2 else None
    if domain is None:
        print(__doc__, file=sys.stderr)
        return 2
    if command == 'tables' and len(argv) == 6:
        texts = read_texts(domain, argv[3])
        faults = placeholder_faults(texts, argv[4])
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            return 1
        write_tables(domain, texts, argv[4], argv[5])
    elif command == 'template' and len(argv) == 5:
        with open(argv[4], 'w', encoding='utf-8') as f:
            f.write(template(domain, read_texts(domain, argv[3])))
    elif command == 'check' and len(argv) == 5:
        faults = check(read_texts(domain, argv[3]), argv[4])
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1 if faults else 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
