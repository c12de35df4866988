#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere (no file may point
# back to the build or to the first prefix) and checks what an installation must give.
#   prova_installazione.sh BUILD_DIR ACCESS_FIXTURE APP_ID [SANITIZED: 0|1]
set -u
build=$1 fixture=$2 id=$3 sanitizzata=${4:-0}
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
falliti=0
controlla() {  # controlla DESCRIPTION COMMAND...: runs it, reports and counts a failure
  local descr=$1; shift
  if out=$("$@" 2>&1); then echo "ok: $descr"; else echo "FALLITO: $descr"; echo "$out" | sed 's/^/    /'; falliti=$((falliti + 1)); fi
}

cmake --install "$build" --prefix "$tmp/primo" --strip >/dev/null || { echo "FALLITO: cmake --install"; exit 1; }
mv "$tmp/primo" "$tmp/p"
p=$tmp/p

# A sanitized build names every source it compiled, the generated ones in the build folder too, for
# its reports: it is never installed for users, and only the first prefix is looked for there.
if [ "$sanitizzata" = 1 ]; then
  controlla "nessun file installato nomina il primo prefisso" bash -c '! grep -rlaF -e "$1" "$2"' _ "$tmp/primo" "$p"
else
  controlla "nessun file installato nomina la cartella di build o il primo prefisso" \
    bash -c '! grep -rlaF -e "$1" -e "$2" "$3"' _ "$(realpath "$build")" "$tmp/primo" "$p"
fi
for f in bin/tesmi bin/tesmi-verifica bin/tesmi-stampa bin/tesmi-cerca bin/tesmi-demo libexec/tesmi/tesmi-mdb2sqlite \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/doc/tesmi/copyright \
         share/tesmi/demo/ArchivioTesmi.mdb; do
  controlla "installato $f" test -s "$p/$f"
done
for n in 16 22 24 32 48 64 128 256; do
  controlla "icona ${n}x$n" bash -c 'file "$1" | grep -q "PNG image data, $2 x $2,"' _ "$p/share/icons/hicolor/${n}x$n/apps/$id.png" "$n"
done
for m in tesmi tesmi-verifica tesmi-stampa tesmi-cerca tesmi-demo tesmi-mdb2sqlite; do
  controlla "pagina man $m" bash -c 'zcat "$1" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null | { ! grep .; }' _ "$p/share/man/man1/$m.1.gz"
done

# Standard options, with no display at all for the program itself.
controlla "tesmi --version" bash -c 'env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$1" --version | grep -qx "tesmi [0-9.]*"' _ "$p/bin/tesmi"
controlla "tesmi --help" bash -c 'env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$1" --help | grep -q "^Uso: tesmi \[opzioni\] \[cartella\]"' _ "$p/bin/tesmi"
for prog in bin/tesmi-verifica bin/tesmi-stampa bin/tesmi-cerca bin/tesmi-demo libexec/tesmi/tesmi-mdb2sqlite; do
  controlla "$prog --help e --version" bash -c '"$1" --help | grep -q "^Uso: " && "$1" --version | grep -q "[0-9]"' _ "$p/$prog"
done
controlla "errore d'uso: stato 64, messaggio su standard error" \
  bash -c '"$1" --sconosciuta >"$2/o" 2>"$2/e"; [ $? -eq 64 ] && [ ! -s "$2/o" ] && grep -q "sconosciuta" "$2/e"' _ "$p/bin/tesmi-verifica" "$tmp"

# The installed demo folder is sound and read-only to the program.
controlla "la cartella dimostrativa installata passa tesmi-verifica" "$p/bin/tesmi-verifica" "$p/share/tesmi/demo"
controlla "tesmi-cerca trova nella cartella dimostrativa installata" "$p/bin/tesmi-cerca" --cartella "$p/share/tesmi/demo" abete bianco

# An Access archive read through the installed reader, from a folder of the user's.
mkdir -p "$tmp/utente" && cp "$fixture" "$tmp/utente/ArchivioTesmi.mdb"
controlla "un archivio Access si apre con il lettore installato" \
  bash -c 'out=$("$1" "$2"); s=$?; [ $s -le 1 ] && grep -q "Access 2000-2003" <<<"$out" && ! grep -q "tesmi-mdb2sqlite" <<<"$out" || { echo "$out"; exit 1; }' \
  _ "$p/bin/tesmi-verifica" "$tmp/utente"

# Desktop files as the desktop's own validators see them.
controlla "desktop-file-validate" desktop-file-validate "$p/share/applications/$id.desktop"
controlla "appstreamcli validate --no-net" appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml"

[ $falliti -eq 0 ] || { echo "$falliti controlli falliti"; exit 1; }
