#!/usr/bin/env bash
# Flies campaign flights over the default region for longer than the suite does: any seeds, on
# the release build, as many at a time as the machine has cores. Prints each failing flight's
# report (its seed, the invariant, the second, the values, the paneltool steps that replay it)
# and a last line with the flights, the failures and the simulated hours.
#   scripts/campaign.sh [-j jobs] [SEEDS...]     (default: 0-4999)
# A seed is a number or a range FIRST-LAST; the same seed flies the same flight. Only failing
# flights are shown unless CAMPAIGN_ALL=1.
set -euo pipefail
cd "$(dirname "$0")/.."
export CC=${CC:-clang} CXX=${CXX:-clang++}
jobs=$(nproc)
while getopts "j:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-j jobs] [SEEDS...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(0-4999)
build=${CAMPAIGN_BUILD_DIR:-build/release}
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-GNinja); fi
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=OFF >/dev/null
# The campaign and what its flights load from the simulator root (the FMC program, the gauge
# module, the navigation data).
cmake --build "$build" -j"$jobs" >/dev/null
start=$(date +%s)
set +e
if [ "${CAMPAIGN_ALL:-0}" = 1 ]; then
  "$build/tools/campaign/campaign" --jobs "$jobs" "${seeds[@]}"
  status=$?
else
  "$build/tools/campaign/campaign" --jobs "$jobs" "${seeds[@]}" |
    awk '/^seed /{ if (block != "" && failed) printf "%s", block; block = $0 "\n"; failed = 0; next }
         /^FAILED/{ failed = 1 }
         /^flights /{ if (block != "" && failed) printf "%s", block; block = ""; print; next }
         { block = block $0 "\n" }'
  status=${PIPESTATUS[0]}
fi
set -e
echo "wall time $(( $(date +%s) - start )) s on $jobs jobs"
exit "$status"
