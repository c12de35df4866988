#!/bin/sh
# Runs a command on the current X display under openbox, a window manager that frames its
# windows as desktops do; the manager is stopped when the command ends.
# Usage: con_openbox.sh COMANDO [ARGOMENTI...]
openbox --sm-disable >/dev/null 2>&1 &
gestore=$!
# The manager announces itself on the root window once it manages the screen.
n=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  n=$((n + 1))
  if [ "$n" -gt 300 ]; then echo "openbox non si è avviato" >&2; kill "$gestore"; exit 1; fi
  sleep 0.1
done
"$@"
esito=$?
kill "$gestore" 2>/dev/null
wait "$gestore" 2>/dev/null
exit "$esito"
