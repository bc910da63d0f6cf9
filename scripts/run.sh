#!/usr/bin/env bash
# Builds the program and starts it on the bundled default data.
#
# The history folder is the one the program itself falls back to (~/mt/, or TESSARO_HISTORY_DIR).
# When it holds no history files yet, the bundled history updater fills it from the real draw
# results in data/draws and is installed beside them, as the program's own hand-off would do.
# The program is then told where the histories are, so it opens the folder's default game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
folder="${TESSARO_HISTORY_DIR:-$HOME/mt}/"
mkdir -p "$folder"
if ! compgen -G "${folder}*.qvh" >/dev/null; then
  ./build/tools/dereriv/dereriv --batch --offline --data "$PWD/data" "$folder" || true
fi
[ -e "${folder}dereriv" ] || install -m 755 ./build/tools/dereriv/dereriv "${folder}dereriv"
exec ./build/dodoruvo "/o=\"$folder\"" "$@"
