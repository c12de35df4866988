#!/usr/bin/env bash
# Runs the Access reader's fuzz target for a given time (seconds, default 60) in the clang
# sanitizer build (build-san, made by scripts/test.sh). The corpus grows in build-san/fuzz/corpus,
# seeded from fuzz/seme and the test archives (tests/dati, its Access 97 files included); an input
# that crashes is saved in build-san/fuzz/trovati and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
bersaglio=build-san/fuzz/fuzz_conversione
if [ ! -x "$bersaglio" ]; then
  echo "manca $bersaglio: costruire prima la build con i sanitizer (scripts/test.sh)" >&2
  exit 2
fi
corpus=build-san/fuzz/corpus
trovati=build-san/fuzz/trovati
mkdir -p "$corpus" "$trovati"
# Inputs are cut at 128 KB: a whole archive per run is slow, and its first pages hold the
# structures the library parses (header, catalog, table definitions).
# -close_fd_mask=3: the library's own chatter on both outputs stays out of the report.
# Fork mode goes on past an input that runs too long or too big: the library has such loops
# (tests/dati/jet3/libmdb-catalogo-senza-fine.mdb), and the program's reader is stopped by its time
# and memory limits there. A crash still ends the run.
# A leak is found in the reader's code; the ones inside libmdb are listed in
# fuzz/libmdb-perdite.supp, whose names only a full unwind of each allocation finds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/fuzz/libmdb-perdite.supp"
"$bersaglio" -fork=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$secondi" -max_len=131072 \
  -rss_limit_mb=2048 -timeout=5 -close_fd_mask=3 -artifact_prefix="$trovati/" "$corpus" fuzz/seme tests/dati 2>&1 \
  | grep -E '^(#[0-9]+:? |INFO: (seed|fuzzing)|==[0-9]+==|SUMMARY)' | tail -n 12 || true
# A crash leaves its input in $trovati.
if compgen -G "$trovati/crash-*" >/dev/null || compgen -G "$trovati/leak-*" >/dev/null; then
  echo "il fuzzing ha trovato un errore: vedere $trovati" >&2
  exit 1
fi
