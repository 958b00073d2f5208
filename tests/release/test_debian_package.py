"""The Debian package and the tarball of the release: lintian finds no error,
the package holds exactly its files (the programs, the manual pages, the
desktop entry, the file managers' Send to Pondel, the users' guide as its
README, the example settings, the copyright and changelog), the desktop
entry and the manual pages pass their tools, the copyright file holds the
license, the tarball holds the same files, and the pondel it installs, run in
a temporary home on a terminal, asks for ~/.config/pondel/pondel.ini and
creates it on Yes."""
import gzip
import os
import re
import shutil
import stat
import subprocess
import tarfile
import tempfile
import unittest

import releaselib
from posixlib import TempDirTest

QUESTION = "設定ファイル[{}]がありません。新規に作成しますか?"
ICONS = ["usr/share/icons/hicolor/%s/apps/pondel.%s" % (size, "svg" if size == "scalable" else "png")
         for size in ("128x128", "16x16", "24x24", "256x256", "32x32", "48x48", "64x64",
                      "scalable")]
# Send to Pondel, each file where its file manager looks for it.
FILE_MANAGERS = {
    "usr/share/Thunar/sendto/pondel.desktop": "thunar-sendto.desktop",
    "usr/share/kio/servicemenus/pondel.desktop": "dolphin-servicemenu.desktop",
    "usr/share/nautilus-python/extensions/nautilus_send_to_pondel.py": "nautilus_send_to_pondel.py",
    "usr/share/nemo/actions/pondel.nemo_action": "nemo.nemo_action",
}
DESKTOP_ENTRY = "usr/share/applications/pondel.desktop"
THUNAR_SEND_TO = "usr/share/Thunar/sendto/pondel.desktop"
FILES = [
    "usr/bin/pondel",
    "usr/bin/pondel-check",
    THUNAR_SEND_TO,
    DESKTOP_ENTRY,
    "usr/share/doc/pondel/README.md.gz",
    "usr/share/doc/pondel/changelog.gz",
    "usr/share/doc/pondel/copyright",
    "usr/share/doc/pondel/examples/pondel-desktop.ini",
] + ICONS + [
    "usr/share/kio/servicemenus/pondel.desktop",
    "usr/share/man/man1/pondel-check.1.gz",
    "usr/share/man/man1/pondel.1.gz",
    "usr/share/nautilus-python/extensions/nautilus_send_to_pondel.py",
    "usr/share/nemo/actions/pondel.nemo_action",
]


def setUpModule():
    releaselib.require_release()


def unpack(test):
    """The package unpacked with dpkg-deb -x into a temporary root."""
    root = tempfile.mkdtemp(prefix="pondel-root-")
    test.addCleanup(shutil.rmtree, root, True)
    subprocess.run(["dpkg-deb", "-x", releaselib.debian_package(), root], check=True)
    return root


class Package(unittest.TestCase):
    def test_lintian_finds_no_error(self):
        done = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0",
                               "--display-info", releaselib.debian_package()],
                              capture_output=True, text=True, timeout=300)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        self.assertEqual([], [l for l in done.stdout.splitlines() if l.startswith("E:")])
        # The programs bind every symbol at the start (hardening) and carry no
        # compiler notes.
        for tag in ("hardening-no-bindnow", "binary-has-unneeded-section"):
            self.assertNotIn(tag, done.stdout)

    def test_package_holds_exactly_its_files_and_says_what_it_needs(self):
        listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", releaselib.debian_package()],
                                 capture_output=True, check=True).stdout
        with tarfile.open(fileobj=__import__("io").BytesIO(listing)) as archive:
            members = archive.getmembers()
        self.assertEqual(FILES, sorted(m.name[2:] for m in members if m.isfile()))
        self.assertEqual({(0, 0)}, {(m.uid, m.gid) for m in members})
        modes = {m.name[2:]: stat.S_IMODE(m.mode) for m in members if m.isfile()}
        self.assertEqual(0o755, modes["usr/bin/pondel"])
        self.assertEqual(0o644, modes["usr/share/doc/pondel/copyright"])

        def field(name):
            return subprocess.run(["dpkg-deb", "-f", releaselib.debian_package(), name],
                                  capture_output=True, text=True, check=True).stdout.strip()
        self.assertEqual("pondel", field("Package"))
        self.assertEqual(releaselib.version(), field("Version"))
        self.assertIn("libc6", field("Depends"))
        self.assertIn("sensible-utils", field("Depends").split(", "))
        # The dialogs' GTK and GNOME Files' extensions come with apt's
        # recommendations; Pondel works without them at a terminal.
        self.assertEqual("libgtk-3-0, python3-nautilus", field("Recommends"))
        # Every file is a plain file of root's: Dolphin trusts the service
        # menu for that.
        for name in FILES:
            if not name.startswith("usr/bin/"):
                self.assertEqual(0o644, modes[name], name)

    def test_desktop_entry_takes_nothing_over_and_has_its_icon(self):
        root = unpack(self)
        entry = os.path.join(root, DESKTOP_ENTRY)
        done = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((0, ""), (done.returncode, done.stdout + done.stderr))
        with open(entry) as f:
            lines = f.read().splitlines()
        self.assertIn("Exec=pondel %F", lines)
        self.assertIn("Icon=pondel", lines)
        self.assertFalse(any(l.startswith("MimeType=") for l in lines))
        # Installed on a system with no other handler (a clean home, only the
        # package's applications, their cache made as dpkg's trigger makes
        # it), Pondel is the default for nothing.
        applications = os.path.join(root, "usr/share/applications")
        subprocess.run(["update-desktop-database", applications], check=True, timeout=60)
        home = tempfile.mkdtemp(prefix="pondel-home-")
        self.addCleanup(shutil.rmtree, home, True)
        env = {"HOME": home, "PATH": "/usr/bin:/bin", "XDG_DATA_DIRS": os.path.join(root, "usr/share"),
               "XDG_CONFIG_DIRS": os.path.join(home, "none"), "XDG_DATA_HOME": os.path.join(home, "d"),
               "XDG_CONFIG_HOME": os.path.join(home, "c")}
        for mime_type in ("inode/directory", "application/octet-stream", "text/plain"):
            with self.subTest(mime_type=mime_type):
                query = subprocess.run(["xdg-mime", "query", "default", mime_type], env=env,
                                       capture_output=True, text=True, timeout=60)
                self.assertEqual("", query.stdout.strip())
        for icon in ICONS:
            with open(os.path.join(root, icon), "rb") as f:
                self.assertTrue(f.read(8) in (b"\x89PNG\r\n\x1a\n", b'<svg xml'), icon)

    def test_file_managers_find_send_to_pondel_and_its_icon(self):
        root = unpack(self)
        source = os.path.join(releaselib.SOURCE_DIR, "packaging", "posix", "file-managers")
        for installed, name in FILE_MANAGERS.items():
            with open(os.path.join(root, installed), "rb") as f, \
                    open(os.path.join(source, name), "rb") as g:
                self.assertEqual(g.read(), f.read(), installed)
        done = subprocess.run(["desktop-file-validate", os.path.join(root, THUNAR_SEND_TO)],
                              capture_output=True, text=True)
        self.assertEqual((0, ""), (done.returncode, done.stdout + done.stderr))

    def test_readme_is_the_users_guide(self):
        with gzip.open(os.path.join(unpack(self), "usr/share/doc/pondel/README.md.gz"), "rt",
                       encoding="utf-8") as f:
            readme = f.read()
        with open(os.path.join(releaselib.SOURCE_DIR, "docs", "guide.md"), encoding="utf-8") as f:
            self.assertEqual(f.read(), readme)
        # For users of the package: nothing of the source tree or its build.
        for developers in ("scripts/", "build/", "docs/", "cmake"):
            self.assertNotIn(developers, readme)
        for subject in ("## Installing", "## The first start", "## Writing a first rule",
                        "## Checking it with pondel-check", "## Sending files to Pondel",
                        "## Where the settings live", "## Removing Pondel", "Explorer"):
            self.assertIn(subject, readme)

    def test_manual_pages_render_without_a_warning(self):
        root = unpack(self)
        for page, says in (("pondel.1.gz", "Every argument is a file"),
                           ("pondel-check.1.gz", "--version")):
            with self.subTest(page=page):
                done = subprocess.run(["man", "--warnings", "-l", os.path.join(
                    root, "usr/share/man/man1", page)], capture_output=True, text=True,
                    env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat",
                             PAGER="cat"))
                self.assertEqual((0, ""), (done.returncode, done.stderr))
                self.assertIn(releaselib.version(), done.stdout)
                self.assertIn(says, " ".join(done.stdout.split()))

    def test_check_manual_and_readme_explain_every_finding_code(self):
        codes = set()
        folder = os.path.join(releaselib.SOURCE_DIR, "src/check/findings")
        for name in os.listdir(folder):
            if not os.path.isfile(os.path.join(folder, name)):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for call in f.read().split("AddFinding(")[1:]:
                    codes.update(re.findall(r'k(?:Warning|Error),\s*"([a-z0-9-]+)"', call[:300]))
        self.assertGreater(len(codes), 20)
        with gzip.open(os.path.join(unpack(self), "usr/share/man/man1/pondel-check.1.gz"),
                       "rt", encoding="utf-8") as f:
            manual = f.read().replace("\\-", "-")
        with open(os.path.join(releaselib.SOURCE_DIR, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        self.assertEqual([], sorted(c for c in codes if not re.search(r"\b%s\b" % c, manual)))
        self.assertEqual([], sorted(c for c in codes if "`%s`" % c not in readme))

    def test_copyright_file_holds_the_license(self):
        with open(os.path.join(unpack(self), "usr/share/doc/pondel/copyright")) as f:
            copyright = f.read()
        self.assertTrue(copyright.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Copyright: 2026 the Pondel developers\nLicense: Expat\n", copyright)
        license_text = copyright.split("License: Expat\n")[-1]
        with open(os.path.join(releaselib.SOURCE_DIR, "LICENSE")) as f:
            source = f.read()
        paragraphs = [p.strip().replace("\n", " ") for p in source.split("\n\n")[2:]]
        self.assertEqual(paragraphs, [" ".join(l.strip() for l in p.splitlines())
                                      for p in license_text.split("\n .\n")])

    def test_tarball_holds_the_same_files(self):
        root = unpack(self)
        folder = os.path.basename(releaselib.tarball())[:-len(".tar.gz")]
        with tarfile.open(releaselib.tarball()) as archive:
            files = {m.name: archive.extractfile(m).read() for m in archive.getmembers()
                     if m.isfile()}
            self.assertEqual({(0, 0)}, {(m.uid, m.gid) for m in archive.getmembers()})
        self.assertEqual(sorted(folder + "/" + f[len("usr/"):] for f in FILES), sorted(files))
        for name in FILES:
            with open(os.path.join(root, name), "rb") as f:
                self.assertEqual(f.read(), files[folder + "/" + name[len("usr/"):]], name)
        # Copied into ~/.local/share, Dolphin's service menu is the user's
        # own, which Dolphin uses only when it is executable.
        with tarfile.open(releaselib.tarball()) as archive:
            menu = archive.getmember(folder + "/share/kio/servicemenus/pondel.desktop")
        self.assertEqual(0o755, stat.S_IMODE(menu.mode))
        with gzip.open(os.path.join(root, "usr/share/doc/pondel/changelog.gz")) as f:
            self.assertIn(("pondel (%s)" % releaselib.version()).encode(), f.readline())


class InstalledPondel(TempDirTest):
    """The programs of the package, unpacked into a temporary root and run with
    a home folder of the test's own."""

    def setUp(self):
        super().setUp()
        self.root = unpack(self)
        self.pondel = os.path.join(self.root, "usr/bin/pondel")
        self.settings = os.path.join(self.home, ".config", "pondel", "pondel.ini")

    def test_pondel_asks_for_the_users_settings_and_yes_creates_them(self):
        run = self.run_pondel([], program=self.pondel, answers=["n"])
        self.assertIn(QUESTION.format(self.settings).encode(), run.output)
        self.assertEqual([], os.listdir(self.home))
        run = self.run_pondel([], program=self.pondel, answers=["y", ""])
        self.assertEqual(0, run.returncode, run.output)
        self.assertIn(QUESTION.format(self.settings).encode(), run.output)
        with open(self.settings) as f:
            self.assertIn('IniEdit=notepad.exe "%s"' % self.settings, f.read())
        for folder in (".config", ".config/pondel"):
            mode = stat.S_IMODE(os.stat(os.path.join(self.home, folder)).st_mode)
            self.assertEqual(0o700, mode, folder)
        # The run goes on with the new file: the editor opens it.
        (editor,) = self.starts()
        self.assertEqual(self.settings.encode(), editor["argv"][1])

    def test_pondel_check_reads_the_same_settings_and_tells_its_version(self):
        check = os.path.join(self.root, "usr/bin/pondel-check")
        env = {"HOME": self.home, "PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}
        done = subprocess.run([check, "--version"], capture_output=True, text=True, env=env)
        self.assertEqual((0, "pondel-check %s\n" % releaselib.version()),
                         (done.returncode, done.stdout))
        done = subprocess.run([check], capture_output=True, text=True, env=env,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(3, done.returncode)
        self.assertIn(self.settings + ": no settings file there", done.stderr)


if __name__ == "__main__":
    unittest.main()
