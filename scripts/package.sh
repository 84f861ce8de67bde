#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian package zelta_VERSION_ARCH.deb into build-package/:
# a release build of what is installed (no tests, no benchmarks), installed
# under /usr by CPack.
# Install it with: apt-get install ./build-package/zelta_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTA_BENCH=OFF -DZELTA_TESTS=OFF
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/zelta_*.deb
