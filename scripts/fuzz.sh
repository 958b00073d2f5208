#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz, clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) into build/fuzz and runs every target, or
# the TARGETs named, each for SECONDS (default 60), starting from its seed
# corpus in tests/fuzz/corpus/<target>. They run all at once, or at most
# FUZZ_JOBS at a time when that is set (the others wait for a free place).
# New inputs go to build/fuzz/corpus/<target>, never into the seeds; a finding
# is written to build/fuzz/findings/<target>/ and the script fails, naming it.
# Prints each target's executions count.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
seconds=${1:-60}
jobs=${FUZZ_JOBS:-0}
if [[ ! $seconds =~ ^[0-9]+$ ]] || (( seconds == 0 )) || [[ ! $jobs =~ ^[0-9]+$ ]]; then
  echo "usage: [FUZZ_JOBS=N] $0 [SECONDS [TARGET...]]" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/setup.sh fuzz
pondel_configure build/fuzz -S tests/fuzz -DCMAKE_CXX_COMPILER=clang++
pondel_quietly "building the fuzz targets" cmake --build build/fuzz -j "$(nproc)"

targets=("$@")
if (( ${#targets[@]} == 0 )); then
  for source in tests/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" _fuzz.cpp)")
  done
fi
for name in "${targets[@]}"; do
  [ -f "tests/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz.sh: no fuzz target $name" >&2; exit 2; }
  [ -d "tests/fuzz/corpus/$name" ] || { echo "fuzz.sh: no seed corpus for $name" >&2; exit 1; }
done
(( jobs > 0 )) || jobs=${#targets[@]}

# One target's run; its exit status goes to its .status file.
run_target() {
  local name=$1 status=0
  # A hang of 10 s on one input is a finding; the total time bounds the run.
  "build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name/" \
    "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name" \
    >"build/fuzz/logs/$name.log" 2>&1 </dev/null || status=$?
  echo "$status" >"build/fuzz/logs/$name.status"
}

rm -rf build/fuzz/logs build/fuzz/findings
mkdir -p build/fuzz/logs
running=0
for name in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings/$name"
  if (( running >= jobs )); then
    wait -n
    running=$(( running - 1 ))
  fi
  run_target "$name" &
  running=$(( running + 1 ))
done
wait

failed=0
for name in "${targets[@]}"; do
  status=$(cat "build/fuzz/logs/$name.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/logs/$name.log")
  finding=$(ls "build/fuzz/findings/$name" 2>/dev/null | head -n 1)
  if (( status == 0 )) && [ -z "$finding" ]; then
    printf '%-20s %12s executions, no finding\n' "$name" "${runs:-?}"
  else
    failed=1
    printf '%-20s %12s executions, FINDING (status %d): %s\n' "$name" "${runs:-?}" "$status" \
      "${finding:+build/fuzz/findings/$name/$finding}"
    grep -E 'property broken|ERROR|SUMMARY' "build/fuzz/logs/$name.log" | head -n 5 | sed 's/^/    /'
    echo "    log: build/fuzz/logs/$name.log"
  fi
done
exit "$failed"
