#!/usr/bin/env bash
# Configures, builds and runs every test from scratch in one preset
# (release by default; "sanitize" for the AddressSanitizer + UBSan build).
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-release}"
rm -rf "build/$preset"
cmake --workflow --preset "$preset"
