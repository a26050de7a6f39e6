#!/usr/bin/env bash
# Runs the fuzz harnesses (every one, or those named) for a while each, adding the inputs that
# reach new code to each harness's folder of saved inputs beside its source; a fault found is
# written there too, as crash-*, leak-* or timeout-*: rename it repro-<what> and mend it, and the
# CTest run of the folder keeps it fixed.
#   scripts/fuzz.sh [-t seconds-each] [-j jobs] [harness...]
# Builds with Clang in build/fuzz, the project's code instrumented for the fuzzer's coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
jobs=1
while getopts "t:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t seconds-each] [-j jobs] [harness...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${FUZZ_BUILD_DIR:-build/fuzz}
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-GNinja); fi
CC=clang CXX=clang++ cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DCOCKPIT_SANITIZE=ON \
  -DCOCKPIT_BENCH=OFF "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1 -fsanitize=fuzzer-no-link" \
  "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1 -fsanitize=fuzzer-no-link" >/dev/null
wanted=("$@")
targets=()
while IFS='|' read -r name program corpus; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -eq 0 ] || printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
    targets+=("$name|$program|$corpus")
  fi
done < "$build/fuzzers.txt"
if [ ${#targets[@]} -eq 0 ]; then
  echo "no harness named: ${wanted[*]}" >&2
  exit 2
fi
names=()
for t in "${targets[@]}"; do names+=("${t%%|*}"); done
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${names[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  IFS='|' read -r name program corpus <<<"$t"
  echo "== $name for ${seconds}s over $corpus"
  mkdir -p "$corpus"
  # New inputs go into the folder; a fault's input is written there as well.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -jobs="$jobs" \
    -workers="$jobs" -artifact_prefix="$corpus/" "$corpus" || status=1
done
exit $status
