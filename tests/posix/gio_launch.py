"""Starts a desktop entry with files through GIO, as the file managers of the
desktops start an application: python3 gio_launch.py ENTRY FILE...

Each FILE is a path (relative ones read from the current directory). Run by
the system's Python, which has the GObject bindings (python3-gi), by
tests/posix/test_editor_stand_in.py, which compares what GIO starts with what
Pondel starts for the same entry and files. The programs GIO starts inherit
this one's standard output, so a caller that reads it to its end has waited
for them. Exit status: 0 when GIO started the entry, 1 when it refused to
(the message on standard error), 2 when GIO does not take the file for a
desktop entry at all."""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def main(argv):
    entry = Gio.DesktopAppInfo.new_from_filename(argv[1])
    if entry is None:
        sys.stderr.write("GIO does not read %s as a desktop entry\n" % argv[1])
        return 2
    files = [Gio.File.new_for_path(name) for name in argv[2:]]
    try:
        return 0 if entry.launch(files, None) else 1
    except GLib.Error as error:
        sys.stderr.write(error.message + "\n")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
