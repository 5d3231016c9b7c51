#!/usr/bin/env bash
# The randomised two-device sync test as a soak: many seeds, many operations each, against the
# local server. Prints each seed's outcome and how many operations the devices survived in all.
#
#   bench/sync_soak.sh [seeds] [operations per seed] [first seed]    (defaults: 40 1000 1)
#
# Needs a built build/ (bash scripts/test.sh, or cmake --build build --target varn_sync_tests).
set -uo pipefail
cd "$(dirname "$0")/.."

seeds=${1:-40}
operations=${2:-1000}
first=${3:-1}
tests=build/tests/sync/varn_sync_tests
log=$(mktemp -d)/soak.log
# The whole log of every failed seed stays here.
kept=$(mktemp -d /tmp/varn-soak.XXXXXX)

survived=0
failed=0
for ((seed = first; seed < first + seeds; ++seed)); do
  if VARN_SYNC_SOAK_SEED=$seed VARN_SYNC_SOAK_OPERATIONS=$operations QT_QPA_PLATFORM=offscreen \
    "$tests" --gtest_filter='RandomisedSyncTest.*' >"$log" 2>&1; then
    survived=$((survived + operations))
    echo "seed $seed: $(grep -a -o 'survived.*' "$log")"
  else
    failed=$((failed + 1))
    cp "$log" "$kept/seed-$seed.log"
    echo "seed $seed: FAILED (whole log: $kept/seed-$seed.log)"
    grep -a -v 'Sync run failed\|not mirrored' "$log" | grep -a -A12 'lost edit\|differ on\|Failure' | head -40
  fi
done
echo "soak: $seeds seeds of $operations operations, $failed failed, $survived operations survived"
[ "$failed" -eq 0 ]
