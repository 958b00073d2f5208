"""The native program's settings write keeps what was there. A Yes to the
creation question writes the fifteen default keys, one profile write each:
through a link (dangling too) into the file it names, the link staying a
link; into a file with a second name, both names keeping one file; into a
file of another owner, which keeps its owner; never through a link that
another user planted in a sticky folder. Another process appending to the
file meanwhile loses no line; two writers at once lose no key; a signal in
the middle of the writes leaves the file whole and no temporary file behind.
A file in UTF-16 is read, and gets its keys in UTF-16.

Where an owner or a planted link matters, the run is made as another user
(nobody, through setpriv) on files that root prepares."""
import os
import shutil
import signal
import stat
import subprocess
import sys
import threading
import time
import unittest

from posixlib import NATIVE_DIR, NOBODY, PONDEL, TempDirTest, read_ini

NOTICE = "    デフォルト値で設定ファイル(.ini)を更新しました."
NOT_WRITTEN = "[{}]\n設定ファイルを書き込めませんでした. 何も起動しません."
PROFILE_QUERY = os.path.join(NATIVE_DIR, "tests", "tools", "native", "profile_query")
# The rows of the default contents, in the order they are written.
DEFAULT_KEYS = [("pondel", k) for k in ("version", "information", "iniedit", "formvisible")] + [
    ("default", k) for k in ("execprog", "execstate", "execpath", "singleproc", "usedosname")] + [
    ("pattern1", k) for k in ("maskstr1", "execprog", "execstate", "execpath", "singleproc",
                              "usedosname")]
KEY_NAMES = {key for _, key in DEFAULT_KEYS}
# A user that owns the files another user prepared.
PLANTER = NOBODY - 1
OTHER_FILE = b"[Tools]\nx=1\n"

APPENDER = r"""
import os, signal, sys
stopped = []
signal.signal(signal.SIGTERM, lambda *_: stopped.append(1))
print("ready", flush=True)
count = 0
while not stopped:
    fd = os.open(sys.argv[1], os.O_WRONLY | os.O_APPEND)
    os.write(fd, b"appended %06d\n" % count)
    os.close(fd)
    count += 1
print(count, flush=True)
"""


def has_default_keys(test, path):
    values = read_ini(path)
    for key in DEFAULT_KEYS:
        test.assertIn(key, values)
    test.assertEqual("*.*", values[("pattern1", "maskstr1")])


class SettingsWriteTest(TempDirTest):
    def create(self, settings, program=PONDEL, options=(), status=0):
        """Runs the program with //c settings and answers Yes, then OK.
        status: the exit status expected (1 where the file could not be
        written: the user is told so, never that it was)."""
        run = self.run_pondel(list(options) + ["//c" + settings], program=program,
                              answers=["y", "", ""])
        self.assertEqual(status, run.returncode, run.output[-2000:])
        if status == 0:
            self.assertIn(NOTICE.encode(), run.output)
        else:
            self.assertIn(NOT_WRITTEN.format(settings).encode(), run.output)
            self.assertNotIn(NOTICE.encode(), run.output)
        return run

    def put(self, path, data=OTHER_FILE, mode=None):
        with open(path, "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(path, mode)
        return path

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()


class Links(SettingsWriteTest):
    def test_a_dangling_link_gets_its_file_created_and_stays_a_link(self):
        os.mkdir(self.path("real"))
        cases = (("relative", "real/one.ini", self.path("real", "one.ini")),
                 ("absolute", self.path("real", "two.ini"), self.path("real", "two.ini")),
                 ("to a link", "three-link.ini", self.path("real", "three.ini")))
        os.symlink("real/three.ini", self.path("three-link.ini"))
        for name, text, target in cases:
            with self.subTest(name):
                link = self.path(name.replace(" ", "-") + ".ini")
                os.symlink(text, link)
                self.create(link)
                self.assertEqual(text, os.readlink(link))
                self.assertTrue(stat.S_ISREG(os.lstat(target).st_mode))
                has_default_keys(self, target)

    def test_a_link_to_a_file_writes_that_file_and_keeps_its_mode(self):
        os.mkdir(self.path("real"))
        target = self.put(self.path("real", "pondel.ini"), mode=0o640)
        os.symlink("real/pondel.ini", self.path("pondel.ini"))
        self.create(self.path("pondel.ini"))
        self.assertTrue(os.path.islink(self.path("pondel.ini")))
        self.assertEqual(0o640, stat.S_IMODE(os.stat(target).st_mode))
        self.assertTrue(self.read(target).startswith(OTHER_FILE))
        has_default_keys(self, target)
        self.assertEqual(["pondel.ini"], os.listdir(self.path("real")))

    def test_a_file_with_two_names_stays_one_file(self):
        first = self.put(self.path("pondel.ini"))
        second = self.path("second.ini")
        os.link(first, second)
        self.create(first)
        self.assertEqual(os.stat(first).st_ino, os.stat(second).st_ino)
        self.assertEqual(2, os.stat(first).st_nlink)
        has_default_keys(self, second)


class OtherUsers(SettingsWriteTest):
    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("files of other owners are made by root")
        self.program, self.options = self.as_other_user()

    def test_a_group_writable_file_of_another_owner_keeps_its_owner(self):
        # The folder lets the writer put a new file in the old one's place.
        os.mkdir(self.path("shared"))
        os.chmod(self.path("shared"), 0o777)
        ini = self.put(self.path("shared", "pondel.ini"))
        os.chown(ini, 0, NOBODY)
        os.chmod(ini, 0o660)
        self.create(ini, self.program, self.options)
        info = os.stat(ini)
        self.assertEqual((0, NOBODY, 0o660), (info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)))
        has_default_keys(self, ini)
        self.assertEqual(["pondel.ini"], os.listdir(self.path("shared")))

    def test_a_file_that_may_not_be_written_keeps_its_contents(self):
        os.mkdir(self.path("own"))
        os.chown(self.path("own"), NOBODY, NOBODY)
        ini = self.put(self.path("own", "pondel.ini"), mode=0o444)
        os.chown(ini, NOBODY, NOBODY)
        self.create(ini, self.program, self.options, status=1)
        self.assertEqual(OTHER_FILE, self.read(ini))
        self.assertEqual(["pondel.ini"], os.listdir(self.path("own")))

    def test_default_settings_in_another_users_folder_are_neither_read_nor_written(self):
        # A shared configuration folder (sticky, open to all), where another
        # user made pondel/ open to all: what is there would choose the
        # commands of every Pondel that looks there.
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        theirs = os.path.join(shared, "pondel")
        os.mkdir(theirs)
        os.chmod(theirs, 0o777)
        os.chown(theirs, PLANTER, PLANTER)
        ini = os.path.join(theirs, "pondel.ini")
        refused = ("[%s]\n設定ファイルかそのフォルダーが他のユーザーのものなので、この設定ファイル"
                   "は使いません." % ini).encode()
        doc = self.put(self.path("doc.txt"), mode=0o644)
        env = {"XDG_CONFIG_HOME": shared}
        run = self.run_pondel(self.options + [doc], program=self.program, env=env,
                              answers=["y", ""])
        self.assertEqual(1, run.returncode, run.output)
        self.assertIn(refused, run.output)
        self.assertNotIn(b"[Y]es", run.output)
        self.assertEqual([], os.listdir(theirs))
        # A file they put there is not read: its command never starts.
        self.put(ini, b"[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n", mode=0o666)
        os.chown(ini, PLANTER, PLANTER)
        run = self.run_pondel(self.options + [doc], program=self.program, env=env,
                              answers=[""])
        self.assertEqual(1, run.returncode, run.output)
        self.assertIn(refused, run.output)
        self.assertEqual([], self.starts())
        # In a folder of the user's own making the settings are made and used.
        os.unlink(ini)
        os.rmdir(theirs)
        run = self.run_pondel(self.options + [doc], program=self.program, env=env,
                              answers=["y", ""])
        self.assertEqual(0, run.returncode, run.output)
        has_default_keys(self, ini)
        self.assertEqual(1, len(self.starts()))

    def test_settings_beside_the_program_are_judged_where_their_link_leads(self):
        # pondel.ini beside the program is root's link to root's file, in a
        # folder of another user: that user may put another file in its place
        # and choose the commands. The file the link names and its real folder
        # decide.
        prog = self.path("prog")
        os.mkdir(prog)
        os.chown(prog, NOBODY, NOBODY)
        program = os.path.join(prog, "pondel")
        shutil.copy(PONDEL, program)
        os.chmod(program, 0o755)
        theirs = self.path("theirs")
        os.mkdir(theirs)
        os.chown(theirs, PLANTER, PLANTER)
        target = self.put(os.path.join(theirs, "pondel.ini"),
                          b"[Pattern1]\nMaskStr1=*.*\nExecProg=notepad.exe $P\n"
                          b"[Pondel]\nFormVisible=0\n", mode=0o644)
        ini = os.path.join(prog, "pondel.ini")
        os.symlink(target, ini)
        refused = ("[%s]\n設定ファイルかそのフォルダーが他のユーザーのものなので、この設定ファイル"
                   "は使いません." % ini).encode()
        doc = self.put(self.path("doc.txt"), mode=0o644)
        options = self.options[:-1] + [program]
        run = self.run_pondel(options + [doc], program=self.program, answers=[""])
        self.assertEqual(1, run.returncode, run.output)
        self.assertIn(refused, run.output)
        self.assertEqual([], self.starts())
        # The same link to a file in root's folder is used.
        ours = self.path("ours")
        os.mkdir(ours)
        os.rename(target, os.path.join(ours, "pondel.ini"))
        os.unlink(ini)
        os.symlink(os.path.join(ours, "pondel.ini"), ini)
        run = self.run_pondel(options + [doc], program=self.program)
        self.assertEqual(0, run.returncode, run.output)
        self.assertEqual(1, len(self.starts()))

    def test_a_link_in_a_sticky_folder_is_followed_only_for_its_owners(self):
        """The rule of the kernel's protected_symlinks: in a sticky folder
        that everyone may write, a link leads only where its owner, or the
        folder's, pointed it for the one who follows it."""
        sticky = self.path("sticky")
        os.mkdir(sticky)
        os.chmod(sticky, 0o1777)
        theirs = self.path("theirs")
        os.mkdir(theirs)
        os.chmod(theirs, 0o777)
        os.chown(theirs, PLANTER, PLANTER)
        # The link's owner: another user, the follower, the folder's owner (root).
        cases = ((0, PONDEL, [], ((PLANTER, False), (0, True))),
                 (NOBODY, self.program, self.options, ((PLANTER, False), (NOBODY, True),
                                                       (0, True))))
        for follower, program, options, owners in cases:
            for owner, followed in owners:
                with self.subTest(follower=follower, link_owner=owner):
                    name = "%d-%d" % (follower, owner)
                    target = self.put(os.path.join(theirs, name + ".ini"), mode=0o666)
                    os.chown(target, PLANTER, PLANTER)
                    link = os.path.join(sticky, name + ".ini")
                    os.symlink(target, link)
                    os.lchown(link, owner, owner)
                    # A link not followed: the write is refused, no editor is
                    # named and none starts.
                    self.create(link, program, options, status=0 if followed else 1)
                    self.assertEqual(target, os.readlink(link))
                    if followed:
                        has_default_keys(self, target)
                    else:
                        self.assertEqual(OTHER_FILE, self.read(target))
                    self.assertEqual(PLANTER, os.stat(target).st_uid)
        self.assertEqual(5, len(os.listdir(sticky)))
        self.assertEqual(5, len(os.listdir(theirs)))


class Concurrency(SettingsWriteTest):
    def test_lines_another_process_appends_meanwhile_are_kept(self):
        # Whether an append falls between two of the keys depends on how the
        # two processes are scheduled: the run is made again, up to a bound,
        # until one does. Every run must keep every appended line.
        for attempt in range(10):
            ini = self.put(self.path("pondel-%d.ini" % attempt))
            appender = []

            def start_appending():
                process = subprocess.Popen([sys.executable, "-c", APPENDER, ini],
                                           stdout=subprocess.PIPE)
                self.assertEqual(b"ready\n", process.stdout.readline())
                appender.append(process)
                return "y"

            try:
                run = self.run_pondel(["//c" + ini], answers=[start_appending, ""])
            finally:
                for process in appender:
                    process.send_signal(signal.SIGTERM)
            count = int(appender[0].stdout.read())
            appender[0].wait()
            self.assertEqual(0, run.returncode, run.output[-2000:])
            lines = self.read(ini).splitlines()
            appended = [line for line in lines if line.startswith(b"appended ")]
            self.assertEqual([b"appended %06d" % n for n in range(count)], appended)
            has_default_keys(self, ini)
            first = lines.index(b"[Pondel]")
            last = next(i for i, line in enumerate(lines) if line.startswith(b"UseDosName="))
            if any(line.startswith(b"appended ") for line in lines[first:last]):
                return
        self.fail("no append came in while the keys were written, in %d runs" % (attempt + 1))

    def test_two_writers_at_once_lose_no_key(self):
        """Two processes of the profile service (the program's own, driven by
        profile_query) each write 100 keys of their own into two sections of
        one file, at once: into a file that is there, and into one they both
        create. The keys of the first section go into the middle of the file."""
        for there in (True, False):
            with self.subTest(file_there=there):
                ini = self.path("shared-%s.ini" % there)
                if there:
                    self.put(ini)
                writers = []
                for writer in ("a", "b"):
                    script = self.path("%s-%s.script" % (writer, there))
                    with open(script, "w") as f:
                        for n in range(100):
                            for section in (b"First", b"Last"):
                                f.write("write %s %s %s %s\n" % (
                                    section.hex(), (b"%s%03d" % (writer.encode(), n)).hex(),
                                    (b"value %d" % n).hex(), ini.encode().hex()))
                    with open(script, "rb") as given:
                        writers.append(subprocess.Popen([PROFILE_QUERY], stdin=given,
                                                        stdout=subprocess.PIPE))
                answers = [w.communicate(timeout=60)[0].split() for w in writers]
                self.assertEqual([[b"1"] * 200] * 2, answers)
                values = read_ini(ini)
                for section in ("first", "last"):
                    for writer in ("a", "b"):
                        for n in range(100):
                            self.assertEqual("value %d" % n, values.get(
                                (section, "%s%03d" % (writer, n))), (section, writer, n))

    def test_a_signal_during_the_writes_leaves_the_file_whole(self):
        """A large file whose sections come first, so that each of the fifteen
        writes moves megabytes: a signal at any moment of them ends the
        program between two writes, never inside one, and no temporary file
        stays behind."""
        head = b"[Pondel]\nOwn=1\n[Default]\nOwn=2\n[Pattern1]\nOwn=3\n"
        padding = b"".join(b"[Padding%06d]\nkey=%s\n" % (n, b"v" * 40) for n in range(120000))
        original = head + padding
        ini = self.path("pondel.ini")
        self.put(ini, original)
        started = time.monotonic()
        self.create(ini)
        whole_run = time.monotonic() - started
        written = self.written_keys(ini, original)
        self.assertEqual(DEFAULT_KEYS, [key for key, _ in written])
        partly = 0
        for number, fraction in ((signal.SIGINT, 0.3), (signal.SIGHUP, 0.5),
                                 (signal.SIGTERM, 0.7), (signal.SIGINT, 0.6),
                                 (signal.SIGHUP, 0.4), (signal.SIGTERM, 0.2)):
            with self.subTest(signal=number.name, fraction=fraction):
                self.put(ini, original)
                run = self.run_pondel(["//c" + ini], answers=[
                    lambda: self.signal_later(ini, number, whole_run * fraction)])
                self.assertEqual(-number, run.returncode, run.output[-2000:])
                now = self.written_keys(ini, original)
                self.assertEqual(written[:len(now)], now)
                partly += 0 < len(now) < len(written)
                self.assertEqual([".bin", "pondel.ini"],
                                 sorted(set(os.listdir(self.dir)) - {".probe.log"}))
        self.assertGreater(partly, 0, "no signal came in the middle of the writes")

    def signal_later(self, settings, number, delay):
        """Answers Yes, and signals the run after delay seconds."""
        pid = next(int(entry) for entry in os.listdir("/proc") if entry.isdigit() and
                   self.cmdline(entry)[1:2] == [("//c" + settings).encode()])
        threading.Timer(delay, os.kill, (pid, number)).start()
        return "y"

    @staticmethod
    def cmdline(pid):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                return f.read().split(b"\0")
        except OSError:
            return []

    def written_keys(self, path, original):
        """The default keys in the file, in the order of DEFAULT_KEYS, each
        with its line; asserts that every other line is the original's."""
        section = ""
        kept, keys = [], []
        for line in self.read(path).split(b"\n"):
            text = line.decode()
            if text.startswith("["):
                section = text[1:-1].lower()
            name = text.split("=", 1)[0].lower()
            if "=" in text and name in KEY_NAMES:
                keys.append(((section, name), text))
            else:
                kept.append(line)
        self.assertEqual(original, b"\n".join(kept))
        return sorted(keys, key=lambda k: DEFAULT_KEYS.index(k[0]))


class Utf16(SettingsWriteTest):
    def test_a_utf16_file_is_read_and_gets_its_keys_in_utf16(self):
        for mark, encoding in ((b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
            with self.subTest(encoding=encoding):
                ini = self.put(self.path("pondel.ini"), mark + "[Tools]\r\nx=1\r\n".encode(encoding))
                self.create(ini)
                data = self.read(ini)
                self.assertEqual(mark, data[:2])
                text = data[2:].decode(encoding)
                self.assertTrue(text.startswith("[Tools]\r\nx=1\r\n[Pondel]\r\n"), text)
                decoded = self.put(self.path("decoded.ini"), text.encode())
                has_default_keys(self, decoded)
                # The run went on with the new file: the editor opened it.
                (editor,) = self.starts()
                self.assertEqual(ini.encode(), editor["argv"][1])
                # Read as present: no question, a file goes to its pattern.
                run = self.run_pondel(["//c" + ini, self.put(self.path("a.txt"), b"a")])
                self.assertEqual(b"", run.output)
                (start,) = self.starts()
                self.assertEqual(self.path("a.txt").encode(), start["argv"][1])


if __name__ == "__main__":
    unittest.main()
