"""Every text of the setup program's and the uninstaller's pages fits its
control, in English and in Japanese, under Wine in a fresh prefix: with the
font Wine finds for Japanese there (IPA Gothic, whose Latin letters are as
wide as a half of its kana) and with Windows' Japanese UI fonts replaced by
IPA P Gothic, as scripts/with-display.sh sets them. setup_pages.exe walks
through the pages, taking the default button on each, and measures each
control's text in the control's own font as the control draws it: a push
button's text on one line with a margin, a check box's and a radio button's
beside their box, a static text broken into lines at the control's width
(the line that tells what the install does, a path while it works, once it
is done). The pictures of the pages are saved for a look (build/native/screenshots)."""
import json
import os
import subprocess
import tempfile

import releaselib
import winelib
from setuplib import UNINSTALL_KEY, SetupTest, set_up_module, tear_down_module

# The setup program is a 32-bit program, and so is the hook that measures in it.
SETUP_PAGES_EXE = winelib.windows_program('tools/setup_pages.exe', 'win32')
SCREENSHOTS = os.path.join(winelib.NATIVE_DIR, 'screenshots')

# Styles of the controls (winuser.h).
BS_TYPEMASK, BS_DEFPUSHBUTTON, BS_GROUPBOX, BS_MULTILINE = 0xF, 0x1, 0x7, 0x2000
SS_TYPEMASK, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP, SS_ELLIPSISMASK = 0x1F, 0x2, 0xB, 0xC, 0xC000
# The room a push button's text needs beside it, on each side: its edge and
# the focus rectangle inside it.
BUTTON_MARGIN = 4
# The line above the progress bar, which tells what the install does (a
# file's path, say) while it works; checked once the work is done.
STATUS_LINE = 1006
# The fonts a Japanese Windows draws the pages with, and IPA P Gothic in
# their place (as scripts/with-display.sh sets them).
FONT_REPLACEMENTS = {'MS UI Gothic': 'IPAPGothic', 'MS PGothic': 'IPAPGothic',
                     'ＭＳ Ｐゴシック': 'IPAPGothic', 'MS Shell Dlg': 'IPAPGothic',
                     'Tahoma': 'IPAPGothic', 'MS Gothic': 'IPAGothic', 'ＭＳ ゴシック': 'IPAGothic'}


def setUpModule():
    set_up_module()
    winelib.require_wine(SETUP_PAGES_EXE)


def tearDownModule():
    tear_down_module()


def misfit(control):
    """Why the control's text does not fit it, or None when it fits (or the
    control draws no text of its own: pictures, lines, edit fields and lists,
    which scroll, and texts that end in "..." where they are cut)."""
    text = bytes.fromhex(control['text']).decode('utf-8')
    kind = bytes.fromhex(control['class']).decode('utf-8')
    style, width, height = control['style'], control['place'][2], control['place'][3]
    if not text.strip() or kind not in ('Button', 'Static'):
        return None
    if control['line'] is None:
        return '%r: the text was not measured' % text
    line, wrapped, box = control['line'], control['wrapped'], control['box']
    if kind == 'Button':
        if style & BS_TYPEMASK <= BS_DEFPUSHBUTTON:
            need = (line[0] + 2 * BUTTON_MARGIN, line[1])
        elif style & BS_TYPEMASK == BS_GROUPBOX:
            return None
        elif style & BS_MULTILINE:
            need = (wrapped[0] + box, wrapped[1])
        else:
            need = (line[0] + box, line[1])
    else:
        if style & SS_ELLIPSISMASK:
            return None
        if style & SS_TYPEMASK <= SS_RIGHT:
            need = tuple(wrapped)
        elif style & SS_TYPEMASK in (SS_SIMPLE, SS_LEFTNOWORDWRAP):
            need = tuple(line)
        else:
            return None
    if need[0] <= width and need[1] <= height:
        return None
    return '%r needs %dx%d, has %dx%d' % (text, need[0], need[1], width, height)


class PagesTest(SetupTest):
    """The pages in one language and with one set of fonts."""
    locale = None
    replacements = None
    name = None

    def walk(self, command_line, what):
        """Walks the pages of command_line; [(page index, picture, [misfit])]
        of each page it saw, and the pictures saved as PNG files."""
        shots = tempfile.mkdtemp(prefix='shots-', dir=self.prefix.root)
        log = os.path.join(shots, 'pages.log')
        env = dict(os.environ, LC_ALL=self.locale, PONDEL_SETUP_COMMAND=command_line,
                   **self.prefix.env)
        done = subprocess.run(['wine', SETUP_PAGES_EXE, '--log', winelib.to_windows(log),
                               '--shots', winelib.to_windows(shots), '--timeout', '120',
                               '--command-from-env', 'PONDEL_SETUP_COMMAND'],
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=200)
        with open(log, encoding='ascii') as f:
            records = [json.loads(line) for line in f]
        self.assertEqual((0, 'exit', 0), (done.returncode, records[-1]['how'],
                                          records[-1]['exit_code']), records[-1])
        pages = []
        os.makedirs(SCREENSHOTS, exist_ok=True)
        for record in records:
            if record['event'] != 'page':
                continue
            picture = None
            shot = bytes.fromhex(record['shot']).decode('utf-8')
            if shot:
                picture = os.path.join(SCREENSHOTS, 'setup-%s-%s-%d.png' % (
                    self.name, what, record['index']))
                subprocess.run(['convert', winelib.to_unix(shot), picture], check=True,
                               timeout=60)
            controls = [c for c in record['controls'] if record['done'] or c['id'] != STATUS_LINE]
            pages.append((record['index'], picture, [m for m in map(misfit, controls) if m]))
        return pages

    def test_every_text_fits_its_control(self):
        for face, replacement in (self.replacements or {}).items():
            self.write_key(r'HKCU\Software\Wine\Fonts\Replacements', {face: replacement})
        setup = self.walk('"%s"' % winelib.to_windows(releaselib.windows_setup()), 'setup')
        # The welcome page, the choice of the program, the install, the end.
        self.assertGreaterEqual(len(setup), 4)
        self.assert_fits('setup', setup)
        entry = self.prefix.registry(UNINSTALL_KEY)['']
        uninstall = self.walk(entry['UninstallString'], 'uninstall')
        # The confirmation, the removal.
        self.assertGreaterEqual(len(uninstall), 2)
        self.assert_fits('uninstall', uninstall)

    def assert_fits(self, what, pages):
        self.assertEqual([], [('%s page %d (%s)' % (what, index, picture), misfits)
                              for index, picture, misfits in pages if misfits])


class English(PagesTest):
    locale, name = 'C.UTF-8', 'en'


class Japanese(PagesTest):
    locale, name = 'ja_JP.UTF-8', 'ja'


class JapaneseProportional(PagesTest):
    locale, name, replacements = 'ja_JP.UTF-8', 'ja-proportional', FONT_REPLACEMENTS


del PagesTest

if __name__ == '__main__':
    import unittest
    unittest.main()
