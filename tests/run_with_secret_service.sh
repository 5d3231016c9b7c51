#!/usr/bin/env bash
# Runs a command against a Secret Service of its own: a private D-Bus session
# bus and a gnome-keyring-daemon whose login keyring lives in throwaway
# folders and is unlocked with a throwaway password, so nothing of the user's
# own keyring is read or changed. The folders are removed afterwards.
#
#   tests/run_with_secret_service.sh COMMAND [ARGUMENT...]
#   tests/run_with_secret_service.sh --without-bus COMMAND [ARGUMENT...]
#
# With --without-bus the command gets the same throwaway folders but no
# session bus at all (and no display to start one through), as on a machine
# without a credential store.
#
# Needs dbus-run-session (Debian dbus-bin, dbus-daemon) and gnome-keyring.
set -euo pipefail

if [ "${VARN_SECRET_SERVICE_INNER:-}" = 1 ]; then
  # Inside the private bus: start the keyring and unlock it; the daemon prints
  # the variables that point at it. An empty password would ask through a prompt.
  unset VARN_SECRET_SERVICE_INNER
  eval "$(printf 'varn-test' | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  exec "$@"
fi

with_bus=true
if [ "${1:-}" = --without-bus ]; then
  with_bus=false
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--without-bus] COMMAND [ARGUMENT...]" >&2
  exit 2
fi
if $with_bus; then
  for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "run_with_secret_service.sh: $tool not found (scripts/install-deps.sh installs it)" >&2
      exit 2
    fi
  done
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/varn-secret-service.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The usual layout below one home, so whatever lands on disk is found under $HOME.
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

status=0
if $with_bus; then
  VARN_SECRET_SERVICE_INNER=1 dbus-run-session -- "$0" "$@" || status=$?
else
  # The runtime folder is empty, so no bus is found there either.
  env -u DBUS_SESSION_BUS_ADDRESS -u GNOME_KEYRING_CONTROL DISPLAY= WAYLAND_DISPLAY= "$@" || status=$?
fi
exit "$status"
