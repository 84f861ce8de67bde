#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs the chain cases of compiler_native_bench RUNS times (3 when not given)
# and prints one row per case: native ns per step, lumo x and runa x of
# every run side by side. chain_table.sh BENCH [RUNS]
bench=$1
runs=${2:-3}
for run in $(seq "$runs"); do
  "$bench" --benchmark_filter='Chain/' --benchmark_format=csv 2>/dev/null |
    awk -F, -v run="$run" '/^"Chain\// { print run, $1, $0 }'
done | awk -F, '
  # Counters in CSV order after the fixed columns: lumo_x, native_ns, runa_x.
  { split($1, head, " "); run = head[1]; name = head[2]; gsub(/"|Chain\/|\/iterations:1/, "", name)
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
    row[name] = row[name] sprintf(" | %8.1f %6.2f %6.2f", $(NF-1), $(NF-2), $NF) }
  END { for (i = 1; i <= n; ++i) printf "%-20s%s\n", order[i], row[order[i]] }'
