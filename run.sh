#!/usr/bin/env bash
# Installs what is missing, builds the client and the test gate, and plays
# the sample world: the gate on 127.0.0.1 beside the client, which runs from
# gamedata/ (scripts/play.sh).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh play
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target gix gixgate

cd gamedata

# A normal run reads only the binary tables: convert the text tables first
# whenever a binary form is missing or older than its text form. The message
# table's binary form is never overwritten by the conversion, so an outdated
# one is removed first. The engine reads its own two tables (the terrain
# kinds and the resource list) in text form only; they have no binary form.
tables_outdated() {
  local txt bin
  for txt in scripts/table/*.txt; do
    case "$txt" in
      */TerrainInfo.txt | */ResourceInfo.txt) continue ;;
    esac
    bin="${txt%.txt}.bin"
    if [ ! -e "$bin" ] || [ "$txt" -nt "$bin" ]; then
      return 0
    fi
  done
  return 1
}
if [ -e scripts/table/StringSet.bin ] && [ scripts/table/StringSet.txt -nt scripts/table/StringSet.bin ]; then
  rm -f scripts/table/StringSet.bin
fi
if tables_outdated && ! ../build/release/app/gix startgame table_bin; then
  echo "run.sh: the game tables could not all be converted (the lines above name them); the game is not started" >&2
  exit 1
fi

cd ..
echo "run.sh: the test gate's sample account is \"sailor\" with the password \"sailor\" (tools/gate/world.lua)"
# With a display the client opens its window and runs until it is closed;
# without one it runs headless for a few seconds and then ends as a closed
# window would.
if [ -n "${DISPLAY:-}" ]; then
  exec scripts/play.sh build/release "$@"
fi
echo "run.sh: no display; running headless for 5 seconds (logs in gamedata/log/)"
timeout -s INT --preserve-status 5 scripts/play.sh build/release "$@"
