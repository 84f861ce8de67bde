# SPDX-License-Identifier: Apache-2.0
# Sourced by the fuzz scripts: fuzz_flags ROOT NAME sets the array `flags`
# to target NAME's own libFuzzer flags from ROOT/tests/corpus/NAME.options
# (one flag per line, # starts a comment; none when there is no file).
fuzz_flags() {
  flags=()
  local file=$1/tests/corpus/$2.options flag
  [ -f "$file" ] || return 0
  while read -r flag _; do
    [ -n "$flag" ] && flags+=("$flag")
  done < <(sed 's/#.*//' "$file")
  return 0
}
