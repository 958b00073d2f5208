#!/usr/bin/env bash
# Sets up, builds the programs (native, 32- and 64-bit Windows) and runs every
# test (unit, native end-to-end, Wine end-to-end against each Windows build,
# the packages of scripts/release.sh) with ctest; then the native suite again
# on the sanitized build (build/asan: AddressSanitizer and
# UndefinedBehaviorSanitizer), and
# every fuzz target for a short while (FUZZ_SECONDS, default 20, all targets
# at once). Every part runs; the script fails if any part failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh all
bash scripts/build.sh native win32 win64 asan
jobs=$(nproc)
failed=()
bash scripts/with-display.sh ctest --test-dir build/native --output-on-failure -j "$jobs" \
  || failed+=("tests")
ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE wine \
  || failed+=("sanitized native tests")
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}" || failed+=("fuzz targets")
if (( ${#failed[@]} > 0 )); then
  echo "test.sh: failed: ${failed[*]}" >&2
  exit 1
fi
