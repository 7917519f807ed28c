#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it from gamedata/.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target gix

cd gamedata
echo "run.sh: so far the client loads scripts/gix.cfg, opens its log folder and ends; see gamedata/log/."
exec ../build/release/app/gix startgame "$@"
