"""Shared helpers of the release tests (tests/release/test_*.py): where the
release that the test release.build made is (PONDEL_RELEASE_DIR, with dist/
and build/ below it, as scripts/release.sh --dist and --build), the program's
version, and the packages' paths. The helpers of the Wine and the native
end-to-end tests (winelib, posixlib) are importable from here."""
import os
import platform
import subprocess
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(_HERE, '..', 'wine'), os.path.join(_HERE, '..', 'posix')]

SOURCE_DIR = os.environ.get('PONDEL_SOURCE_DIR') or os.path.normpath(os.path.join(_HERE, '..', '..'))
RELEASE_DIR = os.environ.get('PONDEL_RELEASE_DIR') or os.path.join(
    SOURCE_DIR, 'build', 'native', 'release-test')
DIST = os.path.join(RELEASE_DIR, 'dist')
BUILD = os.path.join(RELEASE_DIR, 'build')
RELEASE_SCRIPT = os.path.join(SOURCE_DIR, 'scripts', 'release.sh')


def version():
    """The program's version, as the file VERSION sets it."""
    import winelib
    return winelib.program_version()


def windows_zip(build='win64'):
    """The zip of a Windows build: win64 (x64) or win32."""
    return os.path.join(DIST, 'pondel-%s-%s.zip' % (version(), build))


def windows_setup():
    return os.path.join(DIST, 'pondel-%s-setup.exe' % version())


def debian_package():
    arch = subprocess.run(['dpkg', '--print-architecture'], capture_output=True, text=True,
                          check=True).stdout.strip()
    return os.path.join(DIST, 'pondel_%s_%s.deb' % (version(), arch))


def tarball():
    return os.path.join(DIST, 'pondel-%s-linux-%s.tar.gz' % (version(), platform.machine()))


def require_release():
    """Fails with a clear message unless release.build has made the packages."""
    missing = [p for p in (windows_zip('win32'), windows_zip('win64'), windows_setup(),
                           debian_package(), tarball()) if not os.path.isfile(p)]
    if missing:
        raise RuntimeError('no release in %s (missing %s): run the test release.build first, '
                           'e.g. ctest --test-dir build/native -R "^release\\."'
                           % (DIST, ', '.join(os.path.basename(p) for p in missing)))
