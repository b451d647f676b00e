#!/usr/bin/env bash
# Configures, builds and runs every test from scratch in one preset
# (release by default, tuned for this machine; "sanitize" for the
# AddressSanitizer + UBSan build; "tsan" for ThreadSanitizer on the search
# and thread tests; "debug" for the same as "sanitize" with assertions on;
# "armeabi" or "armeabi-v7a" for an ARM cross build tested under qemu-arm).
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-release}"
rm -rf "build/$preset"
cmake --workflow --preset "$preset"
