#!/usr/bin/env bash
# Makes the sample world's maps (gamedata/map/*.map) again with the
# generator in tools/. The maps follow from its rules alone, so running this
# without a change to them gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF >/dev/null
cmake --build build/tools --target gix_mapgen
mkdir -p gamedata/map
build/tools/tools/gix_mapgen gamedata/map
echo "make-sample-maps.sh: gamedata/map written (maps and scene-object files)"
