#!/usr/bin/env bash
# Configures and builds the program, its tools and its tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
launcher=()
# Only a caller that asks changes it: switching it rebuilds everything.
werror=()
if [ -n "${TESSARO_WERROR:-}" ]; then werror=(-DTESSARO_WERROR="$TESSARO_WERROR"); fi
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so a second checkout of the same sources hits the cache.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)" "$@"
