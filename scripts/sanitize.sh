#!/usr/bin/env bash
# Builds the unit tests and the sync tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them. The first memory error or undefined behaviour stops the run with its stack.
#
#   scripts/sanitize.sh               unit tests, then the sync tests (they start the local backend)
#   scripts/sanitize.sh --unit        unit tests only
#   scripts/sanitize.sh -- ARGS...    arguments for the unit test binary, e.g. -- --gtest_filter='Board*'
#
# Environment: BUILD_DIR (default build-sanitize), JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${BUILD_DIR:-build-sanitize}
jobs=${JOBS:-2}
sync_tests=true
test_args=()
while [ $# -gt 0 ]; do
  case "$1" in
  --unit) sync_tests=false ;;
  --)
    shift
    test_args=("$@")
    break
    ;;
  -h | --help)
    sed -n '2,9p' "$0"
    exit 0
    ;;
  *)
    echo "sanitize.sh: unknown argument $1" >&2
    exit 2
    ;;
  esac
  shift
done

# The same options for the tests and for the build, which runs the unit test binary to list its tests.
# Qt is built without frame pointers: the slow unwinder gives leaks their whole stack, which the
# suppressions in tests/sanitizers/lsan.supp match against.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

# Unoptimised with line tables only: the quickest build whose stacks still name file and line. Debug also
# turns on Qt's assertions in its headers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" \
  -DVARN_SANITIZE=ON -DVARN_BUILD_BENCHMARKS=OFF

targets=(varn_unit_tests)
if $sync_tests; then
  targets+=(varn_sync_tests)
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# One process for every unit test: quicker than a process per test, and leaks are checked once at exit.
# The kill-during-write test is left to the normal run: it races a child's write against wall-clock
# deadlines that an unoptimised, instrumented child cannot meet.
if [ ${#test_args[@]} -eq 0 ]; then
  test_args=(--gtest_filter='-StorageCrashTest.*')
fi
"$build/tests/unit/varn_unit_tests" "${test_args[@]}"

if $sync_tests; then
  # A process per suite, as CTest runs them, so every suite starts its own backend.
  ctest --test-dir "$build" -R '^varn_sync\.' --output-on-failure
fi
echo "sanitize.sh: no sanitizer findings"
