#!/usr/bin/env bash
# Builds Varn if needed and starts it; arguments are passed on to Varn.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j2
exec build/host/Varn "$@"
