#!/usr/bin/env bash
# Compares the poll benchmark of another revision with this tree's, in one run:
#   bench_compare.sh REVISION [RUNS] [CYCLES] [-- BENCHMARK ARGUMENTS...]
# builds REVISION's program in a work tree of its own beside this one
# (build-bench/<commit>/src, built in build-bench/<commit>/build), and this tree's in build/,
# both with this tree's benchmark source, so that the two are measured alike; then runs the
# benchmark RUNS times each (default 5), old and new alternated, CYCLES polls a run
# (default 300), and prints each run's figures and, per figure, the median of each side and
# new / old. The arguments after -- go to every run (default: --page general). Runs of a
# machine that other work loads vary: the medians and the load averages printed beside them
# say how far to trust a difference. KARDUN_BENCH_JOBS sets the build's parallel jobs
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [[ $# -lt 1 || $1 == -h || $1 == --help ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
revision=$1
shift
runs=5
cycles=300
if [[ $# -gt 0 && $1 != -- ]]; then runs=$1; shift; fi
if [[ $# -gt 0 && $1 != -- ]]; then cycles=$1; shift; fi
[[ $# -gt 0 && $1 == -- ]] && shift
bench_args=("$@")
[[ ${#bench_args[@]} -eq 0 ]] && bench_args=(--page general)
if ! [[ $runs =~ ^[1-9][0-9]*$ && $cycles =~ ^[0-9]+$ && $cycles -ge 2 ]]; then
  echo "RUNS must be 1 or more and CYCLES 2 or more" >&2
  exit 2
fi
jobs=${KARDUN_BENCH_JOBS:-4}

commit=$(git rev-parse --verify --quiet "$revision^{commit}") || {
  echo "no such revision: $revision" >&2
  exit 2
}
short=${commit:0:7}
old_tree=$root/build-bench/$short/src
old_build=$root/build-bench/$short/build

configure() {   # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARDUN_WERROR=ON >/dev/null
}

echo "== building $short in $old_tree"
if [[ ! -d $old_tree ]]; then
  mkdir -p "$(dirname "$old_tree")"
  # --force: a tree of an earlier comparison whose folder was removed by hand is still
  # registered; it is taken over.
  git worktree add --force --detach --quiet "$old_tree" "$commit"
fi
# A tree left by an earlier comparison goes to the revision asked for, its benchmark
# file (copied in below) put back first.
git -C "$old_tree" checkout --quiet --force --detach "$commit"
# One benchmark for both sides: the old revision's program under this tree's measurement.
cp bench/Poll_Cycle.cpp "$old_tree/bench/Poll_Cycle.cpp"
configure "$old_tree" "$old_build"
nice -n 5 cmake --build "$old_build" -j "$jobs" --target bench_Poll_Cycle >/dev/null
echo "== building this tree ($(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ', with changes')) in build/"
configure "$root" "$root/build"
nice -n 5 cmake --build "$root/build" -j "$jobs" --target bench_Poll_Cycle >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 1; i <= runs; ++i)); do
  for side in old new; do
    if [[ $side == old ]]; then bench=$old_build/bench_Poll_Cycle; else bench=$root/build/bench_Poll_Cycle; fi
    if ! timeout 900 "$bench" "$cycles" "${bench_args[@]}" >"$out/$side.$i.txt" 2>"$out/$side.$i.err"; then
      echo "run $i of $side failed:" >&2
      cat "$out/$side.$i.err" "$out/$side.$i.txt" >&2
      exit 1
    fi
    printf '%s %d:' "$side" "$i"
    awk -F'\t' '$1 == "figure" && $2 ~ /^(load average|CPU per poll|context switches|cycle \/ floor)/ {
                  printf "  %s %s", $2, $3 }
                END { print "" }' "$out/$side.$i.txt"
  done
done

echo
echo "medians of $runs runs each ($cycles polls a run; ${bench_args[*]}): old $short, new this tree"
awk -F'\t' '
  $1 != "figure" || $3 !~ /^-?[0-9.]+$/ { next }
  {
    side = FILENAME; sub(/.*\//, "", side); sub(/\..*/, "", side)
    if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 }
    values[side, $2] = values[side, $2] " " $3
  }
  function median(list,   a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 2; i <= k; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    if (k == 0) return ""
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  END {
    printf "%-32s %12s %12s %9s\n", "", "old", "new", "new/old"
    for (i = 1; i <= n; ++i) {
      o = median(values["old", names[i]]); w = median(values["new", names[i]])
      ratio = (o + 0 != 0) ? sprintf("%9.3f", w / o) : sprintf("%9s", "-")
      printf "%-32s %12.3f %12.3f %s\n", names[i], o, w, ratio
    }
  }' "$out"/old.*.txt "$out"/new.*.txt
