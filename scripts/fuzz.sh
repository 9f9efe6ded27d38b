#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer and the sanitizers (build/fuzz) and runs it for
# SECONDS (default 300), starting from the saved inputs of that target in the tests' data
# folders. A finding stops the run and is written to build/fuzz/findings/TARGET/; copy it into
# the data folder beside the others (tests/<layer>/data/fuzz/TARGET--what) so the tests
# replay it. Further arguments go to libFuzzer (-jobs=, -max_len=, ...).
#
#   scripts/fuzz.sh                  # lists the targets
#   scripts/fuzz.sh xml_doc 300
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

if [ $# -eq 0 ]; then
  sed -n 's/^  "\([a-z_]*\)|.*/\1/p' "$root/fuzz/CMakeLists.txt"
  exit 0
fi
target=$1
seconds=${2:-300}
shift $(( $# >= 2 ? 2 : 1 ))

for tool in clang clang++; do
  if ! command -v $tool >/dev/null; then
    echo "fuzz.sh: $tool is missing; install the Debian packages clang and libclang-rt-dev" >&2
    exit 1
  fi
done
"$root/scripts/install-deps.sh"

# Runs of several targets at once share the build folder: one builds at a time.
mkdir -p "$build"
(
  flock 9
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBX_TESTS=OFF -DBX_FUZZ=ON >/dev/null
  cmake --build "$build" -j "${BX_JOBS:-4}" --target "fuzz_$target"
) 9>"$build/.build-lock"

corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
find "$root/tests" -path '*/data/fuzz/*' -name "$target--*" -exec cp -n {} "$corpus/" \;
options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
         -artifact_prefix="$findings/")
case $target in
  xml_doc|qor_xml|kml) dict="$root/fuzz/dict/xml.dict" ;;
  *) dict="$root/fuzz/dict/$target.dict" ;;
esac
[ -f "$dict" ] && options+=(-dict="$dict")
# Leftovers of third-party libraries are no finding (see the file).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$findings"
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus"
