#!/usr/bin/env bash
# Builds the program and its tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (a Debug build in build-asan/, warnings as errors) and runs every test there:
#   sanitize.sh [build|test]
# does only the one half (scripts/test.sh builds while the normal build's tests run, and
# tests after them); without an argument both. KARDUN_JOBS sets the build's jobs (default:
# the cores); the tests run at twice the cores, as in scripts/test.sh (the tests that compute
# take two of ctest's slots each).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
what=${1:-all}
cores=$(nproc)
if [ "$what" != test ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARDUN_SANITIZE=ON \
        -DKARDUN_WERROR=ON >/dev/null
  cmake --build build-asan -j "${KARDUN_JOBS:-$cores}"
fi
[ "$what" = build ] && exit 0
export QT_QPA_PLATFORM=offscreen
# Leaks are reported except those of the system's own libraries (fonts, the display
# server connection), which keep their caches until the process ends.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure -j "$((2 * cores))" --timeout 600
