#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (address and undefined-behaviour
# sanitizers on) in build-fuzz/, then fuzzes each for SECONDS (default 60), two at a time.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]      # targets: content label driver host (default: all)
#
# $TIPTOE_FUZZ_BUILD names another build folder (a Debug sanitizer build configured with TIPTOE_FUZZ=ON
# serves both CTest and fuzzing).
#
# Each target starts from the committed corpus and reproducers (tests/fuzz/corpus/<target>,
# tests/fuzz/reproducers/<target>); what it learns goes to <build>/corpus/<target>, and every input that
# crashes, leaks or trips a sanitizer to <build>/findings/<target>/. Copy a finding into
# tests/fuzz/reproducers/<target>/ once it is fixed: CTest replays it from then on in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(content label driver host)
jobs=${TIPTOE_FUZZ_JOBS:-2}

build=${TIPTOE_FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIPTOE_FUZZ=ON >&2
fi
cmake --build "$build" -j "${TIPTOE_BUILD_JOBS:-4}" --target "${targets[@]/#/fuzz_}" >&2

run() {
  local target=$1
  local corpus=$build/corpus/$target findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  # Crashes and leaks are what we look for; a slow input is only reported.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$build/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" "tests/fuzz/reproducers/$target" \
    -max_total_time="$seconds" -max_len=16384 -timeout=25 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build/fuzz_$target.log" 2>&1 || true
  local runs
  runs=$(grep -m1 'stat::number_of_executed_units' "$build/fuzz_$target.log" | awk '{print $2}')
  echo "$target: ${runs:-?} executions in ${seconds} s, $(find "$findings" -type f | wc -l) findings ($findings)"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$target" &
done
wait
