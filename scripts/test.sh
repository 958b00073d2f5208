#!/usr/bin/env bash
# Sets up, builds both programs and runs every test (unit, native end-to-end,
# Wine end-to-end) with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh all
bash scripts/build.sh
exec bash scripts/with-display.sh ctest --test-dir build/native --output-on-failure -j "$(nproc)"
