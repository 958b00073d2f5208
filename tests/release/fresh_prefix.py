"""A Wine prefix of a test's own, under a temporary folder, with a wineserver
of its own: made by wineboot as scripts/with-display.sh makes its prefix
(without Mono and Gecko), copied for each test, and read back: its registry
through reg.exe, its files, and a snapshot of everything in it to compare
before and after a run. The display is the one scripts/with-display.sh
gives; HOME is a folder beside the prefix, so that the folders Wine links
into the user's profile (Desktop, Documents) are not the real home's. Every
Wine run is bounded by a timeout."""
import dataclasses
import os
import re
import subprocess
import tempfile

import winelib

BOOT_TIMEOUT = 300
SERVER_TIMEOUT = 60
RUN_TIMEOUT = 120
# No Mono or Gecko (their install dialogs would wait for an answer), and no
# menu builder: it would write desktop entries for every shortcut into the
# Unix home.
DLL_OVERRIDES = 'mscoree,mshtml=;winemenubuilder.exe=d'
ROOT_KEYS = {'HKCU': 'HKEY_CURRENT_USER', 'HKLM': 'HKEY_LOCAL_MACHINE'}


class FreshPrefix:
    """arch: Wine's WINEARCH for the prefix, win64 (64-bit Windows, which
    runs 32-bit programs too) or win32 (32-bit Windows)."""

    def __init__(self, root, arch='win64'):
        self.root = root
        self.arch = arch
        self.path = os.path.join(root, 'prefix')
        self.home = os.path.join(root, 'home')

    @property
    def env(self):
        return {'WINEPREFIX': self.path, 'HOME': self.home, 'WINEDEBUG': '-all',
                'WINEDLLOVERRIDES': DLL_OVERRIDES, 'WINEARCH': self.arch}

    def _run(self, argv, timeout, check=True):
        """Runs argv in the prefix, in the locale of winelib's runs (Wine
        rewrites its code page and font keys when the locale changes); the
        output goes through a file, since a pipe would wait for the server
        and Wine's helper processes, which inherit it."""
        with tempfile.TemporaryFile() as output:
            done = subprocess.run(argv, env=dict(os.environ, LC_ALL=winelib.LOCALE, **self.env),
                                  stdin=subprocess.DEVNULL, stdout=output,
                                  stderr=subprocess.STDOUT, timeout=timeout)
            output.seek(0)
            done.stdout = output.read()
        if check and done.returncode != 0:
            raise AssertionError('%s failed (%d): %s' % (' '.join(argv), done.returncode,
                                                         done.stdout.decode(errors='replace')))
        return done

    def boot(self):
        """Makes the prefix: wineboot with a server of its own, which writes
        the registry out as it ends."""
        os.makedirs(self.home, exist_ok=True)
        self._run(['wineboot', '-i'], BOOT_TIMEOUT)
        self._run(['wineserver', '-w'], SERVER_TIMEOUT)

    def copy(self, root):
        """A copy of this prefix (its server ended) under root."""
        other = FreshPrefix(root, self.arch)
        os.makedirs(other.home)
        subprocess.run(['cp', '-a', self.path, other.path], check=True, timeout=RUN_TIMEOUT)
        return other

    def start_server(self):
        self._run(['wineserver', '-p'], SERVER_TIMEOUT)

    def stop_server(self):
        """Ends the server and every program of the prefix; the server writes
        the registry files as it ends."""
        self._run(['wineserver', '-k'], SERVER_TIMEOUT, check=False)
        self._run(['wineserver', '-w'], SERVER_TIMEOUT, check=False)

    def wine(self, *argv, timeout=RUN_TIMEOUT):
        return self._run(['wine'] + list(argv), timeout)

    def set_windows_version(self, version):
        """The Windows version that programs see (winecfg's names: win7,
        win81, win10)."""
        self.wine('winecfg', '-v', version)

    def drive(self, command_line, env=None, **options):
        """winelib.drive in this prefix."""
        return winelib.drive(command_line, env=dict(self.env, **(env or {})), **options)

    # ---- Paths --------------------------------------------------------------

    @property
    def user(self):
        (name,) = [n for n in os.listdir(os.path.join(self.path, 'drive_c', 'users'))
                   if n != 'Public']
        return name

    @property
    def profile(self):
        """The Unix path of the user's profile folder."""
        return os.path.join(self.path, 'drive_c', 'users', self.user)

    def unix(self, windows_path):
        """The Unix path of a path on drive C:."""
        drive, rest = windows_path[:3], windows_path[3:]
        if drive.upper() != 'C:\\':
            raise ValueError('not on drive C: %r' % windows_path)
        return os.path.join(self.path, 'drive_c', *rest.split('\\'))

    # ---- The registry, as programs see it -----------------------------------

    def registry(self, key):
        """{subkey: {value name: value}} of key and every key below it (the
        subkey's path relative to key, '' for key itself; the default value
        is named ''); None when key is not there. REG_DWORD values are ints."""
        done = self._run(['wine', 'reg', 'query', key, '/s'], RUN_TIMEOUT, check=False)
        if done.returncode != 0:
            return None
        # reg.exe writes the root key's long name, and a key without values
        # only when a key below it has some.
        root, _, rest = key.partition('\\')
        base = (ROOT_KEYS.get(root.upper(), root) + '\\' + rest).upper()
        keys, current = {}, None
        for line in done.stdout.decode('utf-8', errors='replace').splitlines():
            if line.upper().startswith(base):
                current = keys.setdefault(line[len(base):].lstrip('\\'), {})
                continue
            value = re.match(r'^    (.*?)    (REG_\w+)    ?(.*)$', line)
            if value:
                name, kind, data = value.groups()
                # The default value's name is a word of the UI language in
                # parentheses, "(Default)" in English.
                current['' if re.match(r'^\(.*\)$', name) else name] = (
                    int(data, 16) if kind == 'REG_DWORD' else data)
        return keys

    # ---- Snapshots ------------------------------------------------------------

    def snapshot(self):
        """Everything in the prefix, read with the server ended (the registry
        files are up to date only then)."""
        return Snapshot.of(self.path)


@dataclasses.dataclass
class Snapshot:
    """files: {path relative to the prefix: (kind, size, mtime_ns, link
    target)}; hives: {registry file: {key: {value name: value line}}}."""
    files: dict
    hives: dict

    HIVES = ('system.reg', 'userdef.reg', 'user.reg')

    @classmethod
    def of(cls, prefix):
        files = {}
        for folder, folders, names in os.walk(prefix):
            for name in folders + names:
                path = os.path.join(folder, name)
                info = os.lstat(path)
                relative = os.path.relpath(path, prefix)
                if os.path.islink(path):   # not walked: some lead to the Unix home
                    files[relative] = ('link', None, None, os.readlink(path))
                elif name in folders:
                    files[relative] = ('folder', None, None, None)
                else:
                    files[relative] = ('file', info.st_size, info.st_mtime_ns, None)
        return cls(files, {hive: read_hive(os.path.join(prefix, hive)) for hive in cls.HIVES})

    def changes(self, after, inside=lambda path: False, allowed=lambda *change: False):
        """What changed from this snapshot to after, as readable lines,
        leaving out the files for which inside(path) is true (paths relative
        to the prefix) and the registry changes for which allowed(hive, key,
        value name, line before, line after) is true (a whole key added or
        removed comes with the value name None)."""
        lines = []
        for path in sorted(set(self.files) | set(after.files)):
            if inside(path) or path in self.HIVES:
                continue
            was, now = self.files.get(path), after.files.get(path)
            if was != now:
                lines.append('file %s: %s -> %s' % (path, was, now))
        for hive in self.HIVES:
            if inside(hive):
                continue
            was, now = self.hives[hive], after.hives[hive]
            for key in sorted(set(was) | set(now)):
                if key not in was or key not in now:
                    if not allowed(hive, key, None, key in was, key in now):
                        lines.append('%s [%s]: %s' % (hive, key, 'added' if key in now else 'removed'))
                    continue
                for name in sorted(set(was[key]) | set(now[key])):
                    before, after_line = was[key].get(name), now[key].get(name)
                    if before != after_line and not allowed(hive, key, name, before, after_line):
                        lines.append('%s [%s] %s: %s -> %s' % (hive, key, name, before, after_line))
        return lines


def read_hive(path):
    """{key: {value name: value line}} of a Wine registry file. The time that
    Wine writes beside each key (in its header line and as #time) is left
    out: Wine sets it anew whenever it writes a key, even with the same
    values. A value name is as the file writes it (quoted; @ for the
    default value)."""
    keys, current, pending = {}, None, ''
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        for line in f:
            line = pending + line.rstrip('\n')
            pending = ''
            if line.endswith('\\') and current is not None:
                pending = line[:-1]   # a long value goes on in the next line
                continue
            header = re.match(r'^\[(.*)\](?: \d+)?$', line)
            if header:
                current = keys.setdefault(header.group(1), {})
            elif current is not None and line and not line.startswith('#time='):
                name = re.match(r'^(@|"(?:[^"\\]|\\.)*"|#\w+)', line)
                current[name.group(1) if name else line] = line
    return keys
