#!/usr/bin/env bash
# Makes the sample world's models (gamedata/model/) again from the sample
# tables with the generator in tools/. Without a change to the tables or the
# generator this gives the same files.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF >/dev/null
cmake --build build/tools --target gix_modelgen
rm -rf gamedata/model
mkdir -p gamedata/model
build/tools/tools/gix_modelgen gamedata/scripts/table gamedata/model
echo "make-sample-models.sh: gamedata/model written"
