#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Compiles every chain scheme of the current folder: compile_chains.sh Y7COMP
for scheme in ch*.y7; do
  "$1" -O "${scheme%.y7}" >> y7comp.log || exit 1
done
