#!/usr/bin/env bash
# Installs what is missing, checks the include direction, builds every target (warnings as
# errors), checks that the shipped temperature table and dial faces are what their
# generators make, and runs the poll benchmark for a few cycles on the General and on the
# Calibration page, printing their figures side by side (it measures; no time is asserted;
# it runs before the tests, on a machine not yet busy with them). Then every test runs
# (window tests offscreen) in one ctest, in lanes: the end-to-end tests, which mostly wait,
# one job slot each, the tests that compute two, at twice the cores' slots; the checks on X
# servers with window managers in two lanes of their own and the soak in one of its own
# (see CMakeLists.txt). Beside that run, at a lower priority, everything is built again
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and its tests run
# there beside the lanes still running; KARDUN_SANITIZE=OFF skips that build and run. The start command's headless check
# against the emulator is the Start_Check test.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo; echo "== $1 ($(date -u +%H:%M:%S))"; }
sanitize=${KARDUN_SANITIZE:-ON}
step "Packages"
bash scripts/deps.sh
step "Include direction"
bash scripts/check_includes.sh
step "Build"
bash scripts/build.sh
step "Generated data files"
bash scripts/check_generated.sh
step "Poll benchmark"
bench_dir=$(mktemp -d)
bench_pages=(general calibration)
for page in "${bench_pages[@]}"; do
  timeout 600 build/bench_Poll_Cycle "${KARDUN_BENCH_CYCLES:-20}" --page "$page" >"$bench_dir/$page.txt"
  grep -v '^figure' "$bench_dir/$page.txt"
  echo
done
# One row per figure, one column per page.
awk -F'\t' '$1 == "figure" { if (!($2 in row)) order[++n] = $2; row[$2] = row[$2] sprintf("%16s", $3) }
             FNR == 1 { ++page }
             $1 == "figure" && $2 ~ /^(CPU per poll|gap - Reply_Delay median)/ { value[$2, page] = $3 }
             END { for (i = 1; i <= n; ++i) printf "%-34s%s\n", order[i], row[order[i]]
                   # The Calibration page against the General page: its wait beyond Reply_Delay
                   # no longer, its CPU within 1.5 x.
                   if (value["CPU per poll (ms)", 1] > 0)
                     printf "%-34s%16s%16.2f\n%-34s%16s%16.2f\n",
                            "CPU per poll / General", "", value["CPU per poll (ms)", 2] / value["CPU per poll (ms)", 1],
                            "gap - Reply_Delay median / General", "",
                            value["gap - Reply_Delay median (ms)", 2] / value["gap - Reply_Delay median (ms)", 1] }' \
  $(for page in "${bench_pages[@]}"; do echo "$bench_dir/$page.txt"; done)
rm -rf "$bench_dir"
step "Tests"
tests_log=$(mktemp)
trap 'rm -f "$tests_log"' EXIT
# ctest itself (exec), so that ending it ends the tests it runs.
run_tests() {
  cd build && exec env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$((2 * $(nproc)))" --timeout 300
}
if [ "$sanitize" = OFF ]; then
  (run_tests)
else
  # The tests' output is shown when they end; the sanitizer build's and tests' meanwhile.
  (run_tests) >"$tests_log" 2>&1 &
  tests_pid=$!
  trap 'kill "$tests_pid" 2>/dev/null; rm -f "$tests_log"' EXIT
  step "Sanitizer build, beside the tests"
  sanitize_status=0
  nice -n 10 bash scripts/sanitize.sh build || sanitize_status=$?
  # Its tests, in build-asan/ (a ctest of its own folder), beside the lanes of the tests
  # above that are still running (the soak, the X-server checks).
  if [ "$sanitize_status" -eq 0 ]; then
    step "Sanitizer tests"
    bash scripts/sanitize.sh test || sanitize_status=$?
  fi
  tests_status=0
  wait "$tests_pid" || tests_status=$?
  trap 'rm -f "$tests_log"' EXIT
  step "Tests ended"
  cat "$tests_log"
  [ "$tests_status" -eq 0 ] || { echo "The tests failed." >&2; exit "$tests_status"; }
  [ "$sanitize_status" -eq 0 ] || { echo "The sanitizer build or its tests failed." >&2; exit "$sanitize_status"; }
fi
step "Done"
