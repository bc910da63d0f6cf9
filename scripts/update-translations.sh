#!/usr/bin/env bash
# Refreshes the catalogues in translations/ from the sources: new texts come in unfinished, texts
# no longer in the sources go. Translate the new ones (Qt Linguist or any editor), then build:
# lrelease turns each catalogue into the .qm the program carries.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
if [ ! -x "$lupdate" ]; then
  echo "lupdate (Qt 6) is missing: bash scripts/setup.sh installs it" >&2
  exit 1
fi
# The layers whose texts reach the windows: the program itself, its reports and its messages.
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h -I src \
  src/base src/platform src/core src/history src/online src/check src/output src/ui src/app \
  -ts translations/tessaro_fr.ts "$@"
# What is left to translate.
grep -c 'type="unfinished"' translations/tessaro_fr.ts | sed 's/^/unfinished: /' || true
