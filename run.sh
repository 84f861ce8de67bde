#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the newest program on a
# bundled example: the full simulator, driven by a stimulus file.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

cd examples
exec ../build/bin/y7sim -p runa -x simclock -n 45 motor.vis
