#!/usr/bin/env bash
# Installs, once, what the builds and the tests need on Debian.
#   scripts/setup.sh native   the native build and its tests (with GTK, a
#                             private X display for the desktop dialogs, and
#                             the file managers Thunar and Nautilus)
#   scripts/setup.sh fuzz     also clang and its runtimes for the fuzz targets
#   scripts/setup.sh release  also the cross build and what the release packages are
#                             made and checked with (scripts/release.sh): zip, nsis,
#                             dpkg-dev, file, lintian, desktop-file-utils, man-db, groff
#   scripts/setup.sh all      also the fuzz targets' needs, the release's, the cross
#                             builds (32- and 64-bit Windows), Wine, Xvfb and fonts
#   scripts/setup.sh bench    the cross build, Wine, Xvfb and fonts, and what the
#                             benchmark (bench/run.sh) measures against: hyperfine,
#                             /usr/bin/time, xdg-open, rifle and run-mailcap
# Runs apt-get only for what is missing; needs root or sudo for that.
set -euo pipefail
what=${1:-all}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The desktop dialogs' tests: GTK 3 (which the program loads when it shows a
# dialog), a private X display, the accessibility interface that reads the
# dialogs back (with the system's Python), and xdotool to answer them. The
# desktop opener's tests: xdg-utils, and update-mime-database for a MIME
# database of their own. GIO and its Python bindings, against which the
# desktop's default application is tested. The file managers' tests: Thunar,
# and GNOME Files (Nautilus) with the Python extensions that load Pondel's
# menu item; the example settings' test: xdg-open (xdg-utils). A small vim,
# the editor the stand-in's tests open a file named like one of its commands
# with.
packages=(cmake ninja-build g++ libgtest-dev python3 locales
          libgtk-3-0 adwaita-icon-theme xvfb xdotool dbus at-spi2-core libatk-adaptor
          python3-pyatspi gir1.2-atspi-2.0 fonts-ipafont-gothic xdg-utils shared-mime-info
          libglib2.0-bin python3-gi gir1.2-glib-2.0
          thunar nautilus python3-nautilus vim-tiny)
if [ "$what" = fuzz ] || [ "$what" = all ]; then
  # clang leaves libFuzzer and the sanitizer runtimes (libclang-rt-dev) to a
  # recommended package; llvm brings the symbolizer for readable reports.
  packages+=(clang libclang-rt-dev llvm)
fi
if [ "$what" = release ] || [ "$what" = all ]; then
  # CPack's Debian generator reads the programs' library needs with dpkg-shlibdeps
  # (dpkg-dev), which finds them with file.
  packages+=(g++-mingw-w64-i686 zip nsis dpkg-dev file lintian desktop-file-utils xdg-utils man-db
             groff-base)
fi
if [ "$what" = bench ]; then
  packages+=(hyperfine time xdg-utils file ranger mailcap)
fi
if [ "$what" = all ] || [ "$what" = bench ]; then
  # The x86-64 compiler builds the 64-bit programs and test tools.
  packages+=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb x11-utils
             imagemagick fonts-ipafont-gothic)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
fi
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# Wine takes code page 932 from a Japanese locale; the native tests also run
# under a Shift_JIS one.
if ! locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; then
  as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
if ! locale -a 2>/dev/null | grep -qx 'ja_JP.sjis'; then
  # Shift_JIS is not ASCII-compatible in glibc's eyes: -c builds it anyway.
  as_root localedef -c -i ja_JP -f SHIFT_JIS ja_JP.SJIS 2>/dev/null || true
fi
