#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test: installs what is missing, builds the
# test build (Debug with AddressSanitizer and UndefinedBehaviorSanitizer) and runs CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Parallel build and test jobs: BX_JOBS, default every core.
jobs=${BX_JOBS:-$(nproc)}
case $jobs in ''|*[!0-9]*|0) echo "BX_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
"$root/scripts/install-deps.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBX_SANITIZE=ON -DBX_TESTS=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
