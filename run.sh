#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it from gamedata/.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIX_TESTS=OFF -DGIX_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target gix

cd gamedata

# A normal run reads only the binary tables: convert the text tables first
# whenever a binary form is missing or older than its text form. The message
# table's binary form is never overwritten by the conversion, so an outdated
# one is removed first.
tables_outdated() {
  local txt bin
  for txt in scripts/table/*.txt; do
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
if tables_outdated; then
  ../build/release/app/gix table_bin
fi

echo "run.sh: so far the client loads scripts/gix.cfg and the game tables, and ends; see gamedata/log/."
exec ../build/release/app/gix startgame "$@"
