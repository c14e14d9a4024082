#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a while.
#   FUZZ_SECONDS  seconds per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARPINE_FUZZ=ON \
  -DZARPINE_TESTS=OFF -DZARPINE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
seconds=${FUZZ_SECONDS:-60}
mkdir -p build-fuzz/corpus
status=0
while read -r target; do
  [ -n "$target" ] || continue
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=fuzz/seeds/$target
  [ -d "$seeds" ] || seeds=
  echo "== $target (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/$target" -max_total_time="$seconds" \
       -rss_limit_mb=2048 -print_final_stats=0 "$corpus" $seeds >"build-fuzz/$target.log" 2>&1; then
    echo "$target FAILED"; tail -40 "build-fuzz/$target.log"; status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "build-fuzz/$target.log" | tail -1 || true
  fi
done < build-fuzz/fuzz/fuzzers.txt
exit $status
