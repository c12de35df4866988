#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing, so a second run
# costs a dpkg query and nothing else.
#   setup.sh          what building and running the program needs
#   setup.sh --test   that, and what the test command needs: the tests, the package checks, the
#                     sanitizer build and the fuzzing
#   setup.sh --schermate  that, and what taking screenshots of the windows needs
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  # libraries
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libicu-dev
  mdbtools mdbtools-dev libglib2.0-dev libseccomp-dev
  # the frame the X11 window manager gives a window
  libxcb1-dev
  # the search's Italian stemmer (Snowball)
  libstemmer-dev
  # pictures: libjpeg-turbo (its libjpeg API decodes; its TurboJPEG API writes the benchmarks' photographs)
  libjpeg62-turbo-dev libturbojpeg0-dev
  # fonts: Arial -> Liberation Sans (same metrics), MS Sans Serif -> DejaVu Sans, Comic Sans MS -> Comic Neue
  fonts-liberation2 fonts-dejavu-core fonts-comic-neue fontconfig
  # the windows on an X display
  libxkbcommon-x11-0 libxcb-cursor0
  # Qt's own dialogs and menus in Italian (qtbase_it.qm)
  qt6-translations-l10n
)

PACKAGES_TEST=(
  # an X display of a test's own, and xprop to read the frame a window manager gives
  xvfb x11-utils
  # the windows under a window manager that frames them, and under a Wayland compositor
  openbox weston qt6-wayland
  # the installation test and the package: validators, manual pages, icon sizes, lintian
  desktop-file-utils appstream man-db file dpkg-dev lintian
  # the printed pages checked with real PDF tools: pdftotext, pdfinfo, pdfimages
  poppler-utils
  # what a screen reader is told, asked through AT-SPI on a session bus of the test's own
  at-spi2-core python3-pyatspi dbus
  # hardening-check for the installed binaries
  devscripts
  # the sanitizer build and the fuzz target
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  # the linker the test command uses (lld)
  lld
)

PACKAGES_SCHERMATE=(
  # screenshots of the windows on an X display
  xvfb xdotool imagemagick x11-utils
)

case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${PACKAGES_TEST[@]}") ;;
  --schermate) PACKAGES+=("${PACKAGES_SCHERMATE[@]}") ;;
  *) echo "Uso: setup.sh [--test|--schermate]" >&2; exit 64 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installo: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine installs several hundred packages at once, and two habits of dpkg's make that
# slow without making it safer here: it syncs every file to disk (a machine that stops halfway is
# mended by running this script again), and man-db indexes every manual page after each batch
# (nothing here searches that index; the daily job or the next package that installs a page
# rebuilds it). The index's setting is put back as it was, whatever happens.
indice_man=$(debconf-show man-db 2>/dev/null | sed -n 's/^[* ]*man-db\/auto-update: //p')
indice_man=${indice_man:-true}
ripristina_indice_man() {
  echo "man-db man-db/auto-update boolean $indice_man" | $SUDO debconf-set-selections
  if [ "$indice_man" = true ] && [ -d /var/lib/man-db ]; then $SUDO touch /var/lib/man-db/auto-update; fi
}
trap ripristina_indice_man EXIT
echo "man-db man-db/auto-update boolean false" | $SUDO debconf-set-selections
$SUDO rm -f /var/lib/man-db/auto-update
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
