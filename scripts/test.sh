#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless through CTest: first the normal build,
# then a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (the same suite, the
# random walk over the windows included), then about a minute of fuzzing of the Access reader.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --test
export QT_QPA_PLATFORM=offscreen
inizio=$SECONDS

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
echo "== build normale: $((SECONDS - inizio)) s"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESMI_SANITIZZA=ON -DTESMI_FUZZ=ON >/dev/null
cmake --build build-san -j"$(nproc)"
# Leak checking stays off for the suite: Qt and fontconfig keep allocations until exit by design.
# The fuzz target checks the reader's own code for leaks.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j"$(nproc)"
echo "== build con i sanitizer: $((SECONDS - inizio)) s"

./scripts/fuzz.sh 60
echo "== fuzzing: $((SECONDS - inizio)) s in tutto"
