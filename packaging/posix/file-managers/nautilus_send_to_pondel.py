"""Send to Pondel from the context menu of GNOME Files (Nautilus).

Installed into nautilus-python/extensions/ of a data folder (/usr/share,
~/.local/share), where nautilus-python loads it when Nautilus starts. For a
selection of files and folders that all have a local path it adds the item
"Send to Pondel", which starts Pondel once with the whole selection: the
program itself, never a shell, with each path one argument.
"""
import os
import sys

from gi.repository import Gio, GLib, GObject, Nautilus

# The item's texts by language; English where a language has none.
TEXTS = {
    "en": ("Send to Pondel", "Start the program set up for each kind of file"),
    "ja": ("Pondel に送る", "ファイルの種類ごとに設定したプログラムを起動します"),
}


def texts():
    """The label and tip in the language GLib chooses for the desktop's own
    texts (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as the file managers choose
    a desktop file's translated keys."""
    for name in GLib.get_language_names():
        language = name.split(".")[0].split("@")[0]
        for key in (language, language.split("_")[0]):
            if key in TEXTS:
                return TEXTS[key]
    return TEXTS["en"]


def pondel_program():
    """The pondel of this file's own install (PREFIX/bin beside
    PREFIX/share/nautilus-python/extensions), else the one on PATH."""
    prefix = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))
    beside = os.path.join(prefix, "bin", "pondel")
    if os.path.isfile(beside) and os.access(beside, os.X_OK):
        return beside
    return GLib.find_program_in_path("pondel")


def local_paths(files):
    """The local path of every file, or None when one has none (a file in
    the trash, on a remote place without a local mount)."""
    paths = []
    for info in files:
        path = info.get_location().get_path()
        if not path:
            return None
        paths.append(path)
    return paths


class SendToPondel(GObject.GObject, Nautilus.MenuProvider):
    def __init__(self):
        super().__init__()
        # This file may be in more than one data folder (the package's in
        # /usr/share, a copy of the tarball's in ~/.local/share), and
        # nautilus-python loads each: the first loaded serves alone, so the
        # menu has one item.
        self.serves = not getattr(sys, "pondel_send_to_served", False)
        sys.pondel_send_to_served = True

    def get_file_items(self, *arguments):
        # Nautilus 43 and later pass the selection alone; earlier versions
        # passed the window first.
        files = arguments[-1]
        paths = local_paths(files) if files and self.serves else None
        program = pondel_program()
        if not paths or not program:
            return []
        label, tip = texts()
        item = Nautilus.MenuItem(name="SendToPondel::send", label=label, tip=tip, icon="pondel")
        item.connect("activate", self.send, program, paths)
        return [item]

    @staticmethod
    def send(_item, program, paths):
        # Started as a process of its own, not waited for (GIO reaps it), with
        # standard input from /dev/null: Pondel asks its questions in windows
        # of the desktop. A path passes as the bytes it is, in any encoding;
        # "--" keeps every path a file, whatever its first letter.
        Gio.Subprocess.new([program, "--"] + paths, Gio.SubprocessFlags.NONE)
