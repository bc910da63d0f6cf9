#!/usr/bin/env bash
# Makes the wheel catalogue shipped with the program (data/wheels/catalogue.bin).
#   scripts/make-catalogue.sh            0.3 s of search per entry (about 25 minutes)
#   scripts/make-catalogue.sh 30         30 s per entry (about ten hours: the long run)
# The file is rewritten after each number count, so a long run may be stopped and kept.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0.3}
bash scripts/build.sh --target tessaro
mkdir -p data/wheels
./build/tessaro make-catalogue --seconds "$seconds" --out data/wheels/catalogue.bin
