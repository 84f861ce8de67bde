#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# check-style.sh [--all | FILE...]: checks C++ files against .clang-format
# without changing them, and that each names its licence in an SPDX line;
# names each file that does not.
# Without arguments it checks the files changed since the last commit (and
# new ones); --all checks every C++ file of the tree. `clang-format -i FILE`
# formats one.
set -euo pipefail
cd "$(dirname "$0")/.."

is_cpp() { [[ $1 =~ \.(cpp|h|hpp)$ ]]; }

files=()
if [[ ${1:-} == --all ]]; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
elif [[ $# -gt 0 ]]; then
  files=("$@")
else
  while IFS= read -r file; do
    is_cpp "$file" && [[ -f $file ]] && files+=("$file")
  done < <({ git diff --name-only HEAD; git ls-files --others --exclude-standard; } | sort -u)
fi

faults=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (clang-format -i $file formats it)"
    faults=$((faults + 1))
  fi
  if ! head -n 2 "$file" | grep -q "SPDX-License-Identifier: Apache-2.0"; then
    echo "no licence line: $file (its first line: // SPDX-License-Identifier: Apache-2.0)"
    faults=$((faults + 1))
  fi
done
if ((faults > 0)); then
  echo "$faults style fault(s)"
  exit 1
fi
echo "${#files[@]} file(s) formatted as .clang-format says, each with its licence line"
