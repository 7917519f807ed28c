#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer), replays the saved corpus of each target, then
# fuzzes each target for a bounded time. New inputs go to build/fuzz, never
# into the saved corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(packet_reader receiver_stream pack_reader map_reader dispatcher cha_readers login_answer scene_obj_file)

# Optimised lightly, with line tables only: the whole program is compiled
# here once more, and this keeps that build short.
flags="-O1 -gline-tables-only -DNDEBUG -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE= "${launcher[@]}" \
  -DGIX_FUZZ=ON -DGIX_TESTS=OFF -DGIX_BENCH=OFF -DGIX_TRANSPORT_ONLY=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

root=$(pwd)
fuzz_target() {
  local target=$1 seconds=$2
  local binary=$root/build/fuzz/fuzz/fuzz_$target
  local saved=$root/fuzz/corpus/$target
  local found=$root/build/fuzz/corpus/$target
  mkdir -p "$found"
  # The transport log goes to the working folder.
  (cd "$root/build/fuzz" &&
    "$binary" -runs=0 "$saved" &&
    "$binary" -max_total_time="$seconds" -print_final_stats=1 "$found" "$saved")
}

fuzz_target packet_reader 30
fuzz_target receiver_stream 30
fuzz_target pack_reader 30
fuzz_target map_reader 30
fuzz_target dispatcher 60
fuzz_target cha_readers 60
fuzz_target login_answer 20
fuzz_target scene_obj_file 30
echo "fuzz.sh: no findings"
