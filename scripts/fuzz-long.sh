#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# fuzz-long.sh TARGET[,TARGET...]|all MINUTES [JOBS]
#
# Long fuzz runs, for hunting faults beyond what test.sh's few seconds find.
# Builds the fuzz configuration in build-fuzz, then runs TARGET (several
# joined by commas, or every target) for MINUTES each, JOBS targets at a
# time (default 1). The corpus lives in tests/corpus/TARGET: the run starts
# from it, and afterwards the inputs that reach new code are merged back
# into it, so the next run starts where this one stopped. A crash stops that target; its input is
# kept in build-fuzz/artifacts/TARGET/. Per-target libFuzzer flags are read
# from tests/corpus/TARGET.options (one flag per line, # starts a comment).
# Prints a line per target: its executions, its corpus size and how it ended.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 TARGET[,TARGET...]|all MINUTES [JOBS]" >&2; exit 2; }
which=$1
minutes=$2
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
. "$root/scripts/fuzz-flags.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTA_FUZZ=ON >/dev/null
if [ "$which" = all ]; then
  cmake --build "$build" -j "$(nproc)"
  shopt -s nullglob
  targets=()
  for t in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$t")"); done
else
  IFS=, read -r -a targets <<<"$which"
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
fi

# Runs one target; prints its summary line.
fuzz_one() {
  local name=$1
  local corpus=$root/tests/corpus/$name
  local artifacts=$build/artifacts/$name
  local work
  work=$(mktemp -d)
  mkdir -p "$corpus" "$artifacts"
  local flags
  fuzz_flags "$root" "$name"
  local ended=clean
  if ! "$build/fuzz/$name" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "${flags[@]}" -artifact_prefix="$artifacts/" "$work" "$corpus" \
      >"$artifacts/log" 2>&1; then
    ended="FAILED (see $artifacts/log)"
  fi
  # Only what adds coverage joins the kept corpus.
  "$build/fuzz/$name" -merge=1 "${flags[@]}" "$corpus" "$work" >>"$artifacts/merge.log" 2>&1 || true
  rm -rf "$work"
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$artifacts/log" | awk '{print $2}')
  echo "$name: ${runs:-?} executions in $minutes min, corpus $(find "$corpus" -type f | wc -l) files, $ended"
}

status=0
running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
