#!/usr/bin/env bash
# Records the golden files (tests/golden/<Suite>/<Test>.txt) of the tests that talk to the
# controller emulator: builds the test programs and runs the tests whose names match
# REGEX (a ctest name pattern; default: every such test) with KARDUN_GOLDEN_UPDATE=1.
#   golden_update.sh [REGEX]
# A new end-to-end test gets its file with, say, `golden_update.sh 'My_Suite\.'`; look the
# file over (git diff) before committing it: it is what later changes are held to.
set -euo pipefail
cd "$(dirname "$0")/.."
regex="${1:-E2E|Protocol_Emulator|Param_Codecs|Soak_Golden}"
[ -f build/build.ninja ] || bash scripts/build.sh test_e2e test_protocol
cmake --build build -j 4 --target test_e2e test_protocol
KARDUN_GOLDEN_UPDATE=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build -R "$regex" -j 4 --output-on-failure
