#!/usr/bin/env bash
# How fast scorvane-pool starts, against a bare program of the same argument parser
# (scorvane_bare_command, built with the benchmarks): the wall time and page faults of --help,
# --version and a few subcommands on a small pool, and the shared libraries each loads (ldd lists what the program
# links; LD_DEBUG counts what a run loads, the PDF plugin's when pdf runs).
#   tools/command/measure_startup.sh [BUILD_DIR]     (RUNS=30 by default)
# Times (medians, on a machine kept quiet) come from hyperfine when it is installed, else from a
# loop of `date`. On a loaded machine the pairwise ratios are the figures to trust: each round runs
# the bare program and then each command, so that the load falls alike on both.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-30}
here=$(cd "$(dirname "$0")" && pwd)
pool=$build/scorvane-pool
bare=$build/tools/command/scorvane_bare_command
[ -x "$bare" ] || { echo "no $bare: configure with -DSCORVANE_BENCHMARKS=ON" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$pool" create --dir "$scratch/office" --name OFFICE "$here/../../sample/csv/teams.csv" \
  "$here/../../sample/csv/picks.csv" >/dev/null
printf '\033@STANDINGS\f' >"$scratch/office/LPT1"
cd "$scratch"

commands=(
  "$bare --help"
  "$pool --help"
  "$pool --version"
  "$pool check --dir office"
  "$pool results --dir office"
  "$pool chances --dir office"
  "$pool pdf --dir office -o out"
)

echo "== wall time, $runs runs each"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$runs" --export-json "$scratch/times.json" "${commands[@]}" \
    >/dev/null 2>&1
  python3 - "$scratch/times.json" "$build/" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["median"]
for r in results:
    print("%-45s median %6.2f ms   fastest %6.2f ms   %.2f x the bare program" % (
        r["command"].replace(sys.argv[2], ""), r["median"] * 1000, r["min"] * 1000,
        r["median"] / base))
PYTHON
else
  for command in "${commands[@]}"; do
    times=()
    for _ in $(seq 1 "$runs"); do
      start=$(date +%s%N)
      $command >/dev/null
      end=$(date +%s%N)
      times+=($(((end - start) / 1000)))
    done
    mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
    printf '%-45s median %6.2f ms\n' "${command//$build\//}" \
      "$(echo "${sorted[$((runs / 2))]} / 1000" | bc -l)"
  done
fi

echo "== pairwise against the bare program, $((runs * 5)) rounds (median of each round's ratio, and"
echo "   of each command's page faults)"
python3 - "$((runs * 5))" "$build/" "${commands[@]}" <<'PYTHON'
import os, shlex, statistics, sys, time
rounds, build, commands = int(sys.argv[1]), sys.argv[2], [shlex.split(c) for c in sys.argv[3:]]
null = os.open(os.devnull, os.O_WRONLY)
quiet = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
# The time of one run, and the pages it faulted in (the system's own count of the finished run).
def once(argv):
    start = time.perf_counter_ns()
    _, _, usage = os.wait4(os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet), 0)
    return time.perf_counter_ns() - start, usage.ru_minflt + usage.ru_majflt
ratios = [[] for _ in commands]
faults = [[] for _ in commands]
for _ in range(rounds):
    bare, pages = once(commands[0])
    faults[0].append(pages)
    for command, ratio, faulted in zip(commands[1:], ratios[1:], faults[1:]):
        took, pages = once(command)
        ratio.append(took / bare)
        faulted.append(pages)
print("%-45s          %5d page faults" % (" ".join(commands[0]).replace(build, ""),
                                          statistics.median(faults[0])))
for command, ratio, faulted in zip(commands[1:], ratios[1:], faults[1:]):
    print("%-45s %.2f x the bare program, %5d page faults" % (
        " ".join(command).replace(build, ""), statistics.median(ratio), statistics.median(faulted)))
PYTHON

echo "== shared libraries"
for program in "$bare" "$pool"; do
  printf '%-45s linked %2d\n' "${program//$build\//}" "$(ldd "$program" | grep -c '=>')"
done
for command in "${commands[@]}"; do
  loaded=$(LD_DEBUG=libs $command 2>&1 >/dev/null | grep -c 'calling init:' || true)
  printf '%-45s loaded %2d\n' "${command//$build\//}" "$loaded"
done
