#!/usr/bin/env bash
# Brings the host program of the release preset up to date, configuring the
# release build folder first if it does not exist yet.
set -euo pipefail
cd "$1"
# A cross build's environment must not leak into the host configuration.
unset CC CXX CFLAGS CXXFLAGS LDFLAGS
[ -f build/release/CMakeCache.txt ] || cmake --preset release
cmake --build --preset release --target kettrel
