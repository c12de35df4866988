#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless through CTest: first the normal build,
# whose verdict is printed as soon as it is known, then a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (the same suite, the random walk over the windows included, without
# the benchmarks, which no test runs), then about a minute of fuzzing of the Access reader. Each
# phase prints its time since the start.
set -euo pipefail
cd "$(dirname "$0")/.."
inizio=$SECONDS
fase() { echo "== $1: $((SECONDS - inizio)) s"; }

./scripts/setup.sh --test
export QT_QPA_PLATFORM=offscreen
fase "preparazione"

lanciatore=()
if command -v ccache >/dev/null; then
  lanciatore=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanciatore[@]}" >/dev/null
cmake --build build -j"$(nproc)"
fase "build normale compilata"
if ctest --test-dir build --output-on-failure -j"$(nproc)"; then
  fase "build normale: tutte le prove superate"
else
  fase "build normale: prove NON superate"
  exit 1
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESMI_SANITIZZA=ON -DTESMI_FUZZ=ON -DTESMI_BENCHMARK=OFF "${lanciatore[@]}" >/dev/null
cmake --build build-san -j"$(nproc)"
fase "build con i sanitizer compilata"
# Leak checking stays off for the suite: Qt and fontconfig keep allocations until exit by design.
# The fuzz target checks the reader's own code for leaks.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j"$(nproc)"
fase "build con i sanitizer: tutte le prove superate"

./scripts/fuzz.sh 60
fase "fuzzing: fine"
