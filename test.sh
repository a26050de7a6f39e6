#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and builds the release that ./run.sh
# starts (the optimiser sees warnings in the programs and the module that the test build does
# not), then runs every test in the sanitizer build. Needs no display. ccache is used when
# installed. The release leaves the tests out: they were 153 of its 377 files, compiled a
# second time only to be optimised, and no test runs from it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCOCKPIT_SANITIZE=ON -DCOCKPIT_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs"
release=${RELEASE_BUILD_DIR:-build/release}
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=OFF -DCOCKPIT_BENCH=ON >/dev/null
cmake --build "$release" -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 300
