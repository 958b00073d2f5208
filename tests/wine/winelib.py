"""Shared helpers of the Wine end-to-end tests (tests/wine/test_*.py).

A test writes a settings file, runs the real pondel.exe under Wine through the
dialog driver (tools/drive.exe of the build under test), answers its dialogs,
and asserts on the dialogs it saw and on the log of probe.exe, the program the
test settings start. The tests run inside scripts/with-display.sh, which provides the X
display, the Wine prefix and the wineserver; every Wine run here is bounded by a
timeout. Programs run with LC_ALL=ja_JP.UTF-8, so Wine's ANSI code page is 932:
a Python str reaches Wine as UTF-8 and the program sees it in Shift_JIS (make a
file with a Japanese name on disk under its UTF-8 name). Texts that come back
from the programs are bytes in that code page.

    import unittest, winelib

    def setUpModule():
        winelib.require_wine(winelib.PONDEL_EXE)

    class Example(unittest.TestCase):
        def test_default_section_starts_probe(self):
            folder = winelib.temp_dir(self)
            exe = winelib.copy_pondel(folder)          # pondel.ini goes next to it
            log = os.path.join(folder, 'probe.log')
            ...write the settings, naming winelib.to_windows(winelib.PROBE_EXE)...
            run = winelib.run_pondel([winelib.to_windows(some_file)], exe=exe,
                                     env=winelib.probe_environment(log))
            self.assertEqual(run.exit_code, 0)
            record, = winelib.read_probe_log(log)
            self.assertEqual(record.argv[1:], [winelib.ansi(winelib.to_windows(some_file))])
"""

import dataclasses
import json
import os
import shutil
import subprocess
import tempfile

_HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get('PONDEL_SOURCE_DIR') or os.path.normpath(os.path.join(_HERE, '..', '..'))
NATIVE_DIR = os.environ.get('PONDEL_NATIVE_DIR') or os.path.join(SOURCE_DIR, 'build', 'native')

# The Windows programs are built twice, for 32-bit Windows (win32) and for x64
# (win64); each suite runs against the build that PONDEL_WINDOWS_BUILD names
# (win32 when unset), found in PONDEL_WIN32_DIR or PONDEL_WIN64_DIR (default
# build/win32, build/win64). Its test tools come from the same build: the
# driver's hook DLL loads into the program it drives, so their bitness must
# agree.
WINDOWS_BUILDS = ('win32', 'win64')
WINDOWS_BUILD = os.environ.get('PONDEL_WINDOWS_BUILD') or 'win32'
if WINDOWS_BUILD not in WINDOWS_BUILDS:
    raise RuntimeError('PONDEL_WINDOWS_BUILD=%s: not one of %s' % (WINDOWS_BUILD, ', '.join(WINDOWS_BUILDS)))


def windows_dir(build=WINDOWS_BUILD):
    """The build tree of the Windows build named (win32 or win64)."""
    return os.environ.get('PONDEL_%s_DIR' % build.upper()) or os.path.join(SOURCE_DIR, 'build', build)


def windows_program(name, build=WINDOWS_BUILD):
    """The Unix path of a program of that build, by its path in the build
    tree ('pondel.exe', 'tools/probe.exe')."""
    return os.path.join(windows_dir(build), *name.split('/'))


WINDOWS_DIR = windows_dir()
PONDEL_EXE = windows_program('pondel.exe')
PONDEL_UTF8_EXE = windows_program('pondel-utf8.exe')
CHECK_EXE = windows_program('pondel-check.exe')
CHECK_UTF8_EXE = windows_program('pondel-check-utf8.exe')
DRIVE_EXE = windows_program('tools/drive.exe')
PROBE_EXE = windows_program('tools/probe.exe')
SHOW_DIALOG_EXE = windows_program('tools/show_dialog.exe')
PROFILE_QUERY_EXE = windows_program('tools/profile_query.exe')
NATIVE_PROBE = os.path.join(NATIVE_DIR, 'tests', 'tools', 'native', 'probe')

LOCALE = 'ja_JP.UTF-8'
ANSI = 'cp932'
DEFAULT_TIMEOUT = 90

# Button ids of the answers drive.exe knows.
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7

# Extra time for Wine to start and stop drive.exe itself.
_WINE_MARGIN = 60


def program_version():
    """The program's version, as the file VERSION sets it."""
    with open(os.path.join(SOURCE_DIR, 'VERSION'), encoding='ascii') as f:
        return f.readline().strip()


def require_wine(*programs):
    """Fails with a clear message unless the tests run inside
    scripts/with-display.sh and drive.exe, probe.exe and the given programs
    (Unix paths) are built."""
    missing = [name for name in ('PONDEL_WINE_READY', 'DISPLAY', 'WINEPREFIX') if not os.environ.get(name)]
    if missing or os.environ.get('PONDEL_WINE_READY') != '1':
        raise RuntimeError('the Wine environment is missing (%s): run the tests through '
                           'scripts/with-display.sh, e.g. bash scripts/with-display.sh '
                           'ctest --test-dir build/native -R wine' % ', '.join(missing or ['PONDEL_WINE_READY']))
    for program in (DRIVE_EXE, PROBE_EXE) + programs:
        if not os.path.isfile(program):
            raise RuntimeError('%s is not built: bash scripts/build.sh %s' % (program, WINDOWS_BUILD))


# ---- Paths ------------------------------------------------------------------

def to_windows(path):
    """The Windows form of a Unix path, on Wine's Z: drive (the Unix root)."""
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def to_unix(path):
    """The Unix path of a Windows path (str, or bytes in the ANSI code page)."""
    if isinstance(path, bytes):
        path = path.decode(ANSI)
    drive, rest = path[:2], path[2:].replace('\\', '/').lstrip('/')
    if len(drive) != 2 or drive[1] != ':' or not drive[0].isalpha():
        raise ValueError('not an absolute Windows path: %r' % path)
    if drive.lower() == 'z:':
        return '/' + os.path.normpath(rest) if rest else '/'
    root = os.path.realpath(os.path.join(os.environ['WINEPREFIX'], 'dosdevices', drive.lower()))
    return os.path.normpath(os.path.join(root, rest))


def ansi(text):
    """A text as the program sees it: bytes in the ANSI code page."""
    return text.encode(ANSI)


def locale_environment(english_texts):
    """os.environ with code page 932 and, english_texts, English texts, else
    Japanese ones: Wine takes the ANSI code page from LC_CTYPE and the user's
    language from LC_MESSAGES, both from LC_ALL when it is set."""
    env = {k: v for k, v in os.environ.items() if k not in ('LC_ALL', 'LANG', 'LANGUAGE')}
    env.update({'LC_CTYPE': LOCALE, 'LC_MESSAGES': 'C'} if english_texts else {'LC_ALL': LOCALE})
    return env


def temp_dir(test):
    """A fresh directory for one test, removed when the test ends."""
    path = tempfile.mkdtemp(prefix='pondel-wine-')
    test.addCleanup(shutil.rmtree, path, ignore_errors=True)
    return path


def copy_pondel(directory, name='pondel.exe', source=None):
    """Copies pondel.exe (or the program source) into directory and returns
    the copy's Unix path, so that the settings file next to it belongs to the
    test alone."""
    target = os.path.join(directory, name)
    shutil.copyfile(source or PONDEL_EXE, target)
    return target


# ---- Command lines ------------------------------------------------------------

def quote_for_pondel(argument):
    """Quotes one argument so that Pondel's own splitter gives it back: a
    double quote is written \\" and every other backslash stands for itself,
    so a trailing backslash goes after the closing quote (the splitter walks
    double-byte characters whole, so a closing quote after ソ is safe)."""
    if argument and not any(c in argument for c in ' \t"'):
        return argument
    body = argument.rstrip('\\')
    trailing = argument[len(body):]
    return '"' + body.replace('"', '\\"') + '"' + trailing


def pondel_command_line(args, exe=None):
    """pondel.exe's command line: its quoted Windows path, then args (a list
    of arguments, each quoted for Pondel, or a str taken as it is)."""
    head = '"%s"' % to_windows(exe or PONDEL_EXE)
    tail = args if isinstance(args, str) else ' '.join(quote_for_pondel(a) for a in args)
    return head + (' ' + tail if tail else '')


# ---- Running programs under the dialog driver -----------------------------------

@dataclasses.dataclass
class Dialog:
    """One message dialog that the program showed; texts are ANSI bytes."""
    ms: int                      # milliseconds from the start when it was seen
    caption: bytes
    text: bytes
    text_utf8: bytes             # the text as the dialog holds it (UTF-16), in UTF-8
    icon: str                    # exclamation, hand, question, information, other, none
    buttons: list                # [(id, text bytes)] in the dialog's order
    owner_class: bytes           # class name of the owner window; None without owner
    owner_same_process: bool
    answer: str                  # the answer given; None: none was left, left open
    pressed: bool

    @property
    def button_ids(self):
        return [button_id for button_id, _ in self.buttons]

    @property
    def caption_str(self):
        return self.caption.decode(ANSI)

    @property
    def text_str(self):
        return self.text.decode(ANSI)


@dataclasses.dataclass
class Run:
    """What drive.exe saw of one run."""
    command_line: bytes          # as the program got it (ANSI bytes)
    how: str                     # exit, timeout, no_button or start_failed
    pid: int = None
    exit_code: int = None        # None unless the program ended by itself
    ms: int = None               # milliseconds from its start to its end
    dialogs: list = dataclasses.field(default_factory=list)
    descendants_terminated: int = 0   # started programs still running at the end
    new_processes: list = dataclasses.field(default_factory=list)  # pids in creation order
    window: dict = None          # the main form as --inspect first read it (texts as bytes)
    windows: list = dataclasses.field(default_factory=list)  # every reading, in order
    close_ms: int = None         # when --close-after posted WM_CLOSE
    start_error: int = None      # GetLastError of a failed start
    records: list = dataclasses.field(default_factory=list)

    @property
    def timed_out(self):
        return self.how == 'timeout'


def _hex(value):
    return None if value is None else bytes.fromhex(value)


def _font(font):
    return None if font is None else dict(font, face=_hex(font['face']).decode('utf-8'))


def _parse_drive_log(records):
    start = records[0] if records else {}
    if start.get('event') not in ('start', 'start_failed'):
        raise AssertionError('drive.exe wrote no start record: %r' % records)
    run = Run(command_line=_hex(start['command_line']), how='start_failed', records=records)
    if start['event'] == 'start_failed':
        run.start_error = start['error']
        return run
    run.pid = start['pid']
    for record in records[1:]:
        event = record['event']
        if event == 'dialog':
            run.dialogs.append(Dialog(
                ms=record['ms'], caption=_hex(record['caption']), text=_hex(record['text']),
                text_utf8=_hex(record['text_utf8']),
                icon=record['icon'], buttons=[(b['id'], _hex(b['text'])) for b in record['buttons']],
                owner_class=_hex(record['owner_class']), owner_same_process=record['owner_same_process'],
                answer=record['answer'], pressed=record['pressed']))
        elif event == 'end':
            run.how, run.exit_code, run.ms = record['how'], record['exit_code'], record['ms']
        elif event == 'descendants':
            run.descendants_terminated = record['terminated']
        elif event == 'new_process':
            run.new_processes.append(record['pid'])
        elif event == 'window':
            window = dict(record, **{k: _hex(record[k]) for k in ('class', 'caption')})
            window['font'] = _font(record['font'])
            window['children'] = [dict(c, **{'class': _hex(c['class']), 'text': _hex(c['text']),
                                             'font': _font(c['font'])})
                                  for c in record['children']]
            run.windows.append(window)
            run.window = run.windows[0]
        elif event == 'close':
            run.close_ms = record['ms']
    if run.ms is None:
        raise AssertionError('drive.exe wrote no end record: %r' % records)
    return run


def _environment(extra):
    env = {os.fsencode(k): os.fsencode(v) for k, v in os.environ.items()}
    env[b'LC_ALL'] = LOCALE.encode()
    for key, value in extra.items():
        env[key.encode()] = value.encode('utf-8')
    return env


def drive(command_line, answers=(), show=None, timeout=DEFAULT_TIMEOUT, descendants=None, cwd=None, env=None,
          inspect=False, close_after=None, hold=None, wide=False, driver=None, windows_env=None):
    """Runs one program under drive.exe and returns the Run.

    command_line: the whole command line, program included, exactly as the
      program is to get it (str; bytes are taken as ANSI).
    answers: 'ok', 'cancel', 'yes', 'no' or 'retry', one per dialog in order; a dialog
      beyond them stays open (and the run times out).
    show: a start-up show state (SW_*): STARTF_USESHOWWINDOW is passed with it.
    timeout: seconds until drive.exe terminates everything (how 'timeout').
    descendants: seconds to wait, after the program ended, for the programs it
      started before terminating them (default: the rest of the timeout).
    cwd: the Unix directory the program starts in; env: extra variables.
    inspect: record the main form once it is visible (Run.window).
    close_after: seconds after the form became visible to post WM_CLOSE to it.
    hold: seconds each dialog stays open before its button is pressed.
    wide: the command line reaches the program in UTF-16 (CreateProcessW), so
      that names outside the ANSI code page reach it whole.
    driver: the drive.exe to run (default DRIVE_EXE), of the build of the
      program it drives.
    windows_env: variables the driver sets for the program itself (a dict of
      ASCII names and values), also those no Unix environment holds ("=C:")."""
    if isinstance(command_line, bytes):
        command_line = command_line.decode(ANSI)
    log_fd, log = tempfile.mkstemp(prefix='pondel-drive-', suffix='.log')
    # Wine's own helper processes inherit the driver's output: a pipe would
    # wait for them, a file does not.
    errors = tempfile.TemporaryFile()
    os.close(log_fd)
    try:
        argv = ['wine', driver or DRIVE_EXE, '--log', to_windows(log), '--timeout', str(timeout)]
        for answer in answers:
            argv += ['--answer', answer]
        if show is not None:
            argv += ['--show', str(show)]
        if descendants is not None:
            argv += ['--descendants', str(descendants)]
        if inspect:
            argv += ['--inspect']
        if close_after is not None:
            argv += ['--close-after', str(close_after)]
        if hold is not None:
            argv += ['--hold', str(hold)]
        if wide:
            argv += ['--wide']
        for name, value in (windows_env or {}).items():
            argv += ['--set-env', '%s=%s' % (name, value)]
        # Wine quotes every Unix argument again, so the exact command line
        # travels in the environment.
        argv += ['--command-from-env', 'PONDEL_DRIVE_COMMAND_LINE']
        extra = dict(env or {}, PONDEL_DRIVE_COMMAND_LINE=command_line)
        try:
            done = subprocess.run(argv, env=_environment(extra), cwd=cwd, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=errors,
                                  timeout=timeout + (descendants or 0) + (hold or 0) * 10 + _WINE_MARGIN)
            errors.seek(0)
            done.stderr = errors.read()
        except subprocess.TimeoutExpired:
            with open(log, encoding='ascii') as f:
                raise AssertionError('drive.exe itself did not end; its log: ' + f.read())
        with open(log, encoding='ascii') as f:
            records = [json.loads(line) for line in f if line.strip()]
        if done.returncode == 2 and not records:
            raise AssertionError('drive.exe failed: ' + done.stderr.decode(errors='replace'))
        return _parse_drive_log(records)
    finally:
        errors.close()
        os.unlink(log)


def run_pondel(args=(), answers=(), show=None, timeout=DEFAULT_TIMEOUT, exe=None, descendants=None, cwd=None,
               env=None, **options):
    """Runs pondel.exe (or the copy exe) under drive.exe and returns the Run.

    args: a list of arguments, each reaching Pondel as one argument, or a str
      put after the program's quoted path as it is (a raw command line).
    The other parameters are those of drive()."""
    return drive(pondel_command_line(args, exe), answers=answers, show=show, timeout=timeout,
                 descendants=descendants, cwd=cwd, env=env, **options)


# ---- Running pondel-check ----------------------------------------------------------

def run_check(exe, args, cwd, english_texts=True, env=None, timeout=60):
    """Runs pondel-check (exe, a Unix path) on args under Wine, in code page
    932 with English texts or, not english_texts, Japanese ones; env: extra
    variables. Returns the CompletedProcess, its output as bytes."""
    return subprocess.run(['wine', exe] + list(args), env=dict(locale_environment(english_texts), **(env or {})),
                          cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)


# ---- Profile reads ------------------------------------------------------------------

_MISSING = '\x01missing'


def read_profile(rows):
    """Reads each row (section, key, Windows path of the file; each a str or
    ANSI bytes) with GetPrivateProfileStringA under Wine, which reads short
    names too: the values as str, None for a key or file that is missing."""
    def hexed(text):
        return (text if isinstance(text, bytes) else ansi(text)).hex() or '-'
    script = ''.join('text 1024 %s %s %s %s\n' % (hexed(section), hexed(key), hexed(_MISSING), hexed(path))
                     for section, key, path in rows)
    done = subprocess.run(['wine', PROFILE_QUERY_EXE], input=script.encode(), capture_output=True,
                          env=dict(os.environ, LC_ALL=LOCALE), timeout=60, check=True)
    values = ['' if line == '-' else bytes.fromhex(line).decode(ANSI) for line in done.stdout.decode().split()]
    return [None if value == _MISSING else value for value in values]


# ---- The probe log ----------------------------------------------------------------

@dataclasses.dataclass
class ProbeRecord:
    """One start of a probe; texts are bytes (ANSI bytes for probe.exe)."""
    platform: str                # win32 or posix
    pid: int
    module: bytes                # the probe's own file (which copy of it ran)
    command_line: bytes          # GetCommandLineA; None for the native probe
    argv_utf8: list              # probe.exe: the arguments in UTF-8, as the system holds them
    cwd_utf8: bytes
    argv: list                   # the arguments as the Windows convention reads them
    cwd: bytes
    uses_show_window: bool       # STARTF_USESHOWWINDOW given; None for the native probe
    show_window: int             # wShowWindow; None for the native probe


def probe_environment(log, windows=True):
    """The variables that make a probe append to the log at the Unix path
    log: probe.exe takes the Windows form, the native probe the Unix one."""
    return {'PONDEL_PROBE_LOG': to_windows(log) if windows else os.path.abspath(log)}


def read_probe_log(log, run=None):
    """The probe records of the log ([] without a log): in the order the
    processes were created when the Run that started them is given, else in
    the order written (started programs run at once, so that order may
    differ from the order of their starts)."""
    if not os.path.exists(log):
        return []
    with open(log, encoding='ascii') as f:
        lines = [json.loads(line) for line in f if line.strip()]
    records = [ProbeRecord(platform=r['platform'], pid=r['pid'], module=_hex(r['module']),
                           command_line=_hex(r['command_line']),
                           argv_utf8=[_hex(a) for a in r.get('argv_utf8', [])],
                           cwd_utf8=_hex(r.get('cwd_utf8')),
                           argv=[_hex(a) for a in r['argv']], cwd=_hex(r['cwd']),
                           uses_show_window=r['uses_show_window'], show_window=r['show_window'])
               for r in lines]
    if run is not None:
        # Wine gives a process id again once its process has ended: the
        # records of one id, in the order they were written, are those of its
        # processes in the order they were made.
        made = {}
        for index, pid in enumerate(run.new_processes):
            made.setdefault(pid, []).append(index)
        order = [made[r.pid].pop(0) if made.get(r.pid) else None for r in records]
        missing = [r.pid for r, index in zip(records, order) if index is None]
        if missing:
            raise AssertionError('probes %r were not started under the driver' % missing)
        records = [r for _, r in sorted(zip(order, records), key=lambda pair: pair[0])]
    return records

