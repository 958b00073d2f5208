"""How pondel-check's check of a settings file grows with its patterns. For
each shape of settings and each count of patterns it writes a settings file,
runs `pondel-check --settings FILE` once and prints the time, the peak
resident set and the summary line. A cost that is linear (or n log n) in the
patterns shows as a time per pattern that stays about the same from one
count to the next; a quadratic one as a time per pattern that grows with the
count. It is not a test: nothing here asserts a time.

  extensions   one mask each, every one its own extension (*.e1, *.e2, ...)
  five masks   the scaling case of bench.py: five masks each (*.p1m1 ...)
  shadowed     every pattern *.txt and *.TXT: each one after the first is
               taken first by the first (a finding per pattern)
  mixed        in turn: an extension, a name (nameN.*), a mask that an earlier
               *.txt takes first, a mask that an earlier pattern already has,
               a misspelt key, a key twice and a mask after a gap

usage: python3 bench/check_scaling.py [--check PROGRAM] [--most SECONDS] [COUNT...]
  --check   the pondel-check to run (default: build/native/pondel-check)
  --most    stop a run after SECONDS (default 180) and print it as stopped
  COUNT     the pattern counts (default: 2000 8000 200000)
"""
import os
import subprocess
import sys
import tempfile
import time

from make_case import settings_text

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
PROGRAM_KEYS = ["[Pondel]", "Version=0.21", "FormVisible=0", "IniEdit=/bin/true x",
                "[Default]", "ExecProg=/bin/true $P"]
COMMAND = ["ExecProg=/bin/true $P"]


def extensions(patterns):
    lines = list(PROGRAM_KEYS)
    for n in range(1, patterns + 1):
        lines += ["[Pattern%d]" % n, "MaskStr1=*.e%d" % n] + COMMAND
    return lines


def five_masks(patterns):
    return settings_text(patterns, "/bin/true").split("\r\n")


def shadowed(patterns):
    lines = list(PROGRAM_KEYS)
    for n in range(1, patterns + 1):
        lines += ["[Pattern%d]" % n, "MaskStr1=*.txt", "MaskStr2=*.TXT"] + COMMAND
    return lines


def mixed(patterns):
    lines = list(PROGRAM_KEYS) + ["[Pattern1]", "MaskStr1=*.txt"] + COMMAND
    kinds = [
        lambda n: ["MaskStr1=*.e%d" % n],
        lambda n: ["MaskStr1=name%d.*" % n],
        lambda n: ["MaskStr1=a%d*.txt" % n, "MaskStr2=*.f%d" % n],
        lambda n: ["MaskStr1=*.e%d" % (n - 4), "MaskStr2=*.g%d" % n],
        lambda n: ["MaskStr1=*.h%d" % n, "ExecProgs=/bin/true $P"],
        lambda n: ["MaskStr1=*.i%d" % n, "MaskStr1=*.j%d" % n],
        lambda n: ["MaskStr1=*.k%d" % n, "MaskStr3=*.l%d" % n],
    ]
    for n in range(2, patterns + 1):
        lines += ["[Pattern%d]" % n] + kinds[n % len(kinds)](n) + COMMAND
    return lines


SHAPES = [("extensions", extensions), ("five masks", five_masks), ("shadowed", shadowed),
          ("mixed", mixed)]


def run(check, settings, most, folder):
    """(seconds, peak resident KB, summary line); seconds None when stopped.
    The peak is GNU time's (the resident set of the check alone)."""
    peak = os.path.join(folder, "peak")
    start = time.monotonic()
    try:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak, check, "--settings",
                               settings], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=most)
    except subprocess.TimeoutExpired:
        return None, 0, ""
    seconds = time.monotonic() - start
    with open(peak) as f:
        kilobytes = int(f.read().split()[-1])
    lines = done.stdout.decode("utf-8", "replace").splitlines()
    return seconds, kilobytes, lines[-1] if lines else ""


def main():
    args = sys.argv[1:]
    check = os.path.join(ROOT, "build", "native", "pondel-check")
    most = 180.0
    while args and args[0] in ("--check", "--most"):
        if args[0] == "--check":
            check = os.path.abspath(args[1])
        else:
            most = float(args[1])
        args = args[2:]
    counts = [int(a) for a in args] or [2000, 8000, 200000]
    print("pondel-check --settings FILE: %s (one run each, stopped after %g s)" % (check, most))
    print("  %-11s %9s %11s %14s %10s  %s" % ("shape", "patterns", "run", "per pattern",
                                              "peak", "summary"))
    with tempfile.TemporaryDirectory() as folder:
        for name, shape in SHAPES:
            for count in counts:
                settings = os.path.join(folder, "pondel.ini")
                with open(settings, "w", newline="") as f:
                    for line in shape(count):
                        f.write(line + "\n")
                seconds, peak, summary = run(check, settings, most, folder)
                if seconds is None:
                    print("  %-11s %9d %11s %14s" % (name, count, "> %.0f s" % most,
                                                     "(stopped)"), flush=True)
                    continue
                print("  %-11s %9d %9.2f s %11.2f µs %7d KB  %s" % (
                    name, count, seconds, seconds / count * 1e6, peak, summary), flush=True)


if __name__ == "__main__":
    main()
