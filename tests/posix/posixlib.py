"""Shared helpers for the end-to-end tests of the native program.

Runs build/native/pondel for real: without a terminal (standard input from
/dev/null, so every dialog takes its Escape answer) or on a pseudo-terminal
where the test types the answers after each prompt.
"""
import json
import os
import pty
import select
import shutil
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.environ.get(
    "PONDEL_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
NATIVE_DIR = os.environ.get("PONDEL_NATIVE_DIR", os.path.join(SOURCE_DIR, "build", "native"))
PONDEL = os.path.join(NATIVE_DIR, "pondel")
PROBE = os.path.join(NATIVE_DIR, "tests", "tools", "native", "probe")

PROMPTS = (b"[Y]es / [N]o ? ", b"[O]K / [C]ancel ? ", b"[O]K ? ")
# The system's Python, which has the desktop's bindings (GIO, AT-SPI) that
# the tests' own Python may lack.
SYSTEM_PYTHON = "/usr/bin/python3"

NOBODY = 65534


class Run:
    def __init__(self, returncode, output, elapsed):
        self.returncode = returncode
        self.output = output      # bytes: standard error (and the terminal)
        self.elapsed = elapsed    # seconds


def environment(locale="ja_JP.UTF-8", extra=None):
    """The programs' whole environment; a variable given as None in extra is
    left out."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale,
           "HOME": os.environ.get("HOME", "/tmp")}
    if extra:
        env.update(extra)
    return {name: value for name, value in env.items() if value is not None}


def run_pondel(args, answers=None, program=PONDEL, locale="ja_JP.UTF-8", env=None, timeout=60,
               cwd=None):
    """Runs the program with args (str or bytes), in the folder cwd (None:
    this one). answers: None for no terminal, else the lines to type, one per
    prompt; an answer may be a function, called while the program waits at
    its prompt, that returns the line."""
    full_env = environment(locale, env)
    start = time.monotonic()
    if answers is None:
        done = subprocess.run([program] + list(args), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              env=full_env, timeout=timeout, cwd=cwd)
        return Run(done.returncode, done.stdout, time.monotonic() - start)
    master, slave = pty.openpty()
    proc = subprocess.Popen([program] + list(args), stdin=slave, stdout=slave, stderr=slave,
                            env=full_env, close_fds=True, cwd=cwd)
    os.close(slave)
    output = b""
    pending = list(answers)
    deadline = start + timeout
    seen = 0
    while True:
        if time.monotonic() > deadline:
            proc.kill()
            raise AssertionError("pondel did not end; output so far: %r" % output)
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                break
            output += chunk
            prompts = sum(output.count(p) for p in PROMPTS)
            while seen < prompts and pending:
                answer = pending.pop(0)
                if callable(answer):
                    answer = answer()
                os.write(master, answer.encode() + b"\n")
                seen += 1
        elif proc.poll() is not None:
            break
    proc.wait(timeout=timeout)
    os.close(master)
    # The terminal turns every line feed into CR LF.
    return Run(proc.returncode, output.replace(b"\r\n", b"\n"), time.monotonic() - start)


def gio_available():
    """true when the system's Python can use GIO, the desktop's library that
    the tests hold Pondel's choices against."""
    try:
        return subprocess.run([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Gio', '2.0')"
                               "; from gi.repository import Gio"],
                              capture_output=True, timeout=60).returncode == 0
    except OSError:
        return False


class TempDirTest(unittest.TestCase):
    """A test with a fresh temporary directory in self.dir, a private PATH
    on which notepad.exe (the editor of new settings files) is the probe,
    logging to self.log, and a home folder of its own in self.home (HOME), so
    that the settings file's place in the user's configuration folder is
    never the real one."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pondel-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.home = tempfile.mkdtemp(prefix="pondel-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.bin = os.path.join(self.dir, ".bin")
        os.mkdir(self.bin)
        os.symlink(PROBE, os.path.join(self.bin, "notepad.exe"))
        self.log = os.path.join(self.dir, ".probe.log")

    def run_pondel(self, args, env=None, **options):
        full = {"PATH": self.bin + ":/usr/bin:/bin", "PONDEL_PROBE_LOG": self.log,
                "HOME": self.home}
        full.update(env or {})
        return run_pondel(args, env=full, **options)

    def starts(self):
        """The probe's records in the order the probes were started (process
        ids grow with each start, up to the system's limit, where they wrap;
        started programs run at once, so the order of their records may
        differ): each a dict with argv and cwd as bytes."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            records = [json.loads(line) for line in f if line.strip()]
        records.sort(key=lambda r: r["pid"])
        # Process ids wrap around at the system's limit: the order starts after
        # the widest gap between the ids, which is where they wrapped.
        if len(records) > 1:
            pids = [r["pid"] for r in records]
            with open("/proc/sys/kernel/pid_max") as f:
                limit = int(f.read())
            gaps = [(pids[(i + 1) % len(pids)] - pids[i]) % limit for i in range(len(pids))]
            first = (gaps.index(max(gaps)) + 1) % len(pids)
            records = records[first:] + records[:first]
        for r in records:
            r["argv"] = [bytes.fromhex(a) for a in r["argv"]]
            r["cwd"] = bytes.fromhex(r["cwd"])
            r["module"] = bytes.fromhex(r["module"])
            r["environment"] = [bytes.fromhex(e).decode("utf-8", "surrogateescape")
                                for e in r["environment"]]
        os.unlink(self.log)
        return records

    def started_count(self):
        """How many probes have written their record so far (a line still
        being written not counted); unlike starts(), the log stays."""
        if not os.path.exists(self.log):
            return 0
        with open(self.log) as f:
            return sum(1 for line in f if line.endswith("\n"))

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def as_other_user(self):
        """The program and the options that run pondel as a user other than
        the tests' own when they run as root (nobody, through setpriv), as it
        is otherwise. The test's folder and the probe's log are opened to that
        user; the test is skipped, with its reason, when the user cannot reach
        the programs (a checkout inside a folder only root may enter)."""
        if os.geteuid() != 0:
            return PONDEL, []
        setpriv = shutil.which("setpriv")
        if setpriv is None:
            self.skipTest("running as root without setpriv: no user to lack permissions")
        options = ["--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]
        os.chmod(self.dir, 0o755)
        logs = self.path("logs")
        os.mkdir(logs)
        os.chmod(logs, 0o777)
        self.log = os.path.join(logs, "probe.log")
        for program in (PONDEL, PROBE):
            reach = subprocess.run([setpriv] + options + ["test", "-x", program],
                                   stdin=subprocess.DEVNULL, capture_output=True)
            if reach.returncode != 0:
                self.skipTest("user %d cannot reach %s (a folder on its path is closed to "
                              "other users): clone the project where every user may enter"
                              % (NOBODY, program))
        return setpriv, options + [PONDEL]

    def write(self, name, text, newline="\n"):
        with open(self.path(name), "wb") as f:
            f.write(text.replace("\n", newline).encode("utf-8"))
        return self.path(name)


def read_ini(path):
    """The values of an INI file: {(section lower, key lower): value}, the
    first of each name counting."""
    values = {}
    section = ""
    with open(path, "rb") as f:
        for raw in f.read().decode("utf-8").splitlines():
            line = raw.strip()
            if line.startswith("["):
                section = line[1:line.rindex("]")].lower()
            elif "=" in line:
                key, value = line.split("=", 1)
                values.setdefault((section, key.strip().lower()), value.strip())
    return values
