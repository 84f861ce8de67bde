#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs the chain cases of compiler_native_bench RUNS times (3 when not given)
# and prints one row per case: native ns per step, lumo x and runa x of
# every run side by side. FAMILY is Chain (steady inputs, the default) or
# ChainVarying (inputs that change every step).
#   chain_table.sh BENCH [RUNS] [FAMILY]
bench=$1
runs=${2:-3}
family=${3:-Chain}
for run in $(seq "$runs"); do
  "$bench" --benchmark_filter="^$family/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v run="$run" -v family="$family" 'index($1, "\"" family "/") == 1 { print run, $1, $0 }'
done | awk -F, -v family="$family" '
  # Counters in CSV order after the fixed columns: lumo_x, native_ns, runa_x.
  { split($1, head, " "); run = head[1]; name = head[2]; gsub(/"|\/iterations:1/, "", name); sub("^" family "/", "", name)
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
    row[name] = row[name] sprintf(" | %8.1f %6.2f %6.2f", $(NF-1), $(NF-2), $NF) }
  END { for (i = 1; i <= n; ++i) printf "%-20s%s\n", order[i], row[order[i]] }'
