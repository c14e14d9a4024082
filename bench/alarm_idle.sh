#!/usr/bin/env bash
# Idle CPU of the running program with 1,000 notes, 500 of them carrying
# alarms in the future, measured over 30 seconds; then the same notes without
# alarms. Prints CPU seconds per minute and the share of one core.
# BENCH_HIDDEN=1 keeps the notes hidden, so the figure leaves out their
# windows. BENCH_PROFILE=FILE records a profile (perf) and a syscall count
# (strace) of each idle period into FILE.ALARMS and FILE.ALARMS.syscalls.
# Runs on a private X display like the end-to-end tests; use a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARPINE_TESTS=OFF -DZARPINE_BENCH=ON
#   cmake --build build-release --target zarpine zarpine-cli
#   bench/alarm_idle.sh build-release
set -euo pipefail
build=$(cd "${1:?usage: alarm_idle.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export ZARPINE_CLI=$build/app/cli/zarpine-cli
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$build/bench-artifacts}
export BENCH_NOTES=${BENCH_NOTES:-1000} BENCH_ALARMS=${BENCH_ALARMS:-500} BENCH_SECONDS=${BENCH_SECONDS:-30}
export BENCH_HIDDEN=${BENCH_HIDDEN:-0}
export BENCH_LIB=$here/../tests/e2e/lib.sh
"$here/../tests/e2e/session.sh" "$build/app" "$here/alarm_idle_session.sh"
