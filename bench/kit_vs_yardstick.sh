#!/usr/bin/env bash
# The kit arena frame against its yardstick, Bullet used plainly on the same kind of arena, measured in one
# run: the two alternate, ROUNDS times each, on one core, so both see the same machine load. Prints the median
# of each and the ratios the goals are stated in (kit/yardstick at 50 NPCs, kit 200/50).
#   bench/kit_vs_yardstick.sh [BUILD_DIR] [YARDSTICK_SOURCE]
# Defaults: build (RelWithDebInfo, kit_bench built) and ../shared/anchors/naive-bullet-arena.cpp. CPU: $CPU
# (default 2); rounds: $ROUNDS (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source=${2:-../shared/anchors/naive-bullet-arena.cpp}
cpu=${CPU:-2}
rounds=${ROUNDS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -O2 "$source" $(pkg-config --cflags --libs bullet) -o "$work/yardstick"
cmake --build "$build" --target kit_bench >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for ((r = 0; r < rounds; ++r)); do
  taskset -c "$cpu" "$work/yardstick" 50 | awk '{ print $3 }' >>"$work/yard50"
  taskset -c "$cpu" "$build/bench/kit_bench" --benchmark_filter='BM_KitArenaFight/(50|200)$' \
    --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
    awk -F, -v dir="$work" '/BM_KitArenaFight\/50"/ { print $3 >> dir "/kit50" }
                             /BM_KitArenaFight\/200"/ { print $3 >> dir "/kit200" }'
done

yard50=$(median <"$work/yard50")
kit50=$(median <"$work/kit50")
kit200=$(median <"$work/kit200")
awk -v y="$yard50" -v k="$kit50" -v k2="$kit200" -v n="$rounds" 'BEGIN {
  printf "yardstick, 50 NPCs (physics alone)  %7.1f us\n", y
  printf "BM_KitArenaFight/50                 %7.1f us   %.2fx the yardstick (goal <= 1.0x)\n", k, k / y
  printf "BM_KitArenaFight/200                %7.1f us   %.2fx the 50-NPC frame (goal <= 4x)\n", k2, k2 / k
  printf "medians of %d alternating rounds\n", n
}'
