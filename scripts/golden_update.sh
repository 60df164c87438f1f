#!/usr/bin/env bash
# Records the golden files (tests/golden/<Suite>/<Test>.txt) of the tests that talk to the
# controller emulator: builds the test programs and runs the tests whose names match
# REGEX (a ctest name pattern; default: every test but the X-server checks and the fixed-seed
# soak, since only the tests against the emulator record anything) with KARDUN_GOLDEN_UPDATE=1.
#   golden_update.sh [REGEX]
# A new end-to-end test gets its file with, say, `golden_update.sh 'My_Suite\.'`; look the
# file over (git diff) before committing it: it is what later changes are held to.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then select=(-R "$1"); else select=(-LE 'x_lane|soak'); fi
[ -f build/build.ninja ] || bash scripts/build.sh test_e2e test_protocol
cmake --build build -j 4 --target test_e2e test_protocol
KARDUN_GOLDEN_UPDATE=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build "${select[@]}" -j 8 --output-on-failure
