#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program (release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBX_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target brelvox
exec "$build/brelvox" "$@"
