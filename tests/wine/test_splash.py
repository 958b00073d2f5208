"""The main form under Wine and Xvfb: its class, styles, size, place, font,
icon and parts read back from outside, a screenshot of the splash, the timer
that ends the program (FormVisible), and a window system that is loaded only
when the window is needed."""
import os
import re
import subprocess
import tempfile
import threading
import time
import unittest

import winelib

PROBE = winelib.to_windows(winelib.PROBE_EXE)
SCREENSHOTS = os.path.join(winelib.NATIVE_DIR, 'screenshots')

WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX = 0x00C00000, 0x00080000, 0x00020000
WS_MAXIMIZEBOX, WS_THICKFRAME, WS_EX_TOPMOST = 0x00010000, 0x00040000, 0x00000008
SW_SHOWMAXIMIZED = 3
SHIFTJIS_CHARSET = 128


def setUpModule():
    winelib.require_wine(winelib.PONDEL_EXE)


class SplashTest(unittest.TestCase):
    def setUp(self):
        self.dir = winelib.temp_dir(self)
        self.log = os.path.join(self.dir, 'probe.log')

    def pondel(self, form_visible, name='pondel.exe'):
        exe = winelib.copy_pondel(self.dir, name)
        line = '' if form_visible is None else 'FormVisible=%s\n' % form_visible
        with open(os.path.join(self.dir, 'pondel.ini'.replace('pondel', name[:-4])), 'w') as f:
            f.write('[Pattern1]\nMaskStr1=*.none\n[Pondel]\n%sIniEdit=%s x\n[Default]\nExecProg=%s $P\n'
                    % (line, PROBE, PROBE))
        return exe

    def run_pondel(self, exe, **options):
        options.setdefault('timeout', 30)
        run = winelib.run_pondel([winelib.to_windows(os.path.join(self.dir, 'a.txt'))], exe=exe,
                                 env=winelib.probe_environment(self.log), **options)
        self.assertIn(run.how, ('exit',), run.records)
        return run


class Form(SplashTest):
    def test_form_layout_as_read_back(self):
        run = self.run_pondel(self.pondel(3), inspect=True)
        w = run.window
        self.assertIsNotNone(w, run.records)
        self.assertEqual(b'TForm1', w['class'])
        self.assertEqual(b'Pondel', w['caption'])
        self.assertEqual([0, 0, 279, 97], w['client'])
        style = w['style']
        for flag in (WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX):
            self.assertTrue(style & flag, hex(style))
        for flag in (WS_MAXIMIZEBOX, WS_THICKFRAME):
            self.assertFalse(style & flag, hex(style))
        self.assertTrue(w['ex_style'] & WS_EX_TOPMOST)
        left, top, width, height = w['frame']
        screen_width, screen_height = w['screen']
        self.assertLessEqual(abs(left - (screen_width - width) // 2), 1)
        self.assertLessEqual(abs(top - (screen_height - height) // 2), 1)
        self.assertTrue(w['has_icon'])
        self.assertEqual({'face': 'ＭＳ Ｐゴシック', 'height': -12, 'charset': SHIFTJIS_CHARSET},
                         w['font'])
        parts = {c['class']: c for c in w['children']}
        self.assertEqual([b'TImage', b'TLabel', b'TPanel'], sorted(parts))
        self.assertEqual([16, 24, 32, 32], parts[b'TImage']['place'])
        self.assertEqual([64, 24, 193, 33], parts[b'TPanel']['place'])
        self.assertEqual(b'Pondel Version 0.20', parts[b'TPanel']['text'])
        self.assertEqual([72, 64, 176, 12], parts[b'TLabel']['place'])
        self.assertIn(b'Pondel developers', parts[b'TLabel']['text'])
        # Each part's text, measured in the form's font inside the program,
        # fits the part's width: no letter is cut off.
        for name in (b'TPanel', b'TLabel'):
            width = parts[name]['text_extent'][0]
            self.assertLessEqual(width, parts[name]['place'][2], (name, parts[name]['text']))

    def test_started_maximised_the_splash_is_maximised(self):
        for show, zoomed in ((SW_SHOWMAXIMIZED, True), (None, False)):
            with self.subTest(show=show):
                run = self.run_pondel(self.pondel(None), inspect=True, show=show, close_after=1)
                self.assertEqual(2, len(run.windows), run.records)
                self.assertEqual(zoomed, run.windows[-1]['zoomed'])


class Screenshot(SplashTest):
    def test_screenshot_shows_the_icon_the_name_and_the_notice(self):
        exe = self.pondel(3, name='splashshot.exe')
        result = {}
        thread = threading.Thread(target=lambda: result.update(run=self.run_pondel(exe, inspect=True)))
        thread.start()
        try:
            picture = self.capture('splashshot.exe')
        finally:
            thread.join()
        w = result['run'].window
        frame_width, frame_height = w['frame'][2], w['frame'][3]
        width, height, pixels = picture
        self.assertEqual((frame_width, frame_height), (width, height))
        region = client_region(picture, frame_width, frame_height)

        def green(points):
            return [p for p in points if p[1] > p[0] + 40 and p[1] > p[2] + 40]
        self.assertGreater(len(green(region(16, 24, 32, 32))), 20, 'no green arrow of the icon in Image1')
        caption = frame_height - 97 - (frame_width - 279) // 2
        title_bar = [pixels[y * width + x] for y in range(caption) for x in range(min(width, 40))]
        self.assertGreater(len(green(title_bar)), 4, 'no icon in the title bar')
        dark_panel = [p for p in region(66, 26, 189, 29) if max(p) < 90]
        self.assertGreater(len(dark_panel), 40, 'no caption text in Panel1')
        dark_label = [p for p in region(72, 64, 176, 12) if max(p) < 90]
        self.assertGreater(len(dark_label), 40, 'no notice text in Label1')

    def capture(self, program):
        """The splash window's pixels once it is painted, saved as a PNG."""
        os.makedirs(SCREENSHOTS, exist_ok=True)
        target = os.path.join(SCREENSHOTS, 'splash-%s.png' % winelib.WINDOWS_BUILD)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
            ids = [line.split()[0] for line in tree.splitlines()
                   if '"Pondel": ("%s"' % program in line]
            # A window just made may not be viewable yet: import then fails,
            # and the next look tries again.
            if ids and subprocess.run(['import', '-window', ids[0], target], capture_output=True,
                                      timeout=20).returncode == 0:
                picture = read_png(target)
                # Painted, parts too: a part not painted yet shows black or
                # the bare button face, a painted one its text on that face.
                if picture:
                    region = client_region(picture, picture[0], picture[1])
                    if (all(min(p) > 200 for p in region(68, 27, 4, 3) + region(250, 66, 4, 3)) and
                            any(max(p) < 90 for p in region(66, 26, 189, 29)) and
                            any(max(p) < 90 for p in region(72, 64, 176, 12))):
                        return picture
            time.sleep(0.05)
        self.fail('the splash window never appeared painted')


def client_region(picture, frame_width, frame_height):
    """A function giving the pixels of a rectangle of the form's client area
    in a picture of the whole window (Wine draws the frame itself)."""
    width, _, pixels = picture
    border = (frame_width - 279) // 2
    caption = frame_height - 97 - border

    def region(x, y, w, h):
        return [pixels[(caption + yy) * width + border + xx]
                for yy in range(y, y + h) for xx in range(x, x + w)]
    return region


def read_png(path):
    """(width, height, [(r, g, b)...]) of an image, through ImageMagick."""
    done = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, timeout=20)
    if done.returncode != 0:
        return None
    data = done.stdout
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    raw = fields[4]
    return width, height, [tuple(raw[i:i + 3]) for i in range(0, width * height * 3, 3)]


class Timer(SplashTest):
    def test_form_visible_decides_when_the_program_ends(self):
        run = self.run_pondel(self.pondel(0), inspect=True)
        self.assertIsNone(run.window)
        self.assertGreaterEqual(run.ms, 900)
        self.assertLess(run.ms, 2500)

        run = self.run_pondel(self.pondel(3), inspect=True)
        self.assertIsNotNone(run.window)
        self.assertGreaterEqual(run.ms, 2500)
        self.assertLess(run.ms, 4500)

    def test_missing_form_visible_stays_until_closed(self):
        run = self.run_pondel(self.pondel(None), inspect=True, close_after=2)
        self.assertIsNotNone(run.window)
        self.assertIsNotNone(run.close_ms)
        self.assertGreaterEqual(run.ms, run.window['ms'] + 2000)
        self.assertLess(run.ms - run.close_ms, 1000)

    def test_wrapping_form_visible_stops_the_timer(self):
        run = self.run_pondel(self.pondel(536870912), inspect=True, close_after=2)
        self.assertIsNotNone(run.close_ms)
        self.assertGreaterEqual(run.ms, run.window['ms'] + 2000)

    def test_program_waits_for_a_dialog_held_past_the_interval(self):
        exe = winelib.copy_pondel(self.dir)
        run = winelib.run_pondel([], exe=exe, answers=['no'], hold=2.5, timeout=30)
        self.assertEqual('exit', run.how, run.records)
        (question,) = run.dialogs
        self.assertGreaterEqual(run.ms, question.ms + 2500)
        # The window made for the question owns it, and stays hidden.
        self.assertEqual((b'TForm1', True), (question.owner_class, question.owner_same_process))


# A line of Wine's trace with +pid: "PID:TID:trace:loaddll:... Loaded L"PATH" at ...".
LOADED = re.compile(r'^([0-9a-f]+):[0-9a-f]+:trace:loaddll:\S+ Loaded L"([^"]+)"')


class WindowSystem(SplashTest):
    def loaded_by_pondel(self, exe):
        """The DLLs (lower-case file names) that the pondel.exe process itself
        loaded in one run straight under Wine, from Wine's +loaddll trace;
        the programs it starts load theirs in processes of their own."""
        with tempfile.TemporaryFile() as trace:
            # Wine's helper processes inherit the output: a file, not a pipe.
            env = dict(os.environ, LC_ALL=winelib.LOCALE, WINEDEBUG='+pid,+loaddll',
                       **winelib.probe_environment(self.log))
            subprocess.run(['wine', exe, winelib.to_windows(os.path.join(self.dir, 'a.txt'))],
                           env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=trace, timeout=winelib.DEFAULT_TIMEOUT, check=True)
            trace.seek(0)
            loads = [m.groups() for m in map(LOADED.match, trace.read().decode(errors='replace')
                                             .splitlines()) if m]
        pondel = [pid for pid, path in loads if path.lower().endswith('\\' + os.path.basename(exe))]
        self.assertEqual(1, len(pondel), loads)
        return {path.replace('\\\\', '\\').rsplit('\\', 1)[-1].lower()
                for pid, path in loads if pid == pondel[0]}

    def test_the_window_system_is_loaded_only_for_the_window(self):
        for form_visible, window in ((0, False), (1, True)):
            with self.subTest(form_visible=form_visible):
                if os.path.exists(self.log):
                    os.unlink(self.log)
                loaded = self.loaded_by_pondel(self.pondel(form_visible))
                self.assertIn('kernel32.dll', loaded)
                for dll in ('user32.dll', 'gdi32.dll'):
                    self.assertEqual(window, dll in loaded, sorted(loaded))
                # Either way the file was started (the probe may still be
                # writing when pondel.exe has ended).
                deadline = time.monotonic() + 20
                while not winelib.read_probe_log(self.log) and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertEqual(1, len(winelib.read_probe_log(self.log)))


if __name__ == '__main__':
    unittest.main()
