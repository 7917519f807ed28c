#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs them through CTest, then builds and runs the
# transport library's tests once more under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

python3 scripts/check_layers.py
python3 scripts/check_layers.py --self-test

jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DGIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 300

cmake -S . -B build/tsan -G Ninja -DGIX_TSAN=ON -DGIX_TRANSPORT_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/tsan -j "$jobs"
if [ -n "$(ctest --test-dir build/tsan -N | grep 'Total Tests: [1-9]')" ]; then
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 300
fi

if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
echo "test.sh: all tests passed"
