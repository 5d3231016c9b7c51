#!/usr/bin/env bash
# Starts the built Varn on a virtual X display and passes once its window is on screen:
# named "Varn" and 1280x720. Usage: run_window_check.sh path/to/Varn
set -euo pipefail

binary=${1:?usage: run_window_check.sh path/to/Varn}
timeout_seconds=20

if [ "${2:-}" != "--on-display" ]; then
  # -a picks a free display number, so parallel runs do not collide.
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$binary" --on-display
fi

# A real X window, whatever platform the caller's environment asks for.
export QT_QPA_PLATFORM=xcb
# The notebook it opens is a throwaway one.
data_home=$(mktemp -d)
export XDG_DATA_HOME="$data_home"

"$binary" &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data_home"; }
trap stop EXIT

deadline=$((SECONDS + timeout_seconds))
while [ "$SECONDS" -lt "$deadline" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "Varn ended before its window appeared" >&2
    exit 1
  fi
  # A line of the tree reads: 0x400007 "Varn": ("Varn" "Varn")  1280x720+10+10  +10+10
  if window=$(xwininfo -root -tree | grep -E '"Varn": .* 1280x720\+'); then
    echo "window found:${window}"
    exit 0
  fi
  sleep 0.2
done

echo "no 1280x720 window named \"Varn\" within ${timeout_seconds} s; windows seen:" >&2
xwininfo -root -tree >&2 || true
exit 1
