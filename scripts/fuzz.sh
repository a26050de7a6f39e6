#!/usr/bin/env bash
# Runs the fuzz harnesses (every one, or those named) for a while each and keeps what they find
# beside each harness's source, in its folder of saved inputs:
#   - the new inputs, minimised: only those that reach code the saved ones do not (libFuzzer's
#     merge) join the folder;
#   - a fault's input (crash, leak, timeout, out of memory), minimised, as found-<kind>-<hash>:
#     rename it repro-<what> and mend the reader; the CTest run of the folder keeps it mended.
# Everything else a run makes (its logs, the harnesses' temporary files, the inputs not kept)
# lies in a temporary folder of its own, removed at the end.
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
while IFS='|' read -r name program corpus options; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -eq 0 ] || printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
    targets+=("$name|$program|$corpus|$options")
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
export COCKPIT_SOURCE_DIR=$PWD COCKPIT_BINARY_DIR=$PWD/$build
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-sh-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
status=0
for t in "${targets[@]}"; do
  IFS='|' read -r name program corpus options <<<"$t"
  read -r -a own <<<"$options"
  echo "== $name for ${seconds}s over $corpus"
  mkdir -p "$corpus" "$work/$name"
  # New inputs and faults go to the run's folder first; the logs of -jobs go there too.
  (cd "$work" && TMPDIR="$work/tmp" "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 "${own[@]}" -jobs="$jobs" -workers="$jobs" -artifact_prefix="$work/$name-" "$work/$name" "$corpus") \
    || status=1
  before=$(ls "$corpus" | wc -l)
  (cd "$work" && TMPDIR="$work/tmp" "$program" -merge=1 -timeout=10 -rss_limit_mb=2048 "${own[@]}" "$corpus" "$work/$name" \
    >"$work/$name-merge.log" 2>&1) || echo "   the merge into $corpus failed: see above" >&2
  echo "   $(($(ls "$corpus" | wc -l) - before)) new inputs kept in $corpus"
  for found in "$work/$name"-crash-* "$work/$name"-leak-* "$work/$name"-timeout-* "$work/$name"-oom-*; do
    [ -e "$found" ] || continue
    kind=${found#"$work/$name"-}
    kept="$corpus/found-$kind"
    (cd "$work" && TMPDIR="$work/tmp" "$program" -minimize_crash=1 -runs=5000 -timeout=10 -rss_limit_mb=2048 "${own[@]}" \
      -exact_artifact_path="$kept" "$found" >"$work/$name-minimise.log" 2>&1) || true
    [ -e "$kept" ] || cp "$found" "$kept"
    echo "   a fault's input, minimised: $kept (rename it repro-<what> once mended)" >&2
    status=1
  done
done
exit $status
