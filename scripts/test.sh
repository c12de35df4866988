#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
