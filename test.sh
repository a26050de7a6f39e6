#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test, then builds the
# release that ./run.sh starts (the optimiser sees warnings the test build does not).
# Needs no display.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCOCKPIT_SANITIZE=ON -DCOCKPIT_BENCH=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j"${JOBS:-$(nproc)}" --output-on-failure --timeout 300
release=${RELEASE_BUILD_DIR:-build/release}
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=OFF -DCOCKPIT_BENCH=OFF >/dev/null
cmake --build "$release" -j"${JOBS:-$(nproc)}"
