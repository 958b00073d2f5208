"""Send to Pondel from the file managers. The files that the packages install
for Thunar's Send To menu and for GNOME Files (Nautilus, through
nautilus-python) go into a private data folder, first on XDG_DATA_DIRS, with
pondel in a private bin folder first on PATH. On a private X display and
session bus (whose accessibility bus reads the windows, as a screen reader
does), each real file manager opens a folder holding a text file whose name
has a space, a text file with a Japanese name, one whose name is no UTF-8,
a JPEG and a folder; the test
selects everything, opens the context menu and activates the item found by
its accessible name. The settings send *.txt to one probe, *.jpg to another
and the rest to a third, each list in one command: each probe gets exactly
its files, whole, so Pondel got the whole selection in one call. The Nemo
action and the Dolphin service menu, whose file managers are not installed
here, are read against their formats."""
import os
import shutil
import subprocess
import time
import unittest

from posixlib import PONDEL, PROBE, SOURCE_DIR, SYSTEM_PYTHON, TempDirTest
from private_desktop import ASAN_OPTIONS, PrivateDesktop

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, "menu_driver.py")
PHOTO = os.path.join(HERE, "fixtures", "photo.jpg")
FILE_MANAGERS = os.path.join(SOURCE_DIR, "packaging", "posix", "file-managers")
TIMEOUT = 60
LABEL = {"ja_JP.UTF-8": "Pondel に送る", "C.UTF-8": "Send to Pondel"}
NAMES = ["a note.txt", "日本語.txt", "photo.jpg", "sub folder"]
# A name that is no UTF-8 (Latin-1, as old archives hold them) passes as the
# bytes it is.
LATIN1 = os.fsdecode(b"caf\xe9.txt")
# Where the packages install each file, below PREFIX/share.
INSTALLED = {
    "thunar-sendto.desktop": "Thunar/sendto/pondel.desktop",
    "nautilus_send_to_pondel.py": "nautilus-python/extensions/nautilus_send_to_pondel.py",
    "nemo.nemo_action": "nemo/actions/pondel.nemo_action",
    "dolphin-servicemenu.desktop": "kio/servicemenus/pondel.desktop",
}


def setUpModule():
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon", "thunar", "nautilus")
               if shutil.which(tool) is None]
    if missing or not os.path.exists(SYSTEM_PYTHON):
        raise RuntimeError("the file manager tests need %s: bash scripts/setup.sh native"
                           % ", ".join(missing or [SYSTEM_PYTHON]))


def read_entry(path):
    """A desktop entry's groups, each a dict of its keys (the translated
    ones as NAME[LOCALE]), in the format's own rules: comments and blank
    lines skipped, a key's first line counting."""
    groups, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                group = groups.setdefault(line[1:-1], {})
                continue
            key, separator, value = line.partition("=")
            if group is None or not separator:
                raise AssertionError("%s: no key of a group: %r" % (path, line))
            group.setdefault(key.strip(), value.strip())
    return groups


class SendTo(TempDirTest):
    def setUp(self):
        super().setUp()
        self.prefix = self.path("prefix")
        self.install(os.path.join(self.prefix, "share"))
        # Pondel as the packages install it: a program of its own (a copy,
        # so that no pondel.ini beside the build's program is read).
        os.makedirs(os.path.join(self.prefix, "bin"))
        shutil.copy(PONDEL, os.path.join(self.prefix, "bin", "pondel"))
        self.probes = {}
        for kind in ("text", "picture", "other"):
            self.probes[kind] = self.path("%s-probe" % kind)
            shutil.copy(PROBE, self.probes[kind])
        self.config = os.path.join(self.home, ".config")
        os.makedirs(os.path.join(self.config, "pondel"))
        with open(os.path.join(self.config, "pondel", "pondel.ini"), "w") as f:
            f.write("[Pondel]\nFormVisible=0\nIniEdit=notepad.exe settings.ini\n"
                    "[Pattern1]\nMaskStr1=*.txt\nExecProg=%s $P\nSingleProc=1\n"
                    "[Pattern2]\nMaskStr1=*.jpg\nExecProg=%s $P\nSingleProc=1\n"
                    "[Default]\nExecProg=%s $P\nSingleProc=1\n"
                    % (self.probes["text"], self.probes["picture"], self.probes["other"]))
        # Thunar shows its detailed list, whose rows the accessibility
        # interface names by the files.
        xfconf = os.path.join(self.config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(xfconf)
        with open(os.path.join(xfconf, "thunar.xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<channel name="thunar" version="1.0">\n'
                    '  <property name="last-view" type="string" value="ThunarDetailsView"/>\n'
                    '</channel>\n')
        self.folder = self.path("files")
        os.mkdir(self.folder)
        for name in NAMES[:2] + [LATIN1]:
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("text\n")
        shutil.copy(PHOTO, os.path.join(self.folder, NAMES[2]))
        os.mkdir(os.path.join(self.folder, NAMES[3]))

    @staticmethod
    def install(share):
        for source, target in INSTALLED.items():
            os.makedirs(os.path.dirname(os.path.join(share, target)), exist_ok=True)
            shutil.copy(os.path.join(FILE_MANAGERS, source), os.path.join(share, target))

    def environment(self, locale):
        env = {"PATH": os.path.join(self.prefix, "bin") + ":/usr/bin:/bin", "HOME": self.home,
               "XDG_CONFIG_HOME": self.config, "XDG_CONFIG_DIRS": "/etc/xdg",
               "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
               "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
               "XDG_DATA_DIRS": os.path.join(self.prefix, "share") + ":/usr/local/share:/usr/share",
               "GSETTINGS_BACKEND": "memory", "LC_ALL": locale, "PONDEL_PROBE_LOG": self.log,
               "ASAN_OPTIONS": ASAN_OPTIONS}
        session = PrivateDesktop(env, screen="1280x1024x24")
        self.addCleanup(session.close)
        session.apply(env)
        return env

    def run_tool(self, env, *args):
        done = subprocess.run(list(args), env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=TIMEOUT + 30)
        self.assertEqual(0, done.returncode, "%s: %s" % (" ".join(args), done.stderr))
        return done.stdout

    def send_all(self, command, app, locale):
        """Starts the file manager on the folder, selects everything, opens
        the context menu on the selection and activates Pondel's item;
        returns the probes' records once all three have started."""
        env = self.environment(locale)
        output = open(self.path("file-manager.log"), "w")
        self.addCleanup(output.close)
        manager = subprocess.Popen(command + [self.folder], env=env, stdin=subprocess.DEVNULL,
                                   stdout=output, stderr=subprocess.STDOUT)

        def stop():
            if manager.poll() is None:
                manager.terminate()
                manager.wait(timeout=TIMEOUT)
        self.addCleanup(stop)

        def driver(*args):
            return self.run_tool(env, SYSTEM_PYTHON, DRIVER, args[0], app, str(TIMEOUT), *args[1:])
        x, y = driver("cell", NAMES[0]).split()
        self.run_tool(env, "xdotool", "mousemove", x, y, "click", "1")
        self.run_tool(env, "xdotool", "key", "ctrl+a")
        driver("selected", *NAMES)
        self.run_tool(env, "xdotool", "mousemove", x, y, "click", "3")
        driver("activate", LABEL[locale])
        deadline = time.monotonic() + TIMEOUT
        while self.started_count() < 3:
            if time.monotonic() > deadline:
                self.fail("not every probe started: %s" % self.files_by_probe(self.starts()))
            self.assertIsNone(manager.poll(), "the file manager ended")
            time.sleep(0.05)
        return self.starts()

    @staticmethod
    def files_by_probe(records):
        """(probe, its files in order) for each start; a folder's path as
        Pondel passes it, with a separator at its end, is read as the
        folder."""
        return sorted((os.fsdecode(r["module"]), sorted(os.path.normpath(os.fsdecode(a))
                                                        for a in r["argv"][1:])) for r in records)

    def assert_each_probe_got_its_files(self, records):
        path = lambda name: os.path.join(self.folder, name)
        texts = sorted(path(name) for name in (NAMES[0], NAMES[1], LATIN1))
        self.assertEqual(sorted([(self.probes["text"], texts),
                                 (self.probes["picture"], [path(NAMES[2])]),
                                 (self.probes["other"], [path(NAMES[3])])]),
                         self.files_by_probe(records))

    def test_thunar_sends_the_selection_to_pondel_in_one_call(self):
        records = self.send_all(["thunar"], "thunar", "ja_JP.UTF-8")
        self.assert_each_probe_got_its_files(records)

    def test_nautilus_sends_the_selection_to_pondel_in_one_call(self):
        records = self.send_all(["nautilus", "--new-window"], "org.gnome.Nautilus", "ja_JP.UTF-8")
        self.assert_each_probe_got_its_files(records)

    def test_nautilus_item_speaks_english_and_is_there_once(self):
        # Installed twice, from the package and from the tarball into
        # ~/.local/share: the menu still has one item (the driver fails on
        # a second).
        self.install(os.path.join(self.home, ".local", "share"))
        records = self.send_all(["nautilus", "--new-window"], "org.gnome.Nautilus", "C.UTF-8")
        self.assert_each_probe_got_its_files(records)


class Formats(unittest.TestCase):
    """What each file manager reads from its file: the item's name in
    English and Japanese, Pondel's icon, and Pondel started once with the
    whole selection (a lone %F), for every selection of files and folders."""

    def entry(self, name):
        return read_entry(os.path.join(FILE_MANAGERS, name))

    def assert_names_icon_and_command(self, group, icon_key="Icon"):
        self.assertEqual("Send to Pondel", group["Name"])
        self.assertEqual("Pondel に送る", group["Name[ja]"])
        self.assertEqual("pondel", group[icon_key])
        self.assertEqual(["pondel", "%F"], group["Exec"].split(" "))

    def test_thunar_send_to_entry_validates(self):
        path = os.path.join(FILE_MANAGERS, "thunar-sendto.desktop")
        done = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        self.assertEqual((0, ""), (done.returncode, done.stdout + done.stderr))
        group = self.entry("thunar-sendto.desktop")["Desktop Entry"]
        self.assert_names_icon_and_command(group)
        # No MimeType: Thunar offers it for every file and folder.
        self.assertNotIn("MimeType", group)

    def test_nemo_action_is_shown_for_every_selection(self):
        groups = self.entry("nemo.nemo_action")
        self.assertEqual(["Nemo Action"], list(groups))
        action = groups["Nemo Action"]
        self.assert_names_icon_and_command(action, "Icon-Name")
        self.assertEqual("notnone", action["Selection"])
        self.assertEqual("any;", action["Extensions"])
        self.assertEqual("pondel;", action["Dependencies"])
        self.assertNotIn("Quote", action)

    def test_dolphin_service_menu_is_shown_for_every_local_selection(self):
        groups = self.entry("dolphin-servicemenu.desktop")
        entry = groups["Desktop Entry"]
        self.assertEqual("Service", entry["Type"])
        self.assertEqual("all/all;", entry["MimeType"])
        self.assertEqual("file", entry["X-KDE-Protocols"])
        self.assertEqual("TopLevel", entry["X-KDE-Priority"])
        actions = [a for a in entry["Actions"].split(";") if a]
        self.assertEqual(["Desktop Action " + a for a in actions],
                         [g for g in groups if g != "Desktop Entry"])
        (action,) = actions
        self.assert_names_icon_and_command(groups["Desktop Action " + action])


if __name__ == "__main__":
    unittest.main()
