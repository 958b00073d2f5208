#!/usr/bin/env bash
# Builds both programs and the test programs:
#   build/native  the native program, its tests and native test tools
#   build/win32   pondel.exe and the Win32 test tools (cross build)
#   build/asan    the native build with AddressSanitizer and
#                 UndefinedBehaviorSanitizer (PONDEL_SANITIZE)
# Usage: scripts/build.sh [native|win32|asan]...   (default: native and win32)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win32)
for t in "${targets[@]}"; do
  case "$t" in
    native) options=() ;;
    win32) options=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake") ;;
    asan) options=(-DPONDEL_SANITIZE=ON) ;;
    *) echo "build.sh: unknown build '$t'" >&2; exit 2 ;;
  esac
  pondel_configure "build/$t" "${options[@]}"
  cmake --build "build/$t" -j "$jobs"
done
