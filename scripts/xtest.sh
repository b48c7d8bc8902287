#!/usr/bin/env bash
# Runs one test program on a real X server of its own (Xvfb, no window manager: a test that
# needs one starts it itself), so that real pointer presses, real activation and other X clients
# can be tried. Each run takes a free display, so tests may run side by side. PELMORA_TELA sets
# the screen's size (1280x1024 by default).
set -euo pipefail
dir=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; rm -rf "$dir"' EXIT
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 "${PELMORA_TELA:-1280x1024}x24" -nolisten tcp -auth /dev/null >"$dir/xvfb.log" 2>&1 &
xpid=$!
# Up to a minute: a bound against a server that never comes, on a machine however busy.
for _ in $(seq 1 1200); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
export QT_QPA_PLATFORM=xcb
"$@"
