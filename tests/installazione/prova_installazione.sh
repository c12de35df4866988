#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere (no file may point
# back to the build or to the first prefix) and checks what an installation must give.
#   prova_installazione.sh BUILD_DIR ACCESS_FIXTURE APP_ID [SANITIZED: 0|1] [OPTIMISED: 0|1]
set -u
build=$1 fixture=$2 id=$3 sanitizzata=${4:-0} ottimizzata=${5:-0}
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
controlla "la metainfo installata non nomina un indirizzo segnaposto" \
  bash -c '! grep -nE "example\.(org|com|net)|\.invalid|localhost" "$1"' _ "$p/share/metainfo/$id.metainfo.xml"
# Once the project has a public address, the metainfo gains its homepage and the screenshots kept in
# the repository: written here with an address for examples, it validates, and every screenshot
# names a stored picture of the size it declares.
dist=$(cd "$(dirname "$0")/../../dist" && pwd)
cmake -DMODELLO="$dist/$id.metainfo.xml" -DSCHERMATE="$dist/schermate/schermate.xml" -DUSCITA="$tmp/con-indirizzo.xml" \
  -DVERSIONE=1.0 -DINDIRIZZO=https://tesmi.example.org/ -P "$dist/metainfo.cmake"
controlla "metainfo con un indirizzo: valida, con homepage e schermate" \
  bash -c 'appstreamcli validate --no-net "$1" && grep -q "<url type=\"homepage\">https://tesmi.example.org/</url>" "$1" &&
           [ "$(grep -c "<screenshot[ >]" "$1")" -ge 1 ] && [ "$(grep -c "<screenshot type=\"default\">" "$1")" -eq 1 ]' _ "$tmp/con-indirizzo.xml"
controlla "ogni schermata della metainfo è un PNG del repository della misura dichiarata" \
  bash -c 'sed -n "s|.*<image type=\"source\" width=\"\([0-9]*\)\" height=\"\([0-9]*\)\">https://tesmi.example.org/schermate/\(.*\)</image>|\1 \2 \3|p" "$1" >"$1.elenco"
           [ -s "$1.elenco" ] && [ "$(wc -l <"$1.elenco")" -eq "$(grep -c "<image" "$1")" ] &&
           while read -r w h f; do file "$2/$f" | grep -q "PNG image data, $w x $h," || { echo "$f: $(file -b "$2/$f")"; exit 1; }; done <"$1.elenco"' \
  _ "$tmp/con-indirizzo.xml" "$dist/schermate"

# The Debian packages as the README makes them, installed by dpkg into a root of their own (its own
# database: nothing of the machine's is touched; the libraries they depend on are the machine's, so
# dependencies are checked by their fields, not by that root). A sanitized build is never packaged.
if [ "$sanitizzata" != 1 ]; then
  pac=$tmp/pacchetti r=$tmp/radice arch=$(dpkg --print-architecture)
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$pac" >"$tmp/cpack.log" 2>&1 || { echo "FALLITO: cpack"; cat "$tmp/cpack.log"; exit 1; }
  prog=$(echo "$pac"/tesmi_*_"$arch".deb) demo=$(echo "$pac"/tesmi-demo-data_*_all.deb)
  controlla "due pacchetti: tesmi ($arch) e tesmi-demo-data (all)" test -f "$prog" -a -f "$demo"
  controlla "tesmi: Architecture $arch, raccomanda tesmi-demo-data, dipende dalle librerie lette dai binari" \
    bash -c '[ "$(dpkg-deb -f "$1" Architecture)" = "$2" ] && dpkg-deb -f "$1" Recommends | grep -qw "tesmi-demo-data" &&
             d=$(dpkg-deb -f "$1" Depends) && grep -q "libqt6widgets6" <<<"$d" && ! grep -q "tesmi-demo-data" <<<"$d"' _ "$prog" "$arch"
  controlla "tesmi-demo-data: Architecture all, nessuna dipendenza, arricchisce tesmi, sorgente tesmi" \
    bash -c '[ "$(dpkg-deb -f "$1" Architecture)" = all ] && [ -z "$(dpkg-deb -f "$1" Depends Pre-Depends)" ] &&
             [ "$(dpkg-deb -f "$1" Enhances)" = tesmi ] && [ "$(dpkg-deb -f "$1" Source)" = tesmi ]' _ "$demo"
  # On this machine, as apt sees it (a simulation, which needs no rights): every dependency of the
  # program resolves, and the program installs without the demo folder.
  controlla "apt installerebbe tesmi da solo, con le sue dipendenze" \
    bash -c 'out=$(apt-get -s -q install --no-install-recommends "$1") && grep -q "^Inst tesmi " <<<"$out" &&
             ! grep -q "^Inst tesmi-demo-data" <<<"$out" || { echo "$out"; exit 1; }' _ "$prog"
  mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" && touch "$r/var/lib/dpkg/status"
  controlla "dpkg installa i due pacchetti insieme" \
    dpkg --root="$r" --force-not-root --force-depends --log=/dev/null -i "$prog" "$demo"
  dpkg --root="$r" -L tesmi | while read -r f; do [ -d "$r$f" ] || echo "$f"; done >"$tmp/tesmi.elenco"
  dpkg --root="$r" -L tesmi-demo-data | while read -r f; do [ -d "$r$f" ] || echo "$f"; done >"$tmp/demo.elenco"
  controlla "tesmi-demo-data: la cartella dimostrativa e i suoi documenti, nient'altro" \
    bash -c 'grep -qx /usr/share/tesmi/demo/ArchivioTesmi.mdb "$1" && grep -qx /usr/share/doc/tesmi-demo-data/copyright "$1" &&
             ! grep -v -e "^/usr/share/tesmi/demo/" -e "^/usr/share/doc/tesmi-demo-data/" "$1"' _ "$tmp/demo.elenco"
  controlla "tesmi-demo-data: nessun binario" \
    bash -c 'sed "s|^|$1|" "$2" | file -f - | grep ELF | { ! grep .; }' _ "$r" "$tmp/demo.elenco"
  controlla "tesmi: i programmi, non la cartella dimostrativa" \
    bash -c 'grep -qx /usr/bin/tesmi "$1" && grep -qx /usr/share/doc/tesmi/copyright "$1" && ! grep "^/usr/share/tesmi/" "$1"' _ "$tmp/tesmi.elenco"
  # Nothing lost or doubled in the split: the two packages hold what the install rules install.
  controlla "i due pacchetti insieme installano quanto cmake --install" \
    diff <(cd "$p" && find . ! -type d | sort) <(cd "$r/usr" && find . ! -type d | sort)
  controlla "la cartella dimostrativa del pacchetto passa tesmi-verifica" "$r/usr/bin/tesmi-verifica" "$r/usr/share/tesmi/demo"
  # Debian's hardening on every binary the package installs (an optimised build: the flags are set
  # for those only). Control-flow protection is marked only when every object linked in carries
  # it; the C library's start files of some systems (Debian 12's) do not, so there the mark is
  # demanded only if the same compiler gives it to a program of one line.
  if [ "$ottimizzata" = 1 ]; then
    cc=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    echo 'int main() { return 0; }' >"$tmp/minimo.cpp"
    cfi_sistema=0
    "$cc" -O2 -fcf-protection "$tmp/minimo.cpp" -o "$tmp/minimo" && hardening-check -q "$tmp/minimo" >/dev/null && cfi_sistema=1
    for b in usr/bin/tesmi usr/bin/tesmi-verifica usr/bin/tesmi-stampa usr/bin/tesmi-cerca usr/bin/tesmi-demo \
             usr/libexec/tesmi/tesmi-mdb2sqlite; do
      controlla "hardening-check $b" \
        bash -c 'hardening-check --nocfprotection "$1" && { [ "$2" = 0 ] || hardening-check "$1"; }' _ "$r/$b" "$cfi_sistema"
    done
    # What hardening-check cannot see in a program whose frames are all small enough to need no
    # probe: every unit compiled with the stack clash and the architecture's control-flow
    # protections (read from the build's own binaries, whose debugging information names each
    # unit's flags; a build without it, Release, has nothing to read there).
    case $arch in amd64|i386) flusso=-fcf-protection ;; arm64) flusso=-mbranch-protection ;; *) flusso=-fstack-clash-protection ;; esac
    for b in app/tesmi app/tesmi-verifica app/tesmi-stampa app/tesmi-cerca app/tesmi-mdb2sqlite demo/tesmi-demo; do
      controlla "unità di $b compilate con -fstack-clash-protection e $flusso" \
        bash -c 'test -f "$1" || exit 1; p=$(readelf --debug-dump=info --dwarf-depth=1 "$1" | grep "DW_AT_producer.*GNU C") || exit 0
                 ! grep -v -e "-fstack-clash-protection" <<<"$p" && ! grep -v -e "$2" <<<"$p"' _ "$build/$b" "$flusso"
    done
  fi
fi

[ $falliti -eq 0 ] || { echo "$falliti controlli falliti"; exit 1; }
