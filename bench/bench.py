"""The benchmark's measurements and its table (bench/run.sh runs the parts).

  bench.py native RESULTS   one file natively: Pondel, the spawn floor,
                            xdg-open, rifle and run-mailcap; the scaling cases
                            (files x patterns, SingleProc 1 and 0) against the
                            list floor, with peak memory; settings files of
                            1 KB to 1 MB
  bench.py wine RESULTS     one file under Wine: pondel.exe and the
                            CreateProcessA floors (ending at once, staying a
                            second), time to the start, to the end and peak
                            memory (inside scripts/with-display.sh)
  bench.py sizes RESULTS    the programs' file sizes, as built and stripped
  bench.py table RESULTS    prints the table of what RESULTS holds

RESULTS is a JSON file that each part adds its figures to. Every tool runs in
a private temporary HOME with private XDG folders, set up to start the same
command for the same file, and is checked once to really start it before it
is timed. Nothing here asserts a time: the figures are for reading.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
PONDEL = os.path.join(ROOT, "build", "native", "pondel")
PONDEL_CHECK = os.path.join(ROOT, "build", "native", "pondel-check")
PONDEL_EXE = os.path.join(ROOT, "build", "win32", "pondel.exe")
PONDEL_CHECK_EXE = os.path.join(ROOT, "build", "win32", "pondel-check.exe")
BENCH_BUILD = os.path.join(ROOT, "build", "bench")
SPAWN_FLOOR = os.path.join(BENCH_BUILD, "spawn_floor")
SPAWN_FLOOR_LOCALE = os.path.join(BENCH_BUILD, "spawn_floor_locale")
LIST_FLOOR = os.path.join(BENCH_BUILD, "list_floor")
CREATE_PROCESS_EXE = os.path.join(BENCH_BUILD, "create_process.exe")
CREATE_PROCESS_STAYS_EXE = os.path.join(BENCH_BUILD, "create_process_stays.exe")
STAMP_EXE = os.path.join(BENCH_BUILD, "stamp.exe")
MAKE_CASE = os.path.join(ROOT, "bench", "make_case.py")

FILE_COUNTS = (1, 100, 1000, 10000)
PATTERN_COUNTS = (1, 10, 100)
SINGLE_PROC_0_PATTERNS = (1, 10)
SETTINGS_SIZES = (1024, 64 * 1024, 256 * 1024, 1024 * 1024, 10 * 1024 * 1024)
SETTINGS_FILE_COUNTS = (1, 100)
ONE_FILE_PATTERN_RUNS = 100
# FILETIME counts 100 ns from 1601; the Unix epoch is this many units later.
FILETIME_UNIX_EPOCH = 116444736000000000
WINE_RUNS = 30
# Between two Wine runs: the program started by one run (and the processes
# of Wine that serve it) may still be ending when the next run starts, and on
# one CPU that slows whichever tool comes next.
WINE_PAUSE_SECONDS = 0.3
_bench_cpu = []


def bench_cpu():
    """The CPU the one-file runs are pinned to, the same for every tool, so
    that the scheduler's choice of cores favours none of them: of the CPUs
    this process may use, the one that was idlest over half a second when
    it was first asked for (a shared machine may keep others busy)."""
    if not _bench_cpu:
        def idle():
            times = {}
            with open("/proc/stat") as f:
                for line in f:
                    fields = line.split()
                    if fields[0].startswith("cpu") and fields[0][3:].isdigit():
                        times[int(fields[0][3:])] = int(fields[4]) + int(fields[5])
            return times
        before = idle()
        time.sleep(0.5)
        after = idle()
        _bench_cpu.append(max(sorted(os.sched_getaffinity(0)),
                              key=lambda cpu: after.get(cpu, 0) - before.get(cpu, 0)))
    return _bench_cpu[0]


def pinned(argv):
    return ["taskset", "-c", str(bench_cpu())] + argv


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def load(results):
    if os.path.exists(results):
        with open(results) as f:
            return json.load(f)
    return {}


def save(results, figures):
    with open(results, "w") as f:
        json.dump(figures, f, indent=1)


def hyperfine(commands, runs, warmup, env, cwd=None, pause=0):
    """Times commands (name -> argv) with hyperfine, without a shell, after a
    pause of pause seconds before each run when pause is set. Returns
    name -> {mean, stddev, median, min, times} in seconds."""
    out = tempfile.mktemp(suffix=".json")
    argv = ["hyperfine", "-N", "--style", "none", "--runs", str(runs), "--warmup", str(warmup),
            "--export-json", out]
    if pause:
        argv += ["--prepare", "sleep %g" % pause]
    for name, command in commands.items():
        argv += ["--command-name", name, " ".join(quote(a) for a in command)]
    subprocess.run(argv, env=env, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        data = json.load(f)
    os.unlink(out)
    return {r["command"]: {k: r[k] for k in ("mean", "stddev", "median", "min", "times")}
            for r in data["results"]}


def interleaved(commands, rounds, runs, env, pause=0):
    """hyperfine times each command's runs one after the other, so a machine
    whose load changes meanwhile favours one command over another. Here the
    commands take turns: rounds of runs each, in an order that rotates (with
    pause seconds before each run when set). The figures are over all runs of
    a command."""
    names = list(commands)
    times = {name: [] for name in names}
    for turn in range(rounds):
        order = names[turn % len(names):] + names[:turn % len(names)]
        timed = hyperfine({name: commands[name] for name in order}, runs=runs, warmup=3, env=env,
                          pause=pause)
        for name in names:
            times[name] += timed[name]["times"]
    figures = {}
    for name in names:
        t = sorted(times[name])
        mean = sum(t) / len(t)
        figures[name] = {"median": t[len(t) // 2], "mean": mean, "min": t[0],
                         "stddev": (sum((x - mean) ** 2 for x in t) / (len(t) - 1)) ** 0.5}
    return figures


def quote(arg):
    """hyperfine splits a command as a shell would, without running one."""
    if arg and all(c.isalnum() or c in "/._-=:%+,@" for c in arg):
        return arg
    return "'" + arg.replace("'", "'\\''") + "'"


def wait_for(predicate, timeout=10.0):
    """Polls predicate until it holds or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.005)
    return predicate()


# ---- native, one file -------------------------------------------------------

def private_home(top, document, command):
    """A HOME and XDG folders in which xdg-open, rifle and run-mailcap start
    `command FILE` for the document's type; returns the environment."""
    home = os.path.join(top, "home")
    config = os.path.join(home, ".config")
    data = os.path.join(home, ".local", "share")
    for d in (os.path.join(config, "ranger"), os.path.join(data, "applications"),
              os.path.join(top, "xdg-config"), os.path.join(top, "xdg-data")):
        os.makedirs(d, exist_ok=True)
    # xdg-open without a desktop: the type from `file` (text/plain), then the
    # default application of mimeapps.list.
    with open(os.path.join(data, "applications", "pondel-bench.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=bench\nExec=%s %%f\n"
                "MimeType=text/plain;\n" % command)
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ntext/plain=pondel-bench.desktop\n")
    with open(os.path.join(config, "ranger", "rifle.conf"), "w") as f:
        f.write('ext bench = %s -- "$@"\n' % command)
    with open(os.path.join(home, ".mime.types"), "w") as f:
        f.write("application/x-pondel-bench bench\n")
    with open(os.path.join(home, ".mailcap"), "w") as f:
        f.write("application/x-pondel-bench; %s %%s\n" % command)
    return {"HOME": home, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
            "XDG_CONFIG_DIRS": os.path.join(top, "xdg-config"),
            "XDG_DATA_DIRS": os.path.join(top, "xdg-data"), "TERM": "dumb"}


def one_file_native(figures):
    top = tempfile.mkdtemp(prefix="pondel-bench-")
    try:
        document = os.path.join(top, "doc.bench")
        with open(document, "w") as f:
            f.write("a document\n")
        command = "touch"
        env = private_home(top, document, command)
        settings = os.path.join(top, "pondel.ini")
        with open(settings, "w") as f:
            f.write("[Pondel]\r\nFormVisible=0\r\n[Pattern1]\r\nMaskStr1=*.bench\r\n"
                    "ExecProg=%s $P\r\n" % command)
        tools = {name: pinned(argv) for name, argv in {
            "pondel": [PONDEL, "//c" + settings, document],
            "spawn floor": [SPAWN_FLOOR, command, document],
            "floor + locale": [SPAWN_FLOOR_LOCALE, command, document],
            "xdg-open": ["xdg-open", document],
            "rifle": ["rifle", "-c", os.path.join(env["XDG_CONFIG_HOME"], "ranger", "rifle.conf"),
                      document],
            "run-mailcap": ["run-mailcap", "--action=view", document],
        }.items()}
        working = {}
        for name, argv in tools.items():
            # Each must really start the command: it touches the document.
            os.utime(document, (0, 0))
            subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            if wait_for(lambda: os.stat(document).st_mtime > 0):
                working[name] = argv
            else:
                print("bench: %s did not start the command; left out" % name, file=sys.stderr)
        figures["one_file_native"] = interleaved(working, rounds=5, runs=20, env=env)
        figures["one_file_native_cpu"] = bench_cpu()
    finally:
        shutil.rmtree(top, ignore_errors=True)


# ---- native, scaling -----------------------------------------------------------

def timed_runs(commands, cwd, runs):
    """Runs each of commands (argv lists) runs times after one warm-up run
    each, the commands taking turns run by run (in an order that rotates), so
    that a change of the machine's load meanwhile favours none of them; each
    run with its standard input and output on /dev/null. The argument lists
    are too long for one hyperfine command (one argument of the kernel holds
    at most 128 KiB), so the programs are started here with posix_spawn and
    waited for. Returns, per command, the median, mean and stddev of the wall
    time in seconds."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}
    walls = [[] for _ in commands]
    saved = os.getcwd()
    os.chdir(cwd)
    try:
        for run in range(runs + 1):
            for n in [(run + k) % len(commands) for k in range(len(commands))]:
                argv = commands[n]
                started = time.perf_counter()
                pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
                _, status = os.waitpid(pid, 0)
                wall = time.perf_counter() - started
                if os.waitstatus_to_exitcode(status) != 0:
                    raise RuntimeError("%s failed in %s" % (argv[0], cwd))
                if run > 0:
                    walls[n].append(wall)
    finally:
        os.chdir(saved)
    figures = []
    for w in walls:
        mean = sum(w) / len(w)
        figures.append({"median": sorted(w)[len(w) // 2], "mean": mean,
                        "stddev": (sum((x - mean) ** 2 for x in w) / max(1, len(w) - 1)) ** 0.5})
    return figures


def peak_memory_kb(argv, cwd=None, env=None):
    """The peak resident set of one run, from GNU time, which forks (a child
    started by posix_spawn would count the starter's own memory, which it
    shares until the program is loaded)."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd, env=env,
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, check=True)
    return int(done.stderr.decode().strip().splitlines()[-1])


def scaling_case(folder, patterns, files, single):
    """Pondel and the list floor on the first files of a case folder."""
    paths = [os.path.join(folder, "files", "f%05d.dat" % i) for i in range(1, files + 1)]
    argv = [PONDEL, "//c" + os.path.join(folder, "pondel.ini")] + paths
    runs = 10 if files * patterns >= 100000 or (single == "0" and files >= 1000) else 20
    pondel, floor = timed_runs(
        [argv, [LIST_FLOOR, "all" if single == "1" else "each", "/bin/true"] + paths], folder, runs)
    return {"files": files, "patterns": patterns, "single": single, "median": pondel["median"],
            "mean": pondel["mean"], "stddev": pondel["stddev"], "floor": floor["median"],
            "floor_mean": floor["mean"], "peak_kb": peak_memory_kb(argv, folder)}


def scaling(figures):
    top = tempfile.mkdtemp(prefix="pondel-bench-scaling-")
    cases = []
    try:
        for single, pattern_counts in (("1", PATTERN_COUNTS), ("0", SINGLE_PROC_0_PATTERNS)):
            for patterns in pattern_counts:
                folder = os.path.join(top, "p%d-s%s" % (patterns, single))
                subprocess.run([sys.executable, MAKE_CASE, folder, str(patterns),
                                str(max(FILE_COUNTS)), "/bin/true", single], check=True,
                               stdout=subprocess.DEVNULL)
                for files in FILE_COUNTS:
                    cases.append(scaling_case(folder, patterns, files, single))
        figures["scaling"] = cases
        figures["one_file_patterns"] = one_file_patterns(top)
    finally:
        shutil.rmtree(top, ignore_errors=True)


def one_file_patterns(top):
    """One file over each pattern count (SingleProc 1), the runs taking turns:
    the cases of the scaling table are timed one after the other, so a change
    of the machine's load between them moves their ratios; here it cannot."""
    document = os.path.join(top, "p1-s1", "files", "f00001.dat")
    commands = [[PONDEL, "//c" + os.path.join(top, "p%d-s1" % patterns, "pondel.ini"), document]
                for patterns in PATTERN_COUNTS]
    timed = timed_runs(commands, top, ONE_FILE_PATTERN_RUNS)
    return {str(patterns): figures for patterns, figures in zip(PATTERN_COUNTS, timed)}


def settings_of_size(size):
    """A settings file of about size bytes: [Pattern1] takes the files, and
    sections that no read asks for fill the rest, as a large settings file of
    many programs would (10,000 sections for 1 MB)."""
    lines = ["[Pondel]", "FormVisible=0", "[Pattern1]", "MaskStr1=*.dat",
             "ExecProg=/bin/true $P", "SingleProc=1", "[Default]", "ExecProg=/bin/true $P"]
    parts = ["\r\n".join(lines) + "\r\n"]
    length = len(parts[0])
    n = 0
    while length < size:
        n += 1
        parts.append("[Program%05d]\r\nExecProg=/usr/bin/program%05d $P\r\nExecState=-1\r\n"
                     "ExecPath=\r\nSingleProc=0\r\nUseDosName=0\r\n" % (n, n))
        length += len(parts[-1])
    return "".join(parts)


def settings_sizes(figures):
    top = tempfile.mkdtemp(prefix="pondel-bench-settings-")
    cases = []
    try:
        os.makedirs(os.path.join(top, "files"))
        paths = [os.path.join(top, "files", "f%05d.dat" % i)
                 for i in range(1, max(SETTINGS_FILE_COUNTS) + 1)]
        for path in paths:
            open(path, "w").close()
        for size in SETTINGS_SIZES:
            settings = os.path.join(top, "pondel-%d.ini" % size)
            with open(settings, "w", newline="") as f:
                f.write(settings_of_size(size))
            for files in SETTINGS_FILE_COUNTS:
                argv = [PONDEL, "//c" + settings] + paths[:files]
                pondel, floor = timed_runs(
                    [argv, [LIST_FLOOR, "--read", settings, "all", "/bin/true"] + paths[:files]],
                    top, 20)
                cases.append({"size": os.path.getsize(settings), "files": files,
                              "median": pondel["median"], "mean": pondel["mean"],
                              "stddev": pondel["stddev"], "floor": floor["median"],
                              "floor_mean": floor["mean"]})
        figures["settings_sizes"] = cases
    finally:
        shutil.rmtree(top, ignore_errors=True)


# ---- Wine, one file -------------------------------------------------------------

def to_windows(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def stamped(stamp_file):
    try:
        with open(stamp_file) as f:
            return f.read().strip() != ""
    except OSError:
        return False


def time_to_start(argv, stamp_file, env):
    """Seconds from the start of argv to the moment stamp.exe ran."""
    if os.path.exists(stamp_file):
        os.unlink(stamp_file)
    started = time.time_ns()
    subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    if not wait_for(lambda: stamped(stamp_file), timeout=30):
        raise RuntimeError("stamp.exe did not run for %r" % argv)
    with open(stamp_file) as f:
        ran = (int(f.read().strip()) - FILETIME_UNIX_EPOCH) * 100
    return (ran - started) / 1e9


def one_file_wine(figures):
    top = tempfile.mkdtemp(prefix="pondel-bench-wine-")
    try:
        env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
        document = os.path.join(top, "doc.bench")
        settings = os.path.join(top, "pondel.ini")
        with open(settings, "w") as f:
            f.write("[Pondel]\r\nFormVisible=0\r\n[Pattern1]\r\nMaskStr1=*.bench\r\n"
                    "ExecProg=%s $P\r\n" % to_windows(STAMP_EXE))
        tools = {
            "pondel.exe": pinned(["wine", PONDEL_EXE, "//c" + to_windows(settings),
                                  to_windows(document)]),
            "CreateProcessA floor": pinned(["wine", CREATE_PROCESS_EXE, to_windows(STAMP_EXE),
                                            to_windows(document)]),
            "floor staying 1 s": pinned(["wine", CREATE_PROCESS_STAYS_EXE, to_windows(STAMP_EXE),
                                         to_windows(document)]),
        }
        # The tools take turns in an order that rotates, so that none always
        # follows the same one, with a pause before each run, so that none
        # starts while the program of the run before is still ending.
        names = list(tools)
        times = {name: [] for name in tools}
        for run in range(WINE_RUNS):
            for name in names[run % len(names):] + names[:run % len(names)]:
                time.sleep(WINE_PAUSE_SECONDS)
                times[name].append(time_to_start(tools[name], document, env))
        starts = {name: {"median": median(t), "min": min(t)} for name, t in times.items()}
        ends = interleaved(tools, rounds=2, runs=5, env=env, pause=WINE_PAUSE_SECONDS)
        # None shows a window, so the floors serve for memory too: what Wine
        # takes for a process that starts one program.
        memory = {name: [] for name in tools}
        for run in range(5):
            for name in names[run % len(names):] + names[:run % len(names)]:
                time.sleep(WINE_PAUSE_SECONDS)
                memory[name].append(peak_memory_kb(tools[name], env=env))
        figures["one_file_wine"] = {name: {"start": starts[name], "end": ends[name],
                                           "peak_kb": median(memory[name])}
                                    for name in tools}
        figures["one_file_wine_cpu"] = bench_cpu()
    finally:
        shutil.rmtree(top, ignore_errors=True)


# ---- file sizes -------------------------------------------------------------------

def file_sizes(figures):
    """Each program's size as built, the size of the same file stripped of
    everything but what runs (objcopy --strip-all), and its debug file."""
    programs = {"pondel.exe": (PONDEL_EXE, "i686-w64-mingw32-objcopy"),
                "pondel-check.exe": (PONDEL_CHECK_EXE, "i686-w64-mingw32-objcopy"),
                "pondel": (PONDEL, "objcopy"),
                "pondel-check": (PONDEL_CHECK, "objcopy")}
    sizes = {}
    for name, (path, objcopy) in programs.items():
        if not os.path.exists(path):
            print("bench: %s is not built; left out" % path, file=sys.stderr)
            continue
        stripped = tempfile.mktemp()
        try:
            subprocess.run([objcopy, "--strip-all", path, stripped], check=True)
            stripped_size = os.path.getsize(stripped)
        finally:
            if os.path.exists(stripped):
                os.unlink(stripped)
        debug = path + ".debug"
        sizes[name] = {"built": os.path.getsize(path), "stripped": stripped_size,
                       "debug": os.path.getsize(debug) if os.path.exists(debug) else None}
    figures["file_sizes"] = sizes


# ---- the table ------------------------------------------------------------------

def ms(seconds):
    return "%.2f ms" % (seconds * 1000)


def table(figures):
    lines = []
    native = figures.get("one_file_native")
    if native:
        base = native["pondel"]["median"]
        lines += ["One file, native, pinned to CPU %s (hyperfine, 5 rounds of 20 runs taking"
                  % figures.get("one_file_native_cpu", "?"),
                  "turns; ratio = tool / pondel, of the medians of the 100 runs)",
                  "  %-14s %12s %12s %10s" % ("tool", "median", "mean ± σ", "ratio")]
        for name, t in native.items():
            lines.append("  %-14s %12s %12s %9.2fx" % (
                name, ms(t["median"]), "%.2f±%.2f" % (t["mean"] * 1000, t["stddev"] * 1000),
                t["median"] / base))
        for floor in ("spawn floor", "floor + locale"):
            if floor in native:
                lines.append("  pondel / %s: %.2fx" % (floor, base / native[floor]["median"]))
        lines.append("")
    wine = figures.get("one_file_wine")
    if wine:
        lines += ["One file, Win32 under Wine, FormVisible=0, pinned to CPU %s (to the start:"
                  % figures.get("one_file_wine_cpu", "?"),
                  "median of %d runs taking turns; to the end: of 10; peak resident set: of 5;"
                  % WINE_RUNS,
                  "ratio = pondel.exe / the floor, or / the floor that stays as long as",
                  "pondel.exe's timer keeps it)",
                  "  %-22s %14s %14s %12s" % ("", "to the start", "to the end", "peak memory"),
                  ]
        for name, t in wine.items():
            lines.append("  %-22s %14s %14s %9d KB" % (name, ms(t["start"]["median"]),
                                                       ms(t["end"]["median"]), t["peak_kb"]))
        p = wine["pondel.exe"]
        for name, base in (("CreateProcessA floor", "ratio"), ("floor staying 1 s", "ratio, staying")):
            if name in wine:
                f = wine[name]
                lines.append("  %-22s %13.2fx %13.2fx %11.2fx" % (
                    base, p["start"]["median"] / f["start"]["median"],
                    p["end"]["median"] / f["end"]["median"], p["peak_kb"] / f["peak_kb"]))
        lines.append("")
    sizes = figures.get("file_sizes")
    if sizes:
        lines += ["File sizes (as built; stripped = objcopy --strip-all of it; debug = the",
                  "PROGRAM.debug beside it; ratio = as built / stripped)",
                  "  %-18s %12s %12s %8s %12s" % ("program", "as built", "stripped", "ratio",
                                                  "debug")]
        for name, size in sizes.items():
            debug = "%d B" % size["debug"] if size["debug"] is not None else "none"
            lines.append("  %-18s %10d B %10d B %7.2fx %12s" % (
                name, size["built"], size["stripped"], size["built"] / size["stripped"], debug))
        lines.append("")
    lines += scaling_table(figures.get("scaling"))
    lines += one_file_patterns_table(figures.get("one_file_patterns"))
    lines += settings_table(figures.get("settings_sizes"))
    print("\n".join(lines))


def scaling_table(cases):
    """The scaling cases with their floor, and the flatness: the cost of each
    file past 1,000 (from 1,000 to 10,000 files), for Pondel and the floor."""
    if not cases:
        return []
    lines = ["Scaling, native: files matching only the last of P patterns of 5 masks, starts",
             "to /bin/true; floor = build/bench/list_floor making the same lists of at most",
             "1,023 bytes (SingleProc 1) or one file each (0), the same starts (median of",
             "20 runs taking turns with the floor's, 10 from 100,000 file-pattern pairs or",
             "1,000 starts up; peak resident set of one run)",
             "  %6s %8s %7s %11s %11s %7s %11s %8s" % ("single", "patterns", "files", "pondel",
                                                     "floor", "ratio", "per file", "peak")]
    for c in cases:
        single = c.get("single", "1")
        lines.append("  %6s %8d %7d %11s %11s %6.2fx %8.2f µs %5d KB" % (
            single, c["patterns"], c["files"], ms(c["median"]), ms(c["floor"]),
            c["median"] / c["floor"], c["median"] / c["files"] * 1e6, c["peak_kb"]))
    lines.append("  Flatness: the cost of each file past 1,000 (the run at 10,000 files less the")
    lines.append("  run at 1,000, per file), against the floor's; start-up is not in it:")
    by = {(c.get("single", "1"), c["patterns"], c["files"]): c for c in cases}
    for (single, patterns, files) in sorted(by):
        if files != 10000 or (single, patterns, 1000) not in by:
            continue
        high, low = by[(single, patterns, 10000)], by[(single, patterns, 1000)]
        pondel = (high["median"] - low["median"]) / 9000
        floor = (high["floor"] - low["floor"]) / 9000
        lines.append("    SingleProc %s, %3d patterns: %8.2f µs a file, floor %6.2f µs: %5.2fx" % (
            single, patterns, pondel * 1e6, floor * 1e6, pondel / floor))
    lines.append("")
    return lines


def one_file_patterns_table(figures):
    """One file over 1, 10 and 100 patterns, timed in turns."""
    if not figures:
        return []
    base = figures[str(PATTERN_COUNTS[0])]["median"]
    lines = ["One file over 1, 10 and 100 patterns of the scaling cases (SingleProc 1), the",
             "three taking turns (median of %d runs each; ratio = / one pattern)"
             % ONE_FILE_PATTERN_RUNS]
    for patterns in PATTERN_COUNTS:
        f = figures[str(patterns)]
        lines.append("  %3d patterns %11s %7.2fx" % (patterns, ms(f["median"]),
                                                    f["median"] / base))
    lines.append("")
    return lines


def settings_table(cases):
    if not cases:
        return []
    lines = ["Settings files of 1 KB to 10 MB, native: [Pattern1] takes the files, the rest",
             "is sections no read asks for; read floor = build/bench/list_floor --read, which",
             "reads the whole file and finds its lines, then makes the same lists and starts",
             "(median of 20 runs taking turns with the floor's; ratio = / the run with the",
             "1 KB file; / floor = run / read floor)",
             "  %10s %6s %11s %8s %11s %8s %8s" % ("settings", "files", "run", "ratio",
                                                  "read floor", "ratio", "/ floor")]
    smallest = min(x["size"] for x in cases)
    base = {c["files"]: c for c in cases if c["size"] == smallest}
    for c in cases:
        floor = c.get("floor")
        floor_columns = ("%11s %7.2fx %7.2fx" % (ms(floor), floor / base[c["files"]]["floor"],
                                                 c["median"] / floor)
                         if floor and base[c["files"]].get("floor") else "")
        lines.append("  %8d B %6d %11s %7.2fx %s" % (c["size"], c["files"], ms(c["median"]),
                                                    c["median"] / base[c["files"]]["median"],
                                                    floor_columns))
    lines.append("")
    return lines


def main():
    part, results = sys.argv[1], sys.argv[2]
    figures = load(results)
    if part == "native":
        one_file_native(figures)
        scaling(figures)
        settings_sizes(figures)
    elif part == "wine":
        one_file_wine(figures)
    elif part == "sizes":
        file_sizes(figures)
    elif part == "table":
        table(figures)
        return
    else:
        sys.exit("usage: bench.py native|wine|sizes|table RESULTS")
    save(results, figures)


if __name__ == "__main__":
    main()
