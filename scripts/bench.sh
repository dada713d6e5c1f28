#!/usr/bin/env bash
# The benchmarks (figures, not tests): the text work of one cycle on the objects it uses, then
# the real program against the simulated client: a busy channel's first cycle and the time
# per greeting. Installs what is missing and builds first.
# Usage: scripts/bench.sh [runs]   (runs: how many timed runs each text-work figure is the median of)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
arch=$(scripts/wine-arch.sh)

echo "== text work of one cycle"
scripts/bench-text.sh "${1:-9}"
echo
echo "== the program against the simulated client"
cmake --build --preset "windows-$arch" --target bench_reception
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  cmake/wine-run.sh "$arch" "$PWD/build/$arch/wineprefix" "build/$arch/tests/e2e/bench_reception.exe"
