#!/usr/bin/env bash
# Builds everything and runs every test (window tests run offscreen), then checks the code's
# layout (.clang-format) and runs clang-tidy on the files changed on this branch (scripts/tidy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings fail the build here, so none creep in.
TESSARO_WERROR=ON bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1
# A layout difference fails, with the list of files.
bash scripts/format.sh check || status=1
# clang-tidy on the files this branch changed (a few seconds of a core each).
bash scripts/tidy.sh || status=1
exit $status
