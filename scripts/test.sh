#!/usr/bin/env bash
# Installs what the project needs; builds the program, the tests, the benchmarks and the fuzz targets once, with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer; runs the tests and one short pass of every benchmark;
# runs the rendering tests again under ThreadSanitizer; then runs each fuzz target briefly, starting from the
# seeds that the kit's file writers make.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --tests

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# System libraries' leaks (under X: D-Bus's) are suppressed, the engine's reported.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export CC=clang CXX=clang++
jobs="$(nproc)"

# A build folder that an earlier version of this script configured with another compiler starts afresh.
for dir in build/test build/tsan; do
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
done

# Let ccache hit across clones in different folders, and across the precompiled GoogleTest header.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

# Line tables are enough for the sanitizers' stack traces and cost far less to compile and link than full debug
# information.
debug_flags="-O1 -gline-tables-only"

# One build serves the tests, the benchmarks and the fuzz targets: the engine carries the fuzzers' coverage
# instrumentation, which the fuzz targets need and the tests don't notice.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$debug_flags" \
  -DGREYVAULT_TESTS=ON -DGREYVAULT_BENCHMARKS=ON -DGREYVAULT_FUZZERS=ON -DGREYVAULT_SANITIZE=ON >/dev/null
cmake --build build/test -j "$jobs"
# The full end-to-end runs (label e2e) take minutes each; their short forms run here. A suite that hangs fails
# after 15 minutes, with its output, rather than holding up the run to CI's limit; the longest (the tools' screen
# command, a made installation's quick starts) take about 6 minutes under the sanitizers with every core busy.
# The tests get a temporary folder of their own, which they must leave empty: every folder a test program makes
# goes with it, however it ends.
test_tmp="$(mktemp -d)"
# Others may pass through, as through the system's: a test's child that gives up root reaches its own folders.
chmod 711 "$test_tmp"
trap 'rm -rf "$test_tmp"' EXIT
TMPDIR="$test_tmp" ctest --test-dir build/test --output-on-failure -j "$jobs" -LE e2e --timeout 900
# A program that didn't end normally leaves its folder to a watcher, which takes a moment.
for _ in $(seq 50); do
  [ -z "$(ls -A "$test_tmp")" ] && break
  sleep 0.1
done
if [ -n "$(ls -A "$test_tmp")" ]; then
  echo "The tests left these in the temporary folder:"
  ls -A "$test_tmp"
  exit 1
fi

# One short pass of every benchmark under the sanitizers, so that none of them quietly stops running.
GREYVAULT_SOURCE_DIR="$PWD" ./build/test/bench/greyvault_bench --benchmark_min_time=0 >build/test/bench-smoke.log 2>&1 \
  || { tail -n 60 build/test/bench-smoke.log; echo "A benchmark failed."; exit 1; }

# The render threads and the music stream under ThreadSanitizer: a build of only the tests that start them
# and the engine areas they reach. The Vulkan tests are left out: their threads are the software driver's,
# and the backend drives it from one.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$debug_flags" \
  -DGREYVAULT_TESTS=ON -DGREYVAULT_TSAN=ON >/dev/null
cmake --build build/tsan -j "$jobs"
tsan_options="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp}"
TSAN_OPTIONS="$tsan_options" GREYVAULT_SOURCE_DIR="$PWD" \
  ./build/tsan/tests/greyvault_tests_src_Rendering --gtest_brief=1 --gtest_filter='-*OnLavapipe.*'
TSAN_OPTIONS="$tsan_options" GREYVAULT_SOURCE_DIR="$PWD" \
  ./build/tsan/tests/greyvault_tests_src_Audio --gtest_brief=1

# Fuzz targets: a short run of each, one per core at a time, each with its own log and corpus. Every target
# starts from the seeds the kit's writers make, in build/test/corpus/<target>.
./build/test/fuzz/greyvault_fuzz_seeds build/test/corpus
fuzz_seconds="${GREYVAULT_FUZZ_SECONDS:-10}"
run_fuzzer() {
  local fuzzer="$1" name corpus
  name="$(basename "$fuzzer")"
  corpus="build/test/corpus/$name"
  mkdir -p "$corpus"
  echo "Fuzzing $name for ${fuzz_seconds}s"
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" 2>"build/test/$name.log"; then
    tail -n 60 "build/test/$name.log"
    echo "$name found a fault."
    return 1
  fi
}
export -f run_fuzzer
export fuzz_seconds
find build/test/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -print0 | sort -z \
  | xargs -0 -r -n 1 -P "$jobs" bash -c 'run_fuzzer "$1"' _ \
  || { echo "A fuzz target found a fault."; exit 1; }
echo "All tests and fuzz runs passed."
