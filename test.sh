#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and builds the release that ./run.sh
# starts (the optimiser sees warnings in the programs and the module that the test build does
# not), both with warnings as errors (the project's own check; ./run.sh alone never stops on a
# warning), then runs every test in the sanitizer build. Needs no display. ccache is used when
# installed. The release leaves the tests out: they were 153 of its 377 files, compiled a
# second time only to be optimised, and no test runs from it. The benchmarks are built once, in
# the release, where they are run: the sanitizer build leaves them out.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
# Clang compiles the sanitizer build in about a third of the time GCC takes (the test files'
# code, instrumented, most of all); the release is built by the same compiler as ./run.sh's.
# CC and CXX choose another for a new build folder.
export CC=${CC:-clang} CXX=${CXX:-clang++}

# A new build folder is made for Ninja, which starts the next file as soon as one ends and keeps
# every core busy to the last link; a folder that exists keeps the generator it was made with.
generator() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    echo "-GNinja"
  fi
}

build=${BUILD_DIR:-build/test}
# -g1 keeps the line tables the sanitizers' reports need and leaves out the variables' debug
# information, which was most of what the sanitizer build wrote and linked. -O1 (the optimising
# level the sanitizers are made for) compiles in about half as long again as -O0 and runs the
# tests several times faster: a headless flight of the fixture took 61 s unoptimised, 10 s so.
cmake -S . -B "$build" $(generator "$build") -DCMAKE_BUILD_TYPE=Debug -DCOCKPIT_SANITIZE=ON \
  -DCOCKPIT_WERROR=ON -DCOCKPIT_BENCH=OFF "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1" >/dev/null
build_or_stop() {
  cmake --build "$1" -j"$jobs" || { echo "The build in $1 failed." >&2; exit 1; }
}
build_or_stop "$build"
release=${RELEASE_BUILD_DIR:-build/release}
cmake -S . -B "$release" $(generator "$release") -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=OFF \
  -DCOCKPIT_WERROR=ON -DCOCKPIT_BENCH=ON >/dev/null
build_or_stop "$release"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Twice as many tests as cores: most of the suite's time is tests waiting on simulated time,
# programs starting and displays, not on a processor; the desktop tests keep their own limit.
status=0
ctest --test-dir "$build" -j"$((2 * jobs))" --output-on-failure --timeout 300 || status=$?
# The flight campaign: the fixed set of seeded flights over the default region in
# testdata/campaign/seeds.txt, every invariant checked each simulated second. It flies on the
# release build: the sanitizer build flies a flight four to five times slower, which would take
# the set past the run's bound on two cores. Only failing flights are printed, with the steps
# that replay them.
campaign_log=$(mktemp)
if "$release/tools/campaign/campaign" --jobs "$jobs" --seeds testdata/campaign/seeds.txt >"$campaign_log" 2>&1; then
  tail -n 1 "$campaign_log"
else
  awk '/^seed /{ if (b != "" && f) printf "%s", b; b = $0 "\n"; f = 0; next } /^FAILED/{ f = 1 }
       /^flights /{ if (b != "" && f) printf "%s", b; b = ""; print; next } { b = b $0 "\n" }' "$campaign_log"
  echo "The campaign's flights failed." >&2
  status=1
fi
rm -f "$campaign_log"
# The campaign's approaches: every ILS runway end of the default region landed to a stop by the
# autoland, a go-around and a second approach at each airport, manual approaches on A/THR,
# touch-and-goes and rejected take-offs (tools/campaign/approach.h), on the release build as
# the seeded flights. Only failing cases are printed, with how to fly them again.
approach_log=$(mktemp)
if "$release/tools/campaign/campaign" --approaches --jobs "$jobs" >"$approach_log" 2>&1; then
  tail -n 1 "$approach_log"
else
  awk '/^[^ ]/{ f = / FAILED/ } f || /^approach cases / || /^campaign: /' "$approach_log"
  echo "The campaign's approaches failed." >&2
  status=1
fi
rm -f "$approach_log"
exit "$status"
