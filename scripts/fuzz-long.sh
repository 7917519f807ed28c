#!/usr/bin/env bash
# Fuzzes every reader of outside bytes for a long time, by default an hour
# per target; the first argument gives the seconds per target. The inputs
# found grow build/fuzz/corpus and are kept between runs; copy a finding's
# input into fuzz/corpus/<target> once it is mended so the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/fuzz.sh "${1:-3600}"
