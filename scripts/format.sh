#!/usr/bin/env bash
# The code's layout by .clang-format (clang-format 14):
#   bash scripts/format.sh check [ROOT]   lists every file whose layout differs; fails if any does
#   bash scripts/format.sh apply [ROOT]   rewrites those files in place
# Covers the *.cpp and *.h files under src tools tests bench fuzz of ROOT (default: this checkout),
# never a build folder.
set -euo pipefail
mode=${1:-check}
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
case "$mode" in
  check|apply) ;;
  *) echo "usage: $0 check|apply [ROOT]" >&2; exit 2 ;;
esac
formatter=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then formatter=$candidate; break; fi
done
[ -n "$formatter" ] || { echo "clang-format is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
cd "$root"
[ -f .clang-format ] || { echo "no .clang-format in $root" >&2; exit 1; }

folders=()
for folder in src tools tests bench fuzz; do [ -d "$folder" ] && folders+=("$folder"); done
mapfile -d '' files < <(find "${folders[@]}" \( -name 'build*' -prune \) -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "no sources under $root" >&2; exit 1; }

# One run over the given files; each difference is reported as "file:line:col: warning: code
# should be clang-formatted". Prints the files that differ.
differing_files() {
  local report
  report=$(printf '%s\0' "$@" | xargs -0 -n 50 "$formatter" --dry-run --style=file 2>&1 || true)
  grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted' <<<"$report" \
    | cut -d: -f1 | sort -u || true
}

if [ "$mode" = apply ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" -i --style=file
  # clang-format 14 needs a second pass where a digit separator (13'983'816) sits in a table.
  for _ in 1 2; do
    mapfile -t again < <(differing_files "${files[@]}")
    [ ${#again[@]} -gt 0 ] || break
    "$formatter" -i --style=file "${again[@]}"
  done
  echo "formatted ${#files[@]} files"
  exit 0
fi

differing=$(differing_files "${files[@]}")
if [ -n "$differing" ]; then
  echo "These files differ from .clang-format (bash scripts/format.sh apply fixes them):" >&2
  sed 's/^/  /' <<<"$differing" >&2
  exit 1
fi
echo "layout check passed: ${#files[@]} files"
