#!/bin/sh
# Runs a command as a client of Weston's headless backend (a Wayland compositor with its desktop
# shell and panel) at the size given, on a runtime folder of its own; Weston is stopped when the
# command ends.
# Usage: con_weston.sh LARGHEZZA ALTEZZA COMANDO [ARGOMENTI...]
larghezza=$1
altezza=$2
shift 2
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
presa=tesmi-prova
weston --backend=headless-backend.so --width="$larghezza" --height="$altezza" --socket="$presa" \
  --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
compositore=$!
n=0
until [ -S "$XDG_RUNTIME_DIR/$presa" ]; do
  n=$((n + 1))
  if [ "$n" -gt 300 ] || ! kill -0 "$compositore" 2>/dev/null; then
    echo "weston non si è avviato:" >&2
    cat "$XDG_RUNTIME_DIR/weston.log" >&2
    kill "$compositore" 2>/dev/null
    rm -rf "$XDG_RUNTIME_DIR"
    exit 1
  fi
  sleep 0.1
done
WAYLAND_DISPLAY=$presa QT_QPA_PLATFORM=wayland "$@"
esito=$?
kill "$compositore" 2>/dev/null
wait "$compositore" 2>/dev/null
rm -rf "$XDG_RUNTIME_DIR"
exit "$esito"
