#!/usr/bin/env bash
# Draws art names side by side in the game's own renderer, for looking at a drawing as the game
# shows it (SVG rasterised by SDL_image at the window's pixels per unit), eight to a row.
#
#   bash scripts/art_sheet.sh OUT.png NAME...      (GAME=path/to/fuzzlet to pick the build,
#                                                   UNDER=name to draw each one over that, as an
#                                                   outfit piece over fuzzletPreview)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
shift
game=${GAME:-build/release/src/app/fuzzlet}
[ -x "$game" ] || game=build/debug/src/app/fuzzlet
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/assets/scenes"
for entry in assets/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$PWD/$entry" "$data/assets/"; done
rows=$(( ($# + 7) / 8 ))
{
  echo '{"objects": ['
  printf '{"name": "Main Camera", "tag": "MainCamera", "position": [8.75, %s, -10], "components": [' \
    "$(awk -v r="$rows" 'BEGIN { print -(r - 1) * 1.25 }')"
  echo '{"type": "Camera", "fields": {"orthographicSize": 5.5, "backgroundColor": "#3a4660"}}]}'
  i=0
  for name in "$@"; do
    at="$(awk -v i="$i" 'BEGIN { printf "%g, %g", (i % 8) * 2.5, -int(i / 8) * 2.5 }')"
    printf ',{"name": "a%d", "position": [%s, 0], "components": [{"type": "SpriteRenderer", "fields": {"sprite": "%s", "size": [2, 2], "sortingOrder": 1}}]}\n' \
      "$i" "$at" "$name"
    if [ -n "${UNDER:-}" ]; then
      printf ',{"name": "u%d", "position": [%s, 0], "components": [{"type": "SpriteRenderer", "fields": {"sprite": "%s", "size": [2, 2]}}]}\n' \
        "$i" "$at" "$UNDER"
    fi
    i=$((i + 1))
  done
  echo ']}'
} > "$data/assets/scenes/artSheet.json"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --assets-dir "$data/assets" --scene artSheet --frames 4 \
  --screenshot "$out" --screenshot-frame 2 --data-dir "$data/d" --quiet >/dev/null 2>&1
echo "art_sheet: $out"
