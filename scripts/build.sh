#!/usr/bin/env bash
# Builds the programs and the test programs:
#   build/native  the native program, its tests and native test tools
#   build/win32   pondel.exe and the Win32 test tools for 32-bit Windows
#                 (cross build)
#   build/win64   the same for 64-bit Windows (x64)
#   build/asan    the native build with AddressSanitizer and
#                 UndefinedBehaviorSanitizer (PONDEL_SANITIZE)
# Usage: scripts/build.sh [native|win32|win64|asan]...
#        (default: native, win32 and win64)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win32 win64)
for t in "${targets[@]}"; do
  case "$t" in
    native) options=() ;;
    win32) options=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake") ;;
    win64) options=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-x86_64.cmake") ;;
    asan) options=(-DPONDEL_SANITIZE=ON) ;;
    *) echo "build.sh: unknown build '$t'" >&2; exit 2 ;;
  esac
  pondel_configure "build/$t" "${options[@]}"
  cmake --build "build/$t" -j "$jobs"
done
