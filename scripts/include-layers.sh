#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Lists the include layers of the source folders, lowest first, and fails when
# a file includes a header of a folder in its own layer or above: each layer
# builds only on those below it, so a model never reaches up into a window.
# Tests and benchmarks may include anything and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

# One line per layer; a folder stands for its subfolders too unless they are
# listed themselves.
layers=(
  "platform runtime"
  "core"
  "library"
  "plugins/shp"
  "plugins/lumo plugins/runa compiler make"
  "plugins/diagnosis plugins/basra sender/protocol scope/model"
  "sender/ctl tools examples"
  "plugins/online editor/document"
  "editor/commands editor/view translations"
  "editor/dialogs boolexpr/model interop scope/window scope/sg2conv"
  "scope sender/y7send boolexpr/app"
  "editor/debug"
  "editor/frame editor/cli"
)

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

# The listed folder a path lies in: its longest listed prefix.
folder_of() {
  local dir=$1
  while [[ -n $dir && $dir != . ]]; do
    if [[ -n ${rank[$dir]+set} ]]; then
      echo "$dir"
      return
    fi
    dir=$(dirname "$dir")
  done
}

for i in "${!layers[@]}"; do echo "layer $i: ${layers[$i]}"; done

violations=0
while IFS= read -r file; do
  from=$(folder_of "$(dirname "$file")")
  if [[ -z $from ]]; then
    echo "$file: its folder is in no layer"
    violations=$((violations + 1))
    continue
  fi
  while IFS= read -r header; do
    [[ -e $header ]] || continue  # a generated or system header
    to=$(folder_of "$(dirname "$header")")
    [[ -z $to || $to == "$from" ]] && continue
    if ((rank[$to] >= rank[$from])); then
      echo "$file includes $header: $to (layer ${rank[$to]}) is not below $from (layer ${rank[$from]})"
      violations=$((violations + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- '*.cpp' '*.h' '*.hpp' | grep -v -e '^tests/' -e '^bench/')

if ((violations > 0)); then
  echo "$violations include(s) against the layers"
  exit 1
fi
echo "every include runs downward"
