#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds everything, and starts the editor on a
# bundled example. Without a display it says so and shows what it can: the
# example simulated by the full simulator and drawn into a picture.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

cd examples
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ../build/bin/zelta motor.y7
fi
echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the editor cannot open a window."
echo "run.sh: instead, motor.y7 simulated by runa with the stimulus file motor.vis, on the simulated clock:"
../build/bin/y7sim -p runa -x simclock -n 45 motor.vis
../build/bin/zelta-cli export -L ../build/bin/library -o ../build/motor.png motor.y7
echo "run.sh: the scheme as the editor draws it: build/motor.png"
