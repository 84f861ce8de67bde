#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds, and runs every test: a normal build, then
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

echo "== style"
./scripts/check-style.sh --all

jobs=$(nproc)
# Window programs are tested without a display.
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with sanitizers"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELTA_SANITIZE=ON
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

echo "== fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTA_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
./scripts/run-fuzzers.sh build-fuzz/fuzz "${ZELTA_FUZZ_SECONDS:-60}"
