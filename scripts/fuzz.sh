#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer), replays the saved corpus of each target, then
# fuzzes each target for the given number of seconds (10 by default). The
# replay guards against old findings coming back; the short run only checks
# that fuzzing still finds nothing at once. scripts/fuzz-long.sh fuzzes for
# hours. New inputs go to build/fuzz, never into the saved corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}

targets=(packet_reader receiver_stream pack_reader map_reader dispatcher cha_readers login_answer scene_obj_file)

# RelWithDebInfo, which a fuzz build optimises lightly with line tables only
# (cmake/GixFlags.cmake): the whole program is compiled here once more, and
# this keeps that build short.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DGIX_FUZZ=ON -DGIX_TESTS=OFF -DGIX_BENCH=OFF -DGIX_THREADED_ONLY=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

root=$(pwd)
fuzz_target() {
  local target=$1 seconds=$2
  local binary=$root/build/fuzz/fuzz/fuzz_$target
  local saved=$root/fuzz/corpus/$target
  local found=$root/build/fuzz/corpus/$target
  local work=$root/build/fuzz/work/$target
  mkdir -p "$found" "$work"
  # Each target works in a folder of its own (its log, its copy of the
  # sample data), so the targets fuzz side by side.
  (cd "$work" &&
    "$binary" -runs=0 "$saved" &&
    "$binary" -max_total_time="$seconds" -print_final_stats=1 "$found" "$saved") >"$work/fuzz.log" 2>&1 ||
    { tail -n 60 "$work/fuzz.log" >&2; echo "fuzz.sh: $target has a finding (output in $work/fuzz.log)" >&2; return 1; }
  echo "fuzz.sh: $target: $(grep -a -m1 -o 'stat::number_of_executed_units: [0-9]*' "$work/fuzz.log" || true)"
}
export -f fuzz_target
export root
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c "fuzz_target {} $seconds" ||
  { echo "fuzz.sh: fuzzing found a fault" >&2; exit 1; }
echo "fuzz.sh: no findings"
