"""The desktop's default application for text files, as Pondel chooses it for
notepad.exe's stand-in, against GIO itself: for each tree of private XDG
folders (lists, caches, entries, the MIME database's aliases), GIO's
Gio.AppInfo.get_default_for_type('text/plain') and get_all_for_type, run by
the system's Python, beside what pondel-check names and what the native
layer lists (tests/tools/native/desktop_applications). Each entry runs a
program of its own, so the program that Pondel would start tells which file
it took. Where Pondel keeps a difference, the case names it and says what
Pondel does instead."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from posixlib import NATIVE_DIR, PROBE, SYSTEM_PYTHON, TempDirTest, gio_available

CHECK = os.path.join(NATIVE_DIR, "pondel-check")
LISTER = os.path.join(NATIVE_DIR, "tests", "tools", "native", "desktop_applications")
TIMEOUT = 60

GIO_QUERY = r'''
import json, sys, gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
default = Gio.AppInfo.get_default_for_type("text/plain", False)
print(json.dumps({
    "default": default and {"id": default.get_id(), "file": default.get_filename(),
                            "hidden": default.get_is_hidden()},
    "all": [a.get_id() for a in Gio.AppInfo.get_all_for_type("text/plain")]}))
'''



class Tree:
    """Private XDG folders: the user's (home), two system data folders (s1,
    s2) and two system configuration folders (e1, e2); programs in bin."""

    def __init__(self, root):
        self.root = root
        self.home = os.path.join(root, "home")
        self.bin = os.path.join(root, "bin")
        os.makedirs(self.bin)
        self.desktop = None

    def path(self, where):
        return {"config": os.path.join(self.home, ".config"),
                "home": os.path.join(self.home, ".local", "share")}.get(
                    where, os.path.join(self.root, where))

    def write(self, where, name, text):
        path = os.path.join(self.path(where), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return path

    def program(self, name):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(path, 0o755)
        return path

    def app(self, where, name, program="", body=None, more=""):
        """An entry whose Exec runs program (made in bin; "" for none made)."""
        if body is None:
            body = "[Desktop Entry]\nType=Application\nName=n\nExec=%s %%F\n%s" % (
                program or "missing-program", more)
        if program:
            self.program(program)
        return self.write(where, "applications/" + name, body)

    def cache(self, where, *names):
        self.write(where, "applications/mimeinfo.cache",
                   "[MIME Cache]\ntext/plain=%s;\n" % ";".join(names))

    def env(self):
        env = {"PATH": self.bin + ":/usr/bin:/bin", "HOME": self.home, "LANG": "C.UTF-8",
               "XDG_DATA_HOME": self.path("home"), "XDG_CONFIG_HOME": self.path("config"),
               "XDG_DATA_DIRS": self.path("s1") + ":" + self.path("s2"),
               "XDG_CONFIG_DIRS": self.path("e1") + ":" + self.path("e2"),
               "DISPLAY": ":31999"}
        if self.desktop is not None:
            env["XDG_CURRENT_DESKTOP"] = self.desktop
        return env

    def gio(self):
        done = subprocess.run([SYSTEM_PYTHON, "-c", GIO_QUERY], env=self.env(), capture_output=True,
                              text=True, timeout=TIMEOUT)
        if done.returncode != 0:
            raise AssertionError(done.stderr)
        return json.loads(done.stdout)

    def pondel_choice(self):
        """pondel-check's stand-in for notepad.exe: (entry id, program), or None."""
        settings = self.write("", "pondel.ini",
                              "[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n")
        doc = self.write("", "notes.txt", "notes\n")
        done = subprocess.run([CHECK, "--settings", settings, "--json", doc], env=self.env(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=TIMEOUT)
        commands = [json.loads(line) for line in done.stdout.splitlines()
                    if json.loads(line).get("kind") == "command"]
        if len(commands) != 1:
            raise AssertionError(done.stdout + done.stderr)
        command = commands[0]
        return (command["stand_in"], os.path.basename(command["program"])) if command["starts"] \
            else None

    def pondel_list(self):
        done = subprocess.run([LISTER], env=self.env(), capture_output=True, text=True,
                              timeout=TIMEOUT, cwd=self.root)
        return [{k: bytes.fromhex(v).decode() if isinstance(v, str) else v
                 for k, v in json.loads(line).items()} for line in done.stdout.splitlines()]


def entry(more="", program="prog", type_="Application"):
    return "[Desktop Entry]\nType=%s\nName=n\nExec=%s %%F\n%s" % (type_, program, more)


def default_list(ids, group="Default Applications", key="text/plain"):
    return "[%s]\n%s=%s\n" % (group, key, ids)


# Each case: a name, the tree it builds, what GIO chooses (entry id and the
# program of the file it took, or None), and, for a difference Pondel keeps,
# why and what Pondel chooses instead. "all": GIO's get_all_for_type equals
# the ids of Pondel's list (cases without defaults where every program is
# there).
def c_cache(t):
    t.app("s2", "a.desktop", "prog-a")
    t.app("s2", "b.desktop", "prog-b")
    t.cache("s2", "a.desktop", "b.desktop")


def c_configuration_default_before_data_default(t):
    c_cache(t)
    t.write("home", "applications/mimeapps.list", default_list("a.desktop"))
    t.write("e1", "mimeapps.list", default_list("b.desktop"))


def c_user_removes_system_association(t):
    c_cache(t)
    t.write("config", "mimeapps.list", default_list("a.desktop", "Removed Associations"))


def c_system_removal_keeps_user_addition(t):
    t.app("s2", "a.desktop", "prog-a")
    t.app("s2", "b.desktop", "prog-b")
    t.cache("s2", "b.desktop")
    t.write("config", "mimeapps.list", default_list("a.desktop", "Added Associations"))
    t.write("e1", "mimeapps.list", default_list("a.desktop", "Removed Associations"))


def c_folder_by_folder(t):
    t.app("s2", "a.desktop", "prog-a")
    t.app("s2", "b.desktop", "prog-b")
    t.cache("s1", "a.desktop")
    t.write("s2", "applications/mimeapps.list", default_list("b.desktop", "Added Associations"))


def c_own_removal_keeps_own_cache(t):
    c_cache(t)
    t.write("s2", "applications/mimeapps.list", default_list("a.desktop", "Removed Associations"))


def c_own_removal_with_addition(t):
    c_cache(t)
    t.app("s2", "c.desktop", "prog-c")
    t.write("s2", "applications/mimeapps.list", default_list("c.desktop", "Added Associations") +
            default_list("b.desktop", "Removed Associations"))


def c_earlier_entry_masks_association(t):
    c_cache(t)
    t.app("s1", "a.desktop", "prog-a1")


def c_every_desktop(t):
    c_cache(t)
    t.desktop = "One:Two:Three:Four"
    t.write("config", "four-mimeapps.list", default_list("b.desktop"))
    t.write("config", "mimeapps.list", default_list("a.desktop"))


def c_alias_in_list(t):
    c_cache(t)
    t.write("s1", "mime/aliases", "text/x-mine text/plain\n")
    t.write("config", "mimeapps.list", default_list("b.desktop", key="text/x-mine"))


def c_subfolder(t):
    t.app("s1", "x/y/z.desktop", "prog-z")
    t.write("config", "mimeapps.list", default_list("x-y-z.desktop"))


def c_no_way_out(t):
    # The name leads from the user's applications folder up to the tree's root.
    t.app("home", "other.desktop", "")
    t.write("", "foreign/evil.desktop", entry(program=t.program("evil")))
    t.write("config", "mimeapps.list", default_list("../../../../foreign/evil.desktop"))


def c_try_exec(t):
    c_cache(t)
    t.app("s2", "a.desktop", body=entry("TryExec=missing-program\n", t.program("prog-a")))


def c_type_link(t):
    c_cache(t)
    t.app("s2", "a.desktop", body=entry(program=t.program("prog-a"), type_="Link"))


def c_user_copy_cannot_start(t):
    c_cache(t)
    t.app("home", "a.desktop", "")
    t.write("config", "mimeapps.list", default_list("a.desktop"))
    t.app("s1", "a.desktop", "prog-a1")


def c_refused_user_copy(t):
    c_user_copy_cannot_start(t)
    t.app("home", "a.desktop", body=entry("junk line\n", t.program("prog-a0")))


def c_blanks_and_last_key(t):
    t.app("s2", "a.desktop", body="  [Desktop Entry]\n Type = Application\nExec = missing %%F\n"
          "\tExec\t=  %s %%F\n" % t.program("prog-last"))
    t.cache("s2", "a.desktop")


def c_long_exec_and_list(t):
    names = ["app%d.desktop" % i for i in range(70)]
    for name in names:
        t.app("s2", name, "")
    # A command of some 1,700 bytes: no fixed size drops it.
    t.app("s2", names[-1], body=entry(program=t.program("prog-long") + (" --x=" + "y" * 80) * 20))
    t.cache("s2", *names)


def c_hidden(t):
    c_cache(t)
    t.app("s2", "a.desktop", body=entry("Hidden=1\n", t.program("prog-a")))
    t.write("config", "mimeapps.list", default_list("a.desktop"))


def c_no_command(t):
    c_cache(t)
    t.app("s2", "a.desktop", body="[Desktop Entry]\nType=Application\nName=n\n")


def c_alias_without_last_newline(t):
    c_cache(t)
    t.write("s1", "mime/aliases", "text/x-mine text/plain")
    t.write("config", "mimeapps.list", default_list("b.desktop", key="text/x-mine"))


def c_alias_given_twice(t):
    c_cache(t)
    t.write("s1", "mime/aliases", "text/x-mine text/plain\n")
    t.write("s2", "mime/aliases", "text/x-mine text/x-other\n")
    t.write("config", "mimeapps.list", default_list("b.desktop", key="text/x-mine"))


def c_parent_type(t):
    c_cache(t)
    t.write("s1", "mime/subclasses", "text/plain text/x-parent\n")
    t.write("config", "mimeapps.list", default_list("b.desktop", key="text/x-parent"))
    t.cache("s2", "a.desktop")
    t.app("s2", "a.desktop", "")


CASES = [
    # (build, GIO's choice, all, kept difference: (why, Pondel's choice))
    (c_cache, ("a.desktop", "prog-a"), True, None),
    (c_configuration_default_before_data_default, ("b.desktop", "prog-b"), False, None),
    (c_user_removes_system_association, ("b.desktop", "prog-b"), True, None),
    (c_system_removal_keeps_user_addition, ("a.desktop", "prog-a"), True, None),
    (c_folder_by_folder, ("a.desktop", "prog-a"), True, None),
    (c_own_removal_keeps_own_cache, ("a.desktop", "prog-a"), True, None),
    (c_own_removal_with_addition, ("c.desktop", "prog-c"), True, None),
    (c_earlier_entry_masks_association, ("b.desktop", "prog-b"), True, None),
    (c_every_desktop, ("b.desktop", "prog-b"), False, None),
    (c_alias_in_list, ("b.desktop", "prog-b"), False, None),
    (c_subfolder, ("x-y-z.desktop", "prog-z"), False, None),
    (c_no_way_out, None, False, None),
    (c_try_exec, ("b.desktop", "prog-b"), True, None),
    (c_type_link, ("b.desktop", "prog-b"), True, None),
    (c_user_copy_cannot_start, ("a.desktop", "prog-a1"), False, None),
    (c_refused_user_copy, ("a.desktop", "prog-a1"), False, None),
    (c_blanks_and_last_key, ("a.desktop", "prog-last"), True, None),
    (c_long_exec_and_list, ("app69.desktop", "prog-long"), False, None),
    (c_hidden, ("a.desktop", "prog-a"), False,
     ("a hidden entry is deleted, as the desktop entry rules say, though GIO takes it for "
      "the default", ("b.desktop", "prog-b"))),
    (c_no_command, ("a.desktop", None), False,
     ("an entry without a command cannot open the file: Pondel tries the next, where GIO's "
      "default is an application it cannot start", ("b.desktop", "prog-b"))),
    (c_alias_without_last_newline, ("a.desktop", "prog-a"), False,
     ("the aliases' last line counts whole without its newline, where GIO's MIME reader "
      "cuts its last character", ("b.desktop", "prog-b"))),
    (c_alias_given_twice, ("a.desktop", "prog-a"), False,
     ("an alias given twice takes the first folder's line, the folders' order of "
      "precedence, where GIO's pick follows its sorted table", ("b.desktop", "prog-b"))),
    (c_parent_type, ("b.desktop", "prog-b"), False,
     ("the MIME database's subclasses are not read: the shared database gives text/plain "
      "no parent, and only a private one can", None)),
]


@unittest.skipUnless(gio_available(), "GIO's Python bindings (python3-gi, gir1.2-glib-2.0) "
                     "are not installed: scripts/setup.sh native installs them")
class DesktopApplications(unittest.TestCase):
    def tree(self):
        root = tempfile.mkdtemp(prefix="pondel-desktop-")
        self.addCleanup(shutil.rmtree, root, True)
        return Tree(root)

    def test_the_default_is_gios_but_for_the_differences_named(self):
        for build, gio_choice, compare_all, kept in CASES:
            with self.subTest(case=build.__name__):
                t = self.tree()
                build(t)
                gio = t.gio()
                default = gio["default"]
                found = default and (default["id"], default_program(default["file"]))
                self.assertEqual(gio_choice, found, "GIO itself chose otherwise")
                expected = gio_choice if kept is None else kept[1]
                self.assertEqual(expected, t.pondel_choice())
                if compare_all:
                    ids = []
                    for application in t.pondel_list():
                        if application["id"] not in ids:
                            ids.append(application["id"])
                    self.assertEqual(gio["all"], ids)


def default_program(path):
    """The program of the entry at path as GIO takes it: the last Exec key's
    first word (the entries here quote nothing)."""
    with open(path, "rb") as f:
        lines = [line.strip() for line in f.read().decode().splitlines()]
    execs = [line.split("=", 1)[1].strip() for line in lines
             if line.split("=", 1)[0].strip() == "Exec"]
    return os.path.basename(execs[-1].split()[0]) if execs else None


class DesktopStart(TempDirTest):
    """The real start: the user's copy of the default cannot start (its
    program is missing), so Pondel starts the system copy of the same entry,
    a probe, with the file, as GIO would."""

    def test_the_next_folders_copy_of_the_default_starts(self):
        t = Tree(os.path.join(self.dir, "desktop"))
        t.app("home", "editor.desktop", "")
        t.write("s1", "applications/editor.desktop",
                entry(program=PROBE + " --editor"))
        t.write("config", "mimeapps.list", default_list("editor.desktop"))
        settings = t.write("", "pondel.ini",
                           "[Pondel]\nFormVisible=0\n[Pattern1]\nMaskStr1=*.*\n"
                           "ExecProg=notepad.exe $P\n")
        doc = t.write("", "notes.txt", "notes\n")
        env = t.env()
        env["PONDEL_PROBE_LOG"] = self.log
        env["PATH"] = t.bin + ":/usr/bin:/bin"
        done = self.run_pondel(["//c" + settings, doc], env=env)
        self.assertEqual(0, done.returncode, done.output)
        starts = self.starts()
        self.assertEqual([[PROBE.encode(), b"--editor", doc.encode()]],
                         [s["argv"] for s in starts])


if __name__ == "__main__":
    unittest.main()
