#!/usr/bin/env bash
# Installs what is missing, compiles the player's Release configuration with
# every warning an error, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, every warning an error too, runs each test
# binary whole, in one process with its tests shuffled, and the script checks
# through CTest, then builds and runs the tests of the threaded code of the
# foundation and the test gate (the transport, the packet scrambler, the
# engine's drawing workers, the frame pacer, the sound manager's workers, the
# LG channels written from several threads, the scripts' print pipe reader,
# the test gate's session and web port threads) once more under
# ThreadSanitizer, and fuzzes the readers of outside bytes. The
# ThreadSanitizer build leaves the game layer out, as compiling it once more
# would take longer than all the rest of that stage: the client's connection
# (net/), which the transport's threads call into, and the drawing workers'
# test with the game library (tests/world/KeptLayersTest.cpp) run under the
# other sanitizers only.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

python3 scripts/check_layers.py
python3 scripts/check_layers.py --self-test

jobs=$(nproc)
started=$SECONDS
stage() {
  echo "test.sh: $1 done at $((SECONDS - started)) s"
}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Objects compiled in another clone of the project are reused.
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  # Room for the four builds (release, sanitizers, thread sanitizer,
  # fuzzing) of a few clones at once.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
fi

# The configuration the player builds (./run.sh), every warning an error.
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF \
  -DGIX_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/release-check -j "$jobs"
stage "release build without warnings"

cmake -S . -B build/asan -G Ninja -DGIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIX_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build build/asan -j "$jobs"
stage "sanitizer build without warnings"
# Every registered test belongs to a stage: a test binary's tests (label
# "unit") run in the shuffled runs below, the checks that are scripts (label
# "script") here. A test with neither would never run.
unstaged=$(ctest --test-dir build/asan -N -LE '^(script|unit)$' | grep -E '^ *Test +#' || true)
if [ -n "$unstaged" ]; then
  echo "$unstaged" >&2
  echo "test.sh: these registered tests are run by no stage; label them \"script\" or \"unit\"" >&2
  exit 1
fi
# The checks that are scripts rather than test binaries.
ctest --test-dir build/asan -L '^script$' --no-tests=error --output-on-failure --timeout 300
stage "script checks"

# Each binary runs all its tests in one process, in a random order, so a test
# that leans on what another left behind shows. The environment is the one
# CTest gives a test, the working folder a scratch folder of its own.
test_binaries=(
  platform/platform_tests
  engine/engine_tests
  tulua/tulua_tests
  krv/krv_tests
  base/base_tests
  tables/tables_tests
  libjzr/jzr_tests
  app/app_tests
  app/printpipe/lua_print_pipe_tests
  gui/gui_tests
  scene/scene_tests
  devtools/devtools_tests
  world/world_tests
  tools/tools_tests
  net/net_tests
  net/scrambler/scrambler_tests
  ui/ui_tests
  ui/social/social_tests
)
unlisted=$(cd build/asan/tests && find . -type f -executable -name '*_tests' | sed 's|^\./||' | sort |
  grep -vxF "$(printf '%s\n' "${test_binaries[@]}")" || true)
if [ -n "$unlisted" ]; then
  echo "test.sh: test binaries missing from the shuffled runs: $unlisted" >&2
  exit 1
fi
root=$(pwd)
run_shuffled() {
  local binary=$1 scratch log
  scratch=$(mktemp -d)
  log="$root/build/asan/shuffled-$(basename "$binary").log"
  if ! (cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        timeout 1800 "$root/build/asan/tests/$binary" --gtest_shuffle) >"$log" 2>&1; then
    grep -a -E '^\[  FAILED|random seed|Randomizing' "$log" >&2 || true
    echo "test.sh: $binary failed as one shuffled process (output in $log)" >&2
    rm -rf "$scratch"
    return 1
  fi
  rm -rf "$scratch"
  echo "shuffled: $binary passed"
}
export -f run_shuffled
export root
# The binaries run side by side: much of their time is spent waiting on
# windows, sockets and child programs.
printf '%s\n' "${test_binaries[@]}" | xargs -P "$jobs" -I{} bash -c 'run_shuffled {}' ||
  { echo "test.sh: a shuffled run failed" >&2; exit 1; }
stage "shuffled runs"

cmake -S . -B build/tsan -G Ninja -DGIX_TSAN=ON -DGIX_THREADED_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIX_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -j "$jobs" --no-tests=error --output-on-failure --timeout 300
stage "thread sanitizer build and tests"

if [ ! -x scripts/fuzz.sh ]; then
  echo "test.sh: scripts/fuzz.sh is missing or not executable; the fuzz stage cannot run" >&2
  exit 1
fi
scripts/fuzz.sh
stage "fuzzing"

# Every benchmark runs once, briefly, so none stops building or running
# unnoticed; the figures mean nothing here (see bench/README.md). Each runs
# from a scratch folder of its own, and the source tree must be as it was.
run_bench() {
  local binary=$1 scratch log
  scratch=$(mktemp -d)
  log="$root/build/asan/bench-$(basename "$binary").log"
  if ! (cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        timeout 600 "$binary" --benchmark_min_time=0.01) >"$log" 2>&1 ||
     grep -a -q -E 'ERROR OCCURRED|runtime error' "$log"; then
    grep -a -E 'ERROR OCCURRED|runtime error|ERROR: AddressSanitizer' "$log" >&2 || true
    echo "test.sh: benchmark $binary failed (output in $log)" >&2
    rm -rf "$scratch"
    return 1
  fi
  rm -rf "$scratch"
  echo "benchmark: $(basename "$binary") ran"
}
export -f run_bench
tree_before=$(git status --porcelain 2>/dev/null || true)
benchmarks=$(find "$root/build/asan/bench" -type f -executable -name '*_bench' | sort)
if [ -z "$benchmarks" ]; then
  echo "test.sh: no benchmark was built; the benchmark stage has nothing to run" >&2
  exit 1
fi
printf '%s\n' "$benchmarks" | xargs -P "$jobs" -I{} bash -c 'run_bench {}' ||
  { echo "test.sh: a benchmark failed" >&2; exit 1; }
if [ "$(git status --porcelain 2>/dev/null || true)" != "$tree_before" ]; then
  git status --porcelain >&2
  echo "test.sh: the benchmarks left files in the source tree" >&2
  exit 1
fi
stage "benchmarks"

echo "test.sh: all tests passed"
