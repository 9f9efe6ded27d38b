#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or those whose names are given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBX_TESTS=OFF -DBX_BENCH=ON
cmake --build "$build" -j "$(nproc)"
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "$build/bench/$b"
done
