#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and builds the release that ./run.sh
# starts with its tests compiled (the optimiser sees warnings the test build does not), then
# runs every test in the sanitizer build. Needs no display. ccache is used when installed.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCOCKPIT_SANITIZE=ON -DCOCKPIT_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs"
release=${RELEASE_BUILD_DIR:-build/release}
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=ON -DCOCKPIT_BENCH=ON >/dev/null
cmake --build "$release" -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 300
