"""The native program needs the C library alone: no C++ library, no libm,
no libgcc_s are loaded at its start (each costs time at every run), and
GTK, which its dialogs use, only when one is shown (test_desktop_dialogs)."""
import subprocess
import unittest

from posixlib import PONDEL


class ProgramFile(unittest.TestCase):
    def test_the_program_needs_the_c_library_alone(self):
        done = subprocess.run(["readelf", "--dynamic", "--wide", PONDEL], capture_output=True,
                              text=True, timeout=60, check=True)
        needed = sorted(line.split("[", 1)[1].rstrip("]") for line in done.stdout.splitlines()
                        if "(NEEDED)" in line)
        self.assertEqual(["libc.so.6"], needed)


if __name__ == "__main__":
    unittest.main()
