"""Two releases from the same commit give the same bytes: a second run of
scripts/release.sh, in build trees at another path, with another umask, time
zone and locale, makes every file of the first release again: the zips, the
setup program (NSIS stores the files' times, which are the commit's, and no
time of its own), the Debian package, the tarball and SHA256SUMS."""
import os
import shutil
import subprocess
import unittest

import releaselib


def setUpModule():
    releaselib.require_release()


class Reproducible(unittest.TestCase):
    def test_a_second_release_elsewhere_gives_the_same_bytes(self):
        second = os.path.join(releaselib.RELEASE_DIR, "second run")
        shutil.rmtree(second, ignore_errors=True)
        self.addCleanup(shutil.rmtree, second, True)
        env = dict(os.environ, TZ="Asia/Tokyo", LC_ALL="ja_JP.UTF-8")
        env.pop("SOURCE_DATE_EPOCH", None)
        done = subprocess.run(["bash", releaselib.RELEASE_SCRIPT, "--dist",
                               os.path.join(second, "dist"), "--build",
                               os.path.join(second, "build tree")],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, env=env,
                              preexec_fn=lambda: os.umask(0o077), timeout=900)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        first = sorted(os.listdir(releaselib.DIST))
        self.assertEqual(first, sorted(os.listdir(os.path.join(second, "dist"))))
        # Two zips, the setup program, the Debian package, the tarball and
        # SHA256SUMS.
        self.assertEqual(6, len(first))
        for name in first:
            with open(os.path.join(releaselib.DIST, name), "rb") as a, \
                    open(os.path.join(second, "dist", name), "rb") as b:
                self.assertTrue(a.read() == b.read(), "%s differs between the runs" % name)


if __name__ == "__main__":
    unittest.main()
