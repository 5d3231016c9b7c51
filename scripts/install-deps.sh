#!/usr/bin/env bash
# Installs the Debian packages Varn needs to build, run and test.
# Idempotent: only packages that are missing are installed. Works as root
# (CI) and through sudo otherwise.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ccache
  # Qt 6: Quick, Controls (our own style on Templates), Quick Test, platform plugins
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-qpa-plugins libgl-dev libegl-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qttest
  # the file dialogs ("Add photo", "Save backup…", "Restore from backup…"); without a desktop's
  # dialog service Qt draws its own, which lists folders through Qt.labs.folderlistmodel
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # image formats beyond Qt's own (WebP photos in the journal)
  qt6-image-formats-plugins
  # libraries
  qcoro-qt6-dev nlohmann-json3-dev libsqlite3-dev libsqlitecpp-dev
  # the credential store that keeps the sign-in: QtKeychain over the Secret Service (libsecret)
  qtkeychain-qt6-dev libsecret-1-0
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # a Secret Service of the tests' own: a private session bus and an unlocked keyring
  dbus-daemon dbus-bin gnome-keyring
  # the format check (scripts/format.sh)
  clang-format
  # headless window for screenshots and the run check
  xvfb xauth x11-utils
  # the screen reader check: the accessibility bus and an AT-SPI client
  at-spi2-core python3-pyatspi
  # colour emoji for the interface
  fonts-noto-color-emoji
  # the local Supabase-compatible backend: PostgreSQL 15, libpq, HTTP, OpenSSL
  postgresql-15 libpq-dev libcpp-httplib-dev libssl-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

# Node.js and npm run the backend's supabase-js test. A Node.js installed from elsewhere brings
# its own npm (and conflicts with Debian's npm package), so only a machine without npm gets both.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
