#!/usr/bin/env bash
# Sets everything up, builds, prepares the demo base folder and starts Tesmi in it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

# The demo folder is written again when it is missing or older than the generator and its content.
demo=demo-base
if [ -x build/demo/tesmi-demo ]; then
  if [ ! -f "$demo/ArchivioTesmi.mdb" ] || [ -n "$(find demo build/demo/tesmi-demo -newer "$demo/ArchivioTesmi.mdb" -type f 2>/dev/null | head -1)" ]; then
    build/demo/tesmi-demo "$demo"
  fi
else
  mkdir -p "$demo"
fi

cd "$demo"
exec ../build/app/tesmi
