"""What the tests of the Windows setup program share: a Wine prefix booted
once per test module (fresh_prefix.FreshPrefix), copied for each test with a
wineserver of its own, and a base class that runs the setup program and the
uninstaller in it and reads back what they left: the install folder, the
shortcuts, the "Open with" registration and the entries of the list of apps.

A test module calls set_up_module() and tear_down_module() from its own
setUpModule and tearDownModule. A prefix of 64-bit Windows takes the
programs of the win64 zip, one of 32-bit Windows those of the win32 zip."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

import releaselib
import shell_link
import winelib
from fresh_prefix import FreshPrefix

UNINSTALL_ROOT = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
UNINSTALL_KEY = UNINSTALL_ROOT + r'\Pondel'
APPLICATIONS_KEY = r'HKCU\Software\Classes\Applications'
SEND_TO_FOLDER = os.path.join('AppData', 'Roaming', 'Microsoft', 'Windows', 'SendTo')
START_MENU_FOLDER = os.path.join('AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu',
                                 'Programs')
SEND_TO = os.path.join(SEND_TO_FOLDER, 'Pondel.lnk')
START_MENU = os.path.join(START_MENU_FOLDER, 'Pondel settings.lnk')
PROGRAMS = ('pondel.exe', 'pondel-utf8.exe')
UNINSTALLER = 'pondel-uninstall.exe'
# The exit status of a setup program or uninstaller that its script stopped.
SETUP_STOPPED = 2

# The prefixes booted for the module, by WINEARCH.
templates = {}


def set_up_module(arches=('win64',)):
    """Boots a prefix of each of arches: win64 (64-bit Windows), win32."""
    releaselib.require_release()
    winelib.require_wine()
    for arch in arches:
        templates[arch] = FreshPrefix(tempfile.mkdtemp(prefix='pondel-setup-template-'), arch)
        try:
            templates[arch].boot()
        except BaseException:
            tear_down_module()
            raise


def tear_down_module():
    for template in templates.values():
        shutil.rmtree(template.root, ignore_errors=True)
    templates.clear()


class RunningProgram:
    """A program of the prefix kept running by a message it shows, for as
    long as the with block lasts: started under the dialog driver, which
    leaves the message open; the block begins once the message is there, and
    the program is ended with taskkill at its end."""

    def __init__(self, prefix, command_line, timeout=300):
        self.prefix, self.command_line, self.timeout = prefix, command_line, timeout

    def __enter__(self):
        self.log = os.path.join(self.prefix.root, 'running-%d.log' % id(self))
        argv = ['wine', winelib.DRIVE_EXE, '--log', winelib.to_windows(self.log),
                '--timeout', str(self.timeout), '--command-from-env', 'PONDEL_DRIVE_COMMAND_LINE']
        env = dict(os.environ, LC_ALL=winelib.LOCALE, PONDEL_DRIVE_COMMAND_LINE=self.command_line,
                   **self.prefix.env)
        self.output = tempfile.TemporaryFile()
        self.driver = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                       stdout=self.output, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 120
        while not any(r['event'] == 'dialog' for r in self.records()):
            if self.driver.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise AssertionError('no message of %s came: %r' % (self.command_line, self.records()))
            time.sleep(0.1)
        return self

    def records(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding='ascii') as f:
            return [json.loads(line) for line in f if line.endswith('\n')]

    def __exit__(self, *exception):
        starts = [r for r in self.records() if r['event'] == 'start']
        if starts and self.driver.poll() is None:
            self.prefix.wine('taskkill', '/f', '/pid', str(starts[0]['pid']))
        try:
            self.driver.wait(timeout=120)
        finally:
            self.output.close()


def zip_files(build='win64'):
    """{name: bytes} of the files in the folder of a build's zip."""
    with zipfile.ZipFile(releaselib.windows_zip(build)) as archive:
        return {os.path.basename(name): archive.read(name) for name in archive.namelist()
                if not name.endswith('/')}


class SetupTest(unittest.TestCase):
    """A fresh prefix of the class's Windows (arch: win64 for 64-bit Windows,
    win32; windows: the version) with a running server; the install folder
    the setup program is to choose."""
    arch = 'win64'
    windows = 'win10'
    maxDiff = None

    def setUp(self):
        root = tempfile.mkdtemp(prefix='pondel-setup-')
        self.addCleanup(shutil.rmtree, root, True)
        self.prefix = templates[self.arch].copy(root)
        self.prefix.start_server()
        self.addCleanup(self.prefix.stop_server)
        self.prefix.set_windows_version(self.windows)
        self.folder = r'C:\users\%s\AppData\Local\Programs\Pondel' % self.prefix.user
        self.unix_folder = self.prefix.unix(self.folder)

    def run_setup(self, *options, answers=(), env=None, setup=None):
        command = '"%s"' % winelib.to_windows(setup or releaselib.windows_setup())
        return self.prefix.drive(' '.join((command,) + options), answers=answers, env=env,
                                 timeout=120)

    def install(self, *options):
        run = self.run_setup('/S', *options)
        self.assertEqual(('exit', 0, []), (run.how, run.exit_code, run.dialogs), run.records)

    def run_uninstaller(self, command, answers=()):
        """Runs an uninstall command and waits for what it starts (the
        uninstaller removes its own file once it has ended)."""
        return self.prefix.drive(command, answers=answers, descendants=60, timeout=120)

    def uninstall(self, key=UNINSTALL_KEY):
        """Runs the quiet command of the entry key as the system's list of
        apps does."""
        command = self.prefix.registry(key)['']['QuietUninstallString']
        run = self.run_uninstaller(command)
        self.assertEqual(('exit', 0, [], 0),
                         (run.how, run.exit_code, run.dialogs, run.descendants_terminated),
                         run.records)

    def write_key(self, key, values):
        """Writes the string values {name: text} into key ('' names the
        default value), as another program would."""
        for name, text in values.items():
            which = ['/ve'] if name == '' else ['/v', name]
            self.prefix.wine('reg', 'add', key, *which, '/t', 'REG_SZ', '/d', text, '/f')

    def entries(self):
        """{key name: values} of the entries in the user's list of apps."""
        keys = self.prefix.registry(UNINSTALL_ROOT) or {}
        return {name: values for name, values in keys.items() if name and '\\' not in name}

    def entry_of(self, folder):
        """(key name, values) of the one entry whose InstallLocation is folder."""
        (found,) = [(name, values) for name, values in self.entries().items()
                    if values.get('InstallLocation', '').lower() == folder.lower()]
        return found

    def snapshot(self):
        """The whole prefix, with the server ended meanwhile so that the
        registry files are up to date."""
        self.prefix.stop_server()
        snapshot = self.prefix.snapshot()
        self.prefix.start_server()
        return snapshot

    def in_profile(self, path):
        profile = os.path.join('drive_c', 'users', self.prefix.user)
        return path == 'user.reg' or path == profile or path.startswith(profile + os.sep)

    def installed(self, folder=None):
        """{name: bytes} of the install folder (a Windows path, the default
        one if not given); None when it is not there."""
        unix = self.prefix.unix(folder) if folder else self.unix_folder
        if not os.path.isdir(unix):
            return None
        files = {}
        for name in os.listdir(unix):
            with open(os.path.join(unix, name), 'rb') as f:
                files[name] = f.read()
        return files

    def link(self, which):
        path = os.path.join(self.prefix.profile, which)
        return shell_link.read(path) if os.path.exists(path) else None

    def make_shortcut(self, which, target):
        """A shortcut at which (a path in the profile) to target, made as a
        user or another program makes one, through the shell's scripting."""
        script = os.path.join(self.prefix.root, 'make_shortcut.js')
        with open(script, 'w') as f:
            f.write('var link = new ActiveXObject("WScript.Shell").CreateShortcut(WScript.Arguments(0));\n'
                    'link.TargetPath = WScript.Arguments(1);\nlink.Save();\n')
        path = os.path.join(self.prefix.profile, which)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.prefix.wine('cscript', '//nologo', winelib.to_windows(script),
                         winelib.to_windows(path), target)
        self.assertEqual(target, self.link(which).target)

    def links(self, folder):
        """{name: target} of the shortcuts in a folder of the profile."""
        path = os.path.join(self.prefix.profile, folder)
        return {name: shell_link.read(os.path.join(path, name)).target
                for name in os.listdir(path) if name.endswith('.lnk')} if os.path.isdir(path) else {}

    def assert_installed_for(self, program):
        """Shortcuts, registration and uninstall entry name program alone."""
        path = self.folder + '\\' + program
        for which in (SEND_TO, START_MENU):
            link = self.link(which)
            self.assertEqual((path, ''), (link.target, link.arguments or ''), which)
        self.assertEqual({program: {'FriendlyAppName': 'Pondel'}, program + r'\shell': {},
                          program + r'\shell\open': {},
                          program + r'\shell\open\command': {'': '"%s" "%%1"' % path}},
                         self.prefix.registry(APPLICATIONS_KEY))
        entry = self.prefix.registry(UNINSTALL_KEY)['']
        self.assertEqual((program, path), (entry['Program'], entry['DisplayIcon']))

    def make_earlier_install(self, files):
        """An install as the setup programs before this one made it: files
        ({name: bytes}) in the folder, the entry under the key Pondel without
        a list of files and with uninstall.exe, and its two shortcuts."""
        os.makedirs(self.unix_folder)
        for name, data in files.items():
            with open(os.path.join(self.unix_folder, name), 'wb') as f:
                f.write(data)
        uninstaller = '"%s\\uninstall.exe"' % self.folder
        self.write_key(UNINSTALL_KEY, {
            'DisplayName': 'Pondel', 'DisplayVersion': '0.19', 'Publisher': 'the Pondel developers',
            'DisplayIcon': self.folder + r'\pondel.exe', 'InstallLocation': self.folder,
            'UninstallString': uninstaller, 'QuietUninstallString': uninstaller + ' /S',
            'Program': 'pondel.exe'})
        self.make_shortcut(SEND_TO, self.folder + r'\pondel.exe')
        self.make_shortcut(START_MENU, self.folder + r'\pondel.exe')

    def write_settings(self, name, text, encoding, folder=None):
        unix = self.prefix.unix(folder) if folder else self.unix_folder
        with open(os.path.join(unix, name), 'wb') as f:
            f.write(text.encode(encoding).replace(b'\n', b'\r\n'))

    def probe_settings(self, name, encoding, folder=None):
        """Settings that start probe.exe for a .txt file."""
        self.write_settings(name, '[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.txt\n'
                            'ExecProg=%s $P\n' % winelib.to_windows(winelib.PROBE_EXE), encoding,
                            folder)

    def start_for_a_file(self, command_line):
        """Runs command_line (holding {} for a file's path) on a .txt file;
        the arguments of the probes it started."""
        folder = tempfile.mkdtemp(prefix='pondel-setup-file-')
        self.addCleanup(shutil.rmtree, folder, True)
        document = os.path.join(folder, 'a note.txt')
        open(document, 'w').close()
        log = os.path.join(folder, 'probe.log')
        run = self.prefix.drive(command_line.format(winelib.to_windows(document)),
                                env=winelib.probe_environment(log))
        self.assertEqual(('exit', 0, []), (run.how, run.exit_code, run.dialogs), run.records)
        return [[a.decode(winelib.ANSI) for a in r.argv[1:]]
                for r in winelib.read_probe_log(log, run)], winelib.to_windows(document)
