#!/usr/bin/env bash
# Times the real command end to end (start, reading the pool, who can still win, writing the
# files): export of the largest week (90 participants, 36 teams, 6 games left) and a season of 18
# such weeks. Prints the fastest and the median of RUNS runs of each.
#   tools/export/measure_export.sh [BUILD_DIR]     (RUNS=9 by default)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-9}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

weeks=()
for w in $(seq 1 18); do
  mkdir "$scratch/week$w"
  "$build/tests/scorvane_export_fixture" --largest "$scratch/week$w"
  weeks+=("$scratch/week$w")
done

measure() {
  local label=$1
  shift
  local times=()
  for _ in $(seq 1 "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  printf '%-40s fastest %6.1f ms   median %6.1f ms   (%d runs)\n' "$label" \
    "$(echo "${sorted[0]} / 1000" | bc -l)" "$(echo "${sorted[$((runs / 2))]} / 1000" | bc -l)" "$runs"
}

cd "$scratch"
measure "export, 90 x 36, 6 games left" "$build/scorvane-pool" export --dir week1 --out out
measure "season of 18 such weeks, --drop 2" "$build/scorvane-pool" season --drop 2 --out out \
  "${weeks[@]}"
