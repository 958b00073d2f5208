"""The build scripts' shared steps (scripts/lib.sh) on a small project of
their own: a configure that failed for want of a tool (here the C++ compiler,
installed only after the first try) leaves a cache behind, and the next run
configures again and builds, instead of stopping at the missing build file;
and a failing step shows what it printed."""
import os
import shutil
import subprocess
import tempfile
import unittest

from posixlib import SOURCE_DIR

LIB = os.path.join(SOURCE_DIR, "scripts", "lib.sh")
PROJECT = """cmake_minimum_required(VERSION 3.20)
project(Tiny LANGUAGES CXX)
add_executable(tiny tiny.cpp)
"""


class Configure(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pondel-scripts-")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(os.path.join(self.dir, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        with open(os.path.join(self.dir, "tiny.cpp"), "w") as f:
            f.write("int main() { return 0; }\n")
        self.compiler = os.path.join(self.dir, "tools", "c++")

    def build(self):
        script = ('source "%s" && pondel_configure build -DCMAKE_CXX_COMPILER="%s" '
                  '&& cmake --build build' % (LIB, self.compiler))
        return subprocess.run(["bash", "-c", script], cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=300)

    def test_a_configure_that_failed_runs_again_once_the_tool_is_there(self):
        failed = self.build()
        self.assertNotEqual(0, failed.returncode)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "build", "CMakeCache.txt")))
        # What the failing configure printed is shown, and named.
        self.assertIn("CMAKE_CXX_COMPILER", failed.stderr)
        self.assertIn("configuring build failed", failed.stderr)
        os.makedirs(os.path.dirname(self.compiler))
        os.symlink(shutil.which("c++"), self.compiler)
        built = self.build()
        self.assertEqual(0, built.returncode, built.stdout + built.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "build", "tiny")))
        # A finished tree is not configured again.
        again = self.build()
        self.assertEqual(0, again.returncode, again.stderr)
        self.assertNotIn("-- Configuring done", again.stdout + again.stderr)


if __name__ == "__main__":
    unittest.main()
