#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program (release) and starts it in its data
# folder (see data-folder.sh), where it finds its tags file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Parallel build and test jobs: BX_JOBS, default every core.
jobs=${BX_JOBS:-$(nproc)}
case $jobs in ''|*[!0-9]*|0) echo "BX_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBX_TESTS=OFF
cmake --build "$build" -j "$jobs" --target brelvox
data=$("$root/scripts/data-folder.sh")
cd "$data"
exec "$build/brelvox" "$@"
