#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with the release build: the title menu, each world
# level in play, a bonus room, the progress menu and a story scene, into docs/screenshots/.
#
#   bash scripts/screenshots.sh        (builds the release first when it is missing)
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/src/app/fuzzlet
if [ ! -x "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 >/dev/null
fi
out=docs/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# name, scene, frame of the shot
shots=(
  "title|01 mainMenu|240|"
  "progress|02 progressMenu|240|"
  "underground|03 underground|260|"
  "canyon|04 canyon|260|"
  "jungle|05 jungle|260|"
  "spaceship|06 spaceship|260|"
  "story|12_CutScene_02|300|"
)
# A bonus room has no scene of its own: a scene that places one, beside links to the shipped assets.
shot_assets="$data/assets"
mkdir -p "$shot_assets/scenes"
for entry in assets/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$PWD/$entry" "$shot_assets/"; done
for scene in assets/scenes/*.json; do ln -s "$PWD/$scene" "$shot_assets/scenes/"; done
cat > "$shot_assets/scenes/bonusRoomShot.json" <<'SCENE'
{
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "components": [
    {"type": "Camera", "fields": {"orthographicSize": 15, "backgroundColor": "#101018"}}]},
  {"name": "room", "instance": "LEVELS/Jungle/GemsRoom01"},
  {"name": "fuzzlet", "position": [0, 0.05, 0], "scale": [0.28, 0.28, 1], "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "fuzzlet", "sortingOrder": 10}}]}
 ]
}
SCENE
shots+=("bonus|bonusRoomShot|60|$shot_assets")

for shot in "${shots[@]}"; do
  IFS='|' read -r name scene frame assets_dir <<< "$shot"
  args=(--scene "$scene" --frames $((frame + 2)) --screenshot "$out/$name.png" --screenshot-frame "$frame"
        --data-dir "$data/$name" --seed 7 --quiet)
  [ -n "$assets_dir" ] && args+=(--assets-dir "$assets_dir")
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" >/dev/null 2>&1 || echo "screenshots: $name failed" >&2
  [ -f "$out/$name.png" ] && echo "screenshots: $out/$name.png"
done
