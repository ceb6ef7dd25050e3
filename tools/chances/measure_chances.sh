#!/usr/bin/env bash
# Times the real command end to end (start, reading the pool, the outcomes, the table) on a fresh
# week of the largest pool (90 participants, 36 teams, picks at random with a fixed seed) and on
# the same week with 12 games left, against a plain brute force of the same figures in the same
# run. Checks first that the brute force and the command tell the same figures for the 2^18
# outcomes. Prints the fastest and the median of RUNS runs of each, and the ratio of the medians.
#   tools/chances/measure_chances.sh [BUILD_DIR]     (RUNS=9 by default)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-9}
pool_command=$build/scorvane-pool
brute_force=$build/tools/chances/scorvane_chances_brute_force
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

awk 'BEGIN {
  srand(1990)
  print "Team,Short name" >"teams.csv"
  for (t = 1; t <= 36; t++) printf "Team Number %02d,TM%02d\n", t, t >"teams.csv"
  printf "Participant" >"picks.csv"
  for (g = 1; g <= 18; g++) printf ",Game %d,Points %d", g, g >"picks.csv"
  print "" >"picks.csv"
  for (p = 1; p <= 90; p++) {
    for (g = 1; g <= 18; g++) value[g] = g
    for (g = 18; g > 1; g--) { j = int(rand() * g) + 1; v = value[g]; value[g] = value[j]; value[j] = v }
    printf "Participant Number %02d", p >"picks.csv"
    for (g = 1; g <= 18; g++) printf ",TM%02d,%d", 2 * g - 1 + int(rand() * 2), value[g] >"picks.csv"
    print "" >"picks.csv"
  }
}'
mkdir fresh left12
"$pool_command" create --dir fresh --name LARGEST teams.csv picks.csv >/dev/null
"$pool_command" create --dir left12 --name LARGEST teams.csv picks.csv >/dev/null
rm -f fresh/TRANSFER left12/TRANSFER
for game in 1 2 3 4 5 6; do
  "$pool_command" enter --dir left12 "$game" "TM$(printf %02d $((2 * game - game % 2)))" >/dev/null
done

"$pool_command" chances --csv --dir fresh >command.csv
"$brute_force" fresh LARGEST >brute.csv
cmp -s command.csv brute.csv || { echo "the command and the brute force disagree"; exit 1; }

# The median run time of a command in milliseconds; sets fastest too.
median_of() {
  local times=() start end
  for _ in $(seq 1 "$runs"); do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    times+=("$(echo "($end - $start) * 1000" | bc -l)")
  done
  local sorted
  mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -g)
  fastest=${sorted[0]}
  median=${sorted[$((runs / 2))]}
}

report() {
  local label=$1
  shift
  median_of "$@"
  printf '%-52s fastest %9.1f ms   median %9.1f ms   (%d runs)\n' "$label" "$fastest" "$median" \
    "$runs"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
median_of "$pool_command" chances --dir fresh
command_median=$median
printf '%-52s fastest %9.1f ms   median %9.1f ms   (%d runs)\n' \
  "chances, fresh week, 2^18 outcomes" "$fastest" "$median" "$runs"
median_of "$brute_force" fresh LARGEST
printf '%-52s fastest %9.1f ms   median %9.1f ms   (%d runs)\n' \
  "the plain brute force of the same" "$fastest" "$median" "$runs"
printf '%-52s %.4f\n' "the command's share of the brute force's time" \
  "$(echo "$command_median / $median" | bc -l)"
report "chances --ties, fresh week, 3^18 outcomes" "$pool_command" chances --ties --quiet \
  --dir fresh
report "chances --ties --jobs 1, fresh week" "$pool_command" chances --ties --quiet --jobs 1 \
  --dir fresh
report "chances --ties, 12 games left, 3^12 outcomes" "$pool_command" chances --ties --dir left12
report "export --ties, fresh week" "$pool_command" export --ties --dir fresh --out out
report "export --ties, 12 games left" "$pool_command" export --ties --dir left12 --out out
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
