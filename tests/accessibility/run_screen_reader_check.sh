#!/usr/bin/env bash
# Starts the built Varn on a virtual X display, in a D-Bus session of its own with the
# accessibility bus, and walks it through AT-SPI as a screen reader does
# (screen_reader_walk.py): every page, the sign-in and account-creation dialogs.
# Passes when every control, field and card reaches the screen reader with a name.
#
#   run_screen_reader_check.sh path/to/Varn path/to/python3
#
# Needs xvfb-run, dbus-run-session, at-spi2-core and python3-pyatspi
# (scripts/install-deps.sh installs them).
set -euo pipefail

binary=${1:?usage: run_screen_reader_check.sh path/to/Varn path/to/python3}
python=${2:?usage: run_screen_reader_check.sh path/to/Varn path/to/python3}
here=$(cd "$(dirname "$0")" && pwd)
timeout_seconds=90

if [ "${3:-}" != "--inside" ]; then
  # -a picks a free display number, so parallel runs do not collide; the session bus is a
  # private one, so the accessibility bus it starts is too.
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash "$0" "$binary" "$python" --inside
fi

# Everything Varn and the bus write lands in throwaway folders.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varn-screen-reader.XXXXXX")
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A real X window (Qt's AT-SPI bridge needs a real platform), its bridge on from the start,
# and a fixed zone. The sync card shows where a backend is named; nothing listens on this
# loopback port, and the walk never submits.
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TZ=UTC
export VARN_SUPABASE_URL=http://127.0.0.1:9 VARN_SUPABASE_ANON_KEY=screen-reader-check

"$binary" >"$scratch/varn.log" 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop EXIT

status=0
timeout "$timeout_seconds" "$python" "$here/screen_reader_walk.py" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- Varn's output ---" >&2
  cat "$scratch/varn.log" >&2
fi
exit "$status"
