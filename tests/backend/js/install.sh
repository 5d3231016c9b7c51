#!/usr/bin/env bash
# Installs the pinned packages of the supabase-js test (npm ci from the lock file) into DEST, next
# to a copy of the test script. Does nothing more when DEST already holds that lock file's packages.
# Usage: install.sh SOURCE_DIR DEST_DIR
set -euo pipefail
source_dir="$1"
dest="$2"
mkdir -p "$dest"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir/fidelity.mjs" "$dest/"
marker="$dest/node_modules/.varn-installed-lock.json"
if [ -f "$marker" ] && cmp -s "$source_dir/package-lock.json" "$marker"; then
  exit 0
fi
cd "$dest"
npm ci --no-audit --no-fund --prefer-offline
cp package-lock.json "$marker"
