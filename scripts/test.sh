#!/usr/bin/env bash
# Installs what is missing, builds Varn and its tests, and runs every test with CTest.
# Exits non-zero when the build or any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Optimised as released, with line tables only: a failing test's backtrace still names file and
# line, and the build is about a fifth quicker than with full debug information. The benchmarks
# are compiled, to show they still build, but not linked.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DVARN_LINK_BENCHMARKS=OFF
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build build -j"$jobs"
# Tests run side by side: most of their time is spent waiting (PostgreSQL
# starting, servers answering, frames being drawn), not computing.
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"
