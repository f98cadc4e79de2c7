#!/usr/bin/env bash
# Plays each level in a process of its own and prints its steady-frame allocations: a level played
# after others finds storage they already grew, so only a fresh process shows what its own first
# frames still allocate. Usage: bench/each_level_fresh.sh [path to bench_campaign]
set -euo pipefail
bin=${1:-build/release/bench/bench_campaign}
echo "level steady_allocs_per_frame steady_frames"
for n in $(seq 0 14); do
  "$bin" --benchmark_filter="^BM_Level/$n/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v n="$n" '
      /^name,/ { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i }; next }
      /^"BM_Level/ { print n, $col["steady_allocs_per_frame"], $col["steady_frames"] }'
done
