#!/usr/bin/env bash
# The benchmarks (figures, not tests): the text work of one cycle on the objects it uses and the
# cycle itself over stand-in ports, then the real program against the simulated client: a busy
# channel's first cycle, its cost at rest, and the time per greeting. Installs what is missing
# and builds first.
# Usage: scripts/bench.sh [runs]   (runs: how many timed runs each text-work figure is the median of)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
arch=$(scripts/wine-arch.sh)
prefix=$PWD/build/$arch/wineprefix

# A Wine server still running for the prefix keeps the display it was started with (or none):
# every part starts only once the one before it has gone.
wait_for_wine_server() { WINEPREFIX=$prefix timeout 60 /usr/lib/wine/wineserver -w || true; }

echo "== text work of one cycle"
wait_for_wine_server
scripts/bench-text.sh "${1:-9}"
echo
echo "== the program against the simulated client"
cmake --build --preset "windows-$arch" --target bench_reception
wait_for_wine_server
source scripts/desktop.sh
start_display 1280x1024x24
cmake/wine-run.sh "$arch" "$prefix" "build/$arch/bench/bench_reception.exe"
wait_for_wine_server
