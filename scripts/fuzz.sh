#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan and runs each one.
#   scripts/fuzz.sh                 every target, 1,000,000 runs each
#   scripts/fuzz.sh fuzz_qvh 50000  one target, a chosen number of runs
# Not part of CI: a full campaign takes longer than CI may.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON >/dev/null
targets=("${1:-}")
runs=${2:-1000000}
if [ -z "${targets[0]}" ]; then
  mapfile -t targets < <(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//')
fi
# Targets that write files each run go much faster on a memory-backed folder.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
for t in "${targets[@]}"; do
  cmake --build build-fuzz --target "$t" -j "$(nproc)"
  mkdir -p "fuzz-corpus/$t"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  echo "== $t: $runs runs"
  ./build-fuzz/fuzz/"$t" -runs="$runs" -max_len=65536 "fuzz-corpus/$t" "${seeds[@]}"
done
