#!/usr/bin/env bash
# Builds both programs and the test programs:
#   build/native  the native program, its tests and native test tools
#   build/win32   pondel.exe and the Win32 test tools (cross build)
#   build/asan    the native build with AddressSanitizer and
#                 UndefinedBehaviorSanitizer (PONDEL_SANITIZE)
# Usage: scripts/build.sh [native|win32|asan]...   (default: native and win32)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win32)
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
for t in "${targets[@]}"; do
  case "$t" in
    native)
      [ -f build/native/CMakeCache.txt ] || cmake -S . -B build/native "${generator[@]}" >/dev/null
      cmake --build build/native -j "$jobs" ;;
    win32)
      [ -f build/win32/CMakeCache.txt ] || cmake -S . -B build/win32 "${generator[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
      cmake --build build/win32 -j "$jobs" ;;
    asan)
      [ -f build/asan/CMakeCache.txt ] || cmake -S . -B build/asan "${generator[@]}" \
        -DPONDEL_SANITIZE=ON >/dev/null
      cmake --build build/asan -j "$jobs" ;;
    *) echo "build.sh: unknown build '$t'" >&2; exit 2 ;;
  esac
done
