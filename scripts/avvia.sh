#!/usr/bin/env bash
# Sets up what running needs, builds (the build also writes the demo base folder) and starts Tesmi
# on the demo folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/app/tesmi build/share/tesmi/demo
