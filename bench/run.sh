#!/usr/bin/env bash
# The benchmark, in one command: installs what it needs (scripts/setup.sh
# bench), builds both programs and its own small programs, measures natively
# and then under Wine (inside scripts/with-display.sh, which it holds only for
# that part), measures the programs' file sizes, and prints the table.
# bench/README.md tells how to read it.
#   bash bench/run.sh              everything
#   bash bench/run.sh --no-wine    the native figures only
# The figures also go to build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=1
[ "${1:-}" = --no-wine ] && wine=0
bash scripts/setup.sh bench
bash scripts/build.sh native win32
mkdir -p build/bench
cc -O2 -Wall -Werror -o build/bench/spawn_floor bench/spawn_floor.c
cc -O2 -Wall -Werror -DSET_LOCALE -o build/bench/spawn_floor_locale bench/spawn_floor.c
cc -O2 -Wall -Werror -o build/bench/list_floor bench/list_floor.c
i686-w64-mingw32-gcc -O2 -Wall -Werror -s -mwindows -o build/bench/create_process.exe \
  bench/create_process.c
i686-w64-mingw32-gcc -O2 -Wall -Werror -s -mwindows -DSTAY_MS=1000 \
  -o build/bench/create_process_stays.exe bench/create_process.c
i686-w64-mingw32-gcc -O2 -Wall -Werror -s -mwindows -o build/bench/stamp.exe bench/stamp.c
results=build/bench/results.json
rm -f "$results"
python3 bench/bench.py sizes "$results"
python3 bench/bench.py native "$results"
if (( wine )); then
  bash scripts/with-display.sh python3 bench/bench.py wine "$results"
fi
echo
echo "Machine: $(nproc) cores, $(uname -r)"
python3 bench/bench.py table "$results"
