#!/usr/bin/env bash
# Builds everything and runs every test (window tests run offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings fail the build here, so none creep in.
TESSARO_WERROR=ON bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
