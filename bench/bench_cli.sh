#!/usr/bin/env bash
# Times the command-line program as scripts use it, whole processes included (start-up, reading
# the history, writing the output). Run by hand after building the tessaro target:
#   bash bench/bench_cli.sh [build folder]
set -euo pipefail
build=${1:-build}
T="$build/tessaro"
data="$(dirname "$0")/../data/draws"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$T" history import "$data/powerball-1997-2015.csv" "$data/powerball-2015-now.csv" --game pb5 --out "$work/pb5.qvh" >/dev/null
"$T" history import "$data/lotto649-1982-2025.csv" --game can649 --out "$work/can649.qvh" >/dev/null 2>&1 || true

now() { date +%s%N; }
# The machine may be shared: every figure is also given as processor time (user + system), which
# other load does not inflate.
TIMEFORMAT='    (last run: %R s wall, %U s user + %S s system)'
# Best of n runs of a command, in microseconds.
best() {
  local n=$1; shift
  local best=0
  for _ in $(seq "$n"); do
    local t0; t0=$(now)
    "$@" >/dev/null
    local ms=$(( ($(now) - t0) / 1000 ))
    if [ "$best" = 0 ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

all49=$(seq -s- 1 49)
bytes=$("$T" wheel 6 "$all49" | wc -c)
us=$(best 5 "$T" wheel 6 "$all49")
echo "wheel 6 of 49 to /dev/null: $bytes bytes in $((us / 1000)) ms = $(( bytes / us )) MB/s"
time "$T" wheel 6 "$all49" >/dev/null

csvbytes=$("$T" wheel 6 "$all49" --format csv | wc -c)
us=$(best 3 "$T" wheel 6 "$all49" --format csv)
echo "wheel 6 of 49 as CSV: $csvbytes bytes in $((us / 1000)) ms = $(( csvbytes / us )) MB/s"

draws=$("$T" history "$work/can649.qvh" --csv | tail -n +2 | wc -l)
us=$(best 20 "$T" testdrive "6:$all49" --history "$work/can649.qvh" --range "1:$draws")
echo "testdrive of the full 6/49 wheel over $draws Lotto 6/49 drawings: $((us / 1000)).$(( (us % 1000) / 100 )) ms (best of 20)"
time "$T" testdrive "6:$all49" --history "$work/can649.qvh" --range "1:$draws" >/dev/null

# 100 different 12-number pick-6 wheels, one process each, over every Powerball drawing.
pbdraws=$("$T" history "$work/pb5.qvh" --csv | tail -n +2 | wc -l)
wheels=()
for i in $(seq 0 99); do
  wheels+=("6:$(for j in $(seq 0 11); do echo $(( (i + j * 5) % 69 + 1 )); done | sort -n | paste -sd-)")
done
t0=$(now)
time for w in "${wheels[@]}"; do
  "$T" testdrive "$w" --history "$work/pb5.qvh" --range "1:$pbdraws" --json >/dev/null
done
ms=$(( ($(now) - t0) / 1000000 ))
echo "100 testdrives of 12-number pick-6 wheels over $pbdraws Powerball drawings: $ms ms"
