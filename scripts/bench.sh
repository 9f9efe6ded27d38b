#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or those whose names are given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Parallel build and test jobs: BX_JOBS, default every core.
jobs=${BX_JOBS:-$(nproc)}
case $jobs in ''|*[!0-9]*|0) echo "BX_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
"$root/scripts/install-deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBX_TESTS=OFF -DBX_BENCH=ON
cmake --build "$build" -j "$jobs"
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "$build/bench/$b"
done
