#!/usr/bin/env bash
# Installs what is missing, builds a release, assembles the simulator folder and starts the
# cockpit: simhost with the gauge module; a click on the FMC gauge starts the FMC docked into
# its pop-up window. Arguments go to simhost.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# The compiler ./test.sh builds and tests with; CC and CXX choose another for a new build folder.
export CC=${CC:-clang} CXX=${CXX:-clang++}
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOCKPIT_TESTS=OFF -DCOCKPIT_BENCH=ON >/dev/null
# A failed build exits 1, never 2, which says there is no display.
cmake --build "$build" -j"${JOBS:-$(nproc)}" || { echo "The build in $build failed." >&2; exit 1; }
simroot="$build/simroot"
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set). The cockpit needs one; to run it on a virtual display:" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' ./run.sh" >&2
  exit 2
fi
program="$simroot/Corvane Software/737 Flight Management Computer/lunavex"
if [ ! -x "$program" ] || [ ! -x "$simroot/simhost" ]; then
  echo "The programs were not built: $simroot/simhost or $program is missing." >&2
  exit 1
fi
# The simulator stand-in runs in the simulator root with the module of its Gauges folder.
cd "$simroot"
exec ./simhost "$@"
