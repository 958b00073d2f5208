"""Writes one scaling case of the benchmark: a settings file with PATTERNS
pattern sections of five masks each and FILES empty files that only the last
mask of the last pattern takes, so that every argument meets every mask of
every pattern (the worst case of the pattern stage). Every pattern starts
COMMAND with all its files in one command line (SingleProc 1), or each file in
a command of its own (SINGLE 0, as the settings Pondel creates have it).

usage: make_case.py FOLDER PATTERNS FILES [COMMAND [SINGLE]]
Prints the settings path; the files are FOLDER/files/f00001.dat, ...
"""
import os
import sys


def settings_text(patterns, command, single="1"):
    lines = ["[Pondel]", "Version=0.21", "FormVisible=0", "",
             "[Default]", "ExecProg=%s $P" % command, "SingleProc=%s" % single, ""]
    for n in range(1, patterns + 1):
        lines.append("[Pattern%d]" % n)
        for k in range(1, 6):
            last = n == patterns and k == 5
            lines.append("MaskStr%d=%s" % (k, "*.dat" if last else "*.p%dm%d" % (n, k)))
        lines += ["ExecProg=%s $P" % command, "ExecState=-1", "ExecPath=",
                  "SingleProc=%s" % single, "UseDosName=0", ""]
    return "\r\n".join(lines)


def main():
    folder, patterns, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    command = sys.argv[4] if len(sys.argv) > 4 else "/bin/true"
    single = sys.argv[5] if len(sys.argv) > 5 else "1"
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    settings = os.path.join(folder, "pondel.ini")
    with open(settings, "w", newline="") as f:
        f.write(settings_text(patterns, command, single))
    for i in range(1, files + 1):
        open(os.path.join(folder, "files", "f%05d.dat" % i), "w").close()
    print(settings)


if __name__ == "__main__":
    main()
