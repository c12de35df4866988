#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless through CTest: first the normal build,
# whose verdict is printed as soon as it is known, then a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer, compiled while the normal suite runs (the same suite, the random walk
# over the windows included, without the benchmarks, which no test runs), then about a minute of
# fuzzing of the Access reader. Each phase prints its time since the start.
set -euo pipefail
cd "$(dirname "$0")/.."
inizio=$SECONDS
fase() { echo "== $1: $((SECONDS - inizio)) s"; }

./scripts/setup.sh --test
export QT_QPA_PLATFORM=offscreen
fase "preparazione"

# With a compiler cache (ccache, where installed and not disabled) a repeated build costs little and
# both builds keep their usual flags. Without one, as on a fresh machine, the builds save on their
# own: the program's sources compiled a batch of files at a time (their headers parsed once per
# batch), QtCore precompiled once for every suite, and debug information only where something reads
# it (the sanitizers' reports need file and line, nothing reads the normal build's). The sanitized
# build also leaves the suites' own sources unoptimised (the code they test keeps its flags), which
# more than halves a window suite's compile there; gcc gains nothing measurable from it, and the
# suites that compare pictures pixel by pixel run three times slower, so the normal build keeps them
# optimised. lld, where installed, links in about a quarter of GNU ld's time.
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  normale=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DTESMI_INTESTAZIONI_PRECOMPILATE=OFF
           -DTESMI_UNITA_DI_COMPILAZIONE=OFF -DTESMI_PROVE_NON_OTTIMIZZATE=OFF
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG")
  sanitizzata=("${normale[@]}")
else
  normale=(-UCMAKE_C_COMPILER_LAUNCHER -UCMAKE_CXX_COMPILER_LAUNCHER -DTESMI_INTESTAZIONI_PRECOMPILATE=ON
          -DTESMI_UNITA_DI_COMPILAZIONE=ON)
  sanitizzata=("${normale[@]}" -DTESMI_PROVE_NON_OTTIMIZZATE=ON
               "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
               "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG")
  normale+=(-DTESMI_PROVE_NON_OTTIMIZZATE=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
linker=""
if command -v ld.lld >/dev/null; then linker=-fuse-ld=lld; fi
normale+=(-DCMAKE_EXE_LINKER_FLAGS="$linker")
sanitizzata+=(-DCMAKE_EXE_LINKER_FLAGS="$linker")

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${normale[@]}" >/dev/null
cmake --build build -j"$(nproc)"
fase "build normale compilata"

# AddressSanitizer keeps what a sanitized program frees instead of handing it back to the system
# every few seconds: behind its quarantine every allocation lands on memory not touched for a while,
# and mapping that in again was a quarter of a drawing program's processor time (the demo folder's
# generator, run by the build and by its suite). What it detects is the same.
memoria_asan=allocator_release_to_os_interval_ms=-1

# The sanitized build starts beside the normal suite at the lowest priority: it takes the processor
# time a suite leaves idle (windows waiting for timers and events, programs they start, Xvfb), and a
# suite that wants a core gets it at once. Its output is shown once it ends, after the normal
# build's verdict.
mkdir -p build-san
set -m   # a process group of its own, ended with it if the normal suite fails
(
  renice -n 19 -p "$BASHPID" >/dev/null
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESMI_SANITIZZA=ON -DTESMI_FUZZ=ON -DTESMI_BENCHMARK=OFF "${sanitizzata[@]}" >/dev/null
  ASAN_OPTIONS=$memoria_asan cmake --build build-san -j"$(nproc)"
) >build-san/compilazione.log 2>&1 </dev/null &
compilazione=$!
set +m
trap 'kill -- -"$compilazione" 2>/dev/null || true' EXIT
if ctest --test-dir build --output-on-failure -j"$(nproc)"; then
  fase "build normale: tutte le prove superate"
else
  fase "build normale: prove NON superate"
  exit 1
fi

if ! wait "$compilazione"; then
  cat build-san/compilazione.log
  exit 1
fi
trap - EXIT
cat build-san/compilazione.log
fase "build con i sanitizer compilata"
# Leak checking stays off for the suite: Qt and fontconfig keep allocations until exit by design.
# The fuzz target checks the reader's own code for leaks.
ASAN_OPTIONS=$memoria_asan:detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j"$(nproc)"
fase "build con i sanitizer: tutte le prove superate"

./scripts/fuzz.sh 60
fase "fuzzing: fine"
