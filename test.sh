#!/usr/bin/env bash
# Configures, builds and runs every test from scratch in one preset
# (release by default; "sanitize" for the AddressSanitizer + UBSan build;
# "armeabi" or "armeabi-v7a" for an ARM cross build tested under qemu-arm).
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-release}"
rm -rf "build/$preset"
cmake --workflow --preset "$preset"
