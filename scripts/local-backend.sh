#!/usr/bin/env bash
# Builds and starts the local Supabase-compatible backend: a throwaway PostgreSQL 15 with the
# project's migration, served on 127.0.0.1. Prints one line with its URL and public (anon) key,
# then serves until Ctrl+C. Arguments go to the server; without any: --dev --port 54321.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target varn_local_supabase -j2 >/dev/null
if [ $# -eq 0 ]; then
  set -- --dev --port 54321
fi
exec build/backend/server/varn_local_supabase "$@"
