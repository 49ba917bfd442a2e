#!/usr/bin/env bash
# Installs what the project needs, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them, runs the rendering tests with ThreadSanitizer, then builds the fuzz targets with clang and
# runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc)"

# Let ccache hit across clones in different folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

# Tests (and benchmarks, built so that they keep compiling) with ASan and UBSan.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DGREYVAULT_TESTS=ON -DGREYVAULT_BENCHMARKS=ON -DGREYVAULT_SANITIZE=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# One short pass of every benchmark under the sanitizers, so that none of them quietly stops running.
GREYVAULT_SOURCE_DIR="$PWD" ./build/test/bench/greyvault_bench --benchmark_min_time=0 >build/test/bench-smoke.log 2>&1 \
  || { tail -n 60 build/test/bench-smoke.log; echo "A benchmark failed."; exit 1; }

# The render threads under ThreadSanitizer: only the Rendering test program, in a build of its own.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DGREYVAULT_TESTS=ON -DGREYVAULT_TSAN=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target greyvault_tests_src_Rendering
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}" GREYVAULT_SOURCE_DIR="$PWD" \
  ./build/tsan/tests/greyvault_tests_src_Rendering --gtest_brief=1

# Fuzz targets: a short run of each over its seeds and whatever corpus it has gathered.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DGREYVAULT_FUZZERS=ON -DGREYVAULT_SANITIZE=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
fuzz_seconds="${GREYVAULT_FUZZ_SECONDS:-10}"
# Every target starts from the seeds the kit's writers make, in build/fuzz/corpus/<target>.
./build/fuzz/fuzz/greyvault_fuzz_seeds build/fuzz/corpus
# One fuzz target per core at a time; each writes its own log and adds to its corpus.
run_fuzzer() {
  local fuzzer="$1" name corpus
  name="$(basename "$fuzzer")"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "Fuzzing $name for ${fuzz_seconds}s"
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" 2>"build/fuzz/$name.log"; then
    tail -n 60 "build/fuzz/$name.log"
    echo "$name found a fault."
    return 1
  fi
}
export -f run_fuzzer
export fuzz_seconds
find build/fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -print0 | sort -z \
  | xargs -0 -r -n 1 -P "$jobs" bash -c 'run_fuzzer "$1"' _ \
  || { echo "A fuzz target found a fault."; exit 1; }
echo "All tests and fuzz runs passed."
