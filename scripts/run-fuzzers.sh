#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# run-fuzzers.sh DIR SECONDS: runs every fuzz target in DIR, sharing SECONDS
# between them (at least 5 each). Seeds come from tests/corpus/<target>, and
# flags of a target's own from tests/corpus/<target>.options (one libFuzzer
# flag per line, # starts a comment).
set -euo pipefail
dir=$1
total=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/fuzz-flags.sh"

shopt -s nullglob
targets=("$dir"/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
each=$(( total / ${#targets[@]} ))
[ "$each" -ge 5 ] || each=5

for target in "${targets[@]}"; do
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=()
  [ -d "$root/tests/corpus/$name" ] && seeds=("$root/tests/corpus/$name")
  fuzz_flags "$root" "$name"
  echo "-- $name for ${each}s"
  # The fuzzers' own output is noisy; keep it unless the run fails.
  if ! "$target" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 "${flags[@]}" \
      -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "fuzz target $name failed; the crashing input is kept in $work"
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done)' "$work/log" | tail -n 1 || true
  rm -rf "$work"
done
