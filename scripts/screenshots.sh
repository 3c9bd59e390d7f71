#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with the release build: the title menu, each world level
# in play, a bonus room, an Underground segment's lava, the progress menu, the level editor with a
# level drawn, a story scene and the props and bursts, into docs/screenshots/. The moments of a
# played game (the touch pads in play, a death's lose menu, the pause menu, the final boss's
# countdown and the winner screen) come from the windowed whole-game test of the debug build, which
# plays to them; an Ape's chase, a SpaceCat teleporting, a space door opened by its computer, a
# bonus portal open and the room it leads into, and a sand worm leaving its tunnel from the windowed
# segment test; the editor's slot list from the windowed editor test.
#
#   bash scripts/screenshots.sh        (builds the release and the test first when missing)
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

# name, scene, frame of the shot[, assets folder[, input script]]
shots=(
  "title|01 mainMenu|240|"
  "progress|02 progressMenu|240|"
  "underground|03 underground|260|"
  "canyon|04 canyon|260|"
  "jungle|05 jungle|260|"
  "spaceship|06 spaceship|260|"
  "story|13_CutScene_03|300|"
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
# The lava decorations of an Underground segment: its pool with bubbles, the lava fall pouring
# into it, the drifting lava and the flickering rims of lava light on its rock, framed whole.
cat > "$shot_assets/scenes/lavaDecorShot.json" <<'SCENE'
{
 "objects": [
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [-3, -2.5, -10], "components": [
    {"type": "Camera", "fields": {"orthographicSize": 10, "backgroundColor": "#101018"}}]},
  {"name": "backdropFar", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "undergroundBackdropFar", "size": [60, 40], "sortingOrder": -100}},
    {"type": "TreeMover", "fields": {"cameraPos": {"ref": "camera"}, "xScale": 1, "yScale": 1}}]},
  {"name": "segment", "instance": "LEVELS/Underground/segments/section001_LC"},
  {"name": "fuzzlet", "position": [-4.5, -8.95, 0], "scale": [0.28, 0.28, 1], "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "fuzzlet", "sortingOrder": 10}}]}
 ]
}
SCENE
shots+=("lava_decor|lavaDecorShot|182|$shot_assets")
# The props and bursts: a spaceship bonus room's vent fan, porthole and jump card, a death puff a
# quarter of a second into its burst and the dust of a landing.
cat > "$shot_assets/scenes/propsShot.json" <<'SCENE'
{
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12.3, -10], "components": [
    {"type": "Camera", "fields": {"orthographicSize": 8.5, "backgroundColor": "#101018"}}]},
  {"name": "room", "instance": "LEVELS/Spaceship/GemsRoom01"},
  {"name": "puff", "instance": "LEVELS/common/deathPuff", "position": [0.5, 16.5, 0]},
  {"name": "dust", "instance": "LEVELS/common/landingDust", "active": true, "position": [3, 6, 0]},
  {"name": "fuzzlet", "position": [3, 6, 0], "scale": [0.28, 0.28, 1], "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "fuzzlet", "sortingOrder": 10}}]}
 ]
}
SCENE
shots+=("props|propsShot|12|$shot_assets")

# The editor with a small level drawn by scripted clicks (screen pixels from the bottom left):
# ground with a lava pool, ledges, cans, a portal and a Glommer.
cat > "$data/editor.input" <<'INPUT'
frame 20: click 166 550
frame 26: drag 323 149 470 149 8
frame 40: drag 805 149 1210 149 16
frame 62: drag 450 318 700 318 10
frame 78: drag 830 403 1080 403 10
frame 94: drag 323 234 450 234 6
frame 106: click 166 483
frame 112: drag 492 149 785 149 12
frame 130: click 166 283
frame 136: click 915 446
frame 140: click 1000 446
frame 144: click 1085 446
frame 148: click 492 361
frame 154: click 166 150
frame 160: click 366 276
frame 168: click 166 350
frame 174: click 620 361
frame 182: click 149 196
INPUT
shots+=("editor|levelEditor|200||$data/editor.input")

for shot in "${shots[@]}"; do
  IFS='|' read -r name scene frame assets_dir input <<< "$shot"
  args=(--scene "$scene" --frames $((frame + 2)) --screenshot "$out/$name.png" --screenshot-frame "$frame"
        --data-dir "$data/$name" --seed 7 --quiet)
  [ -n "$assets_dir" ] && args+=(--assets-dir "$assets_dir")
  [ -n "$input" ] && args+=(--input "$input")
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" >/dev/null 2>&1 || echo "screenshots: $name failed" >&2
  [ -f "$out/$name.png" ] && echo "screenshots: $out/$name.png"
done

played=build/debug/tests/app/whole_game_window_tests
if [ ! -x "$played" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j 3 --target whole_game_window_tests >/dev/null
fi
FK_SCREENSHOT_DIR="$out" "$played" >"$data/played.log" 2>&1 || { tail -20 "$data/played.log" >&2; echo "screenshots: the played moments failed" >&2; }
for name in touch_pads lose_menu pause_menu final_boss winner; do
  [ -f "$out/$name.png" ] && echo "screenshots: $out/$name.png"
done

# The editor's load list with the edited slot lit, from the windowed editor test of the release build.
editor_window=build/release/tests/editor/editor_window_tests
[ -x "$editor_window" ] || cmake --build --preset release -j 3 --target editor_window_tests >/dev/null
mkdir -p "$data/editor_shots"
FK_EDITOR_SHOTS="$data/editor_shots" "$editor_window" --gtest_filter='*SlotRows*' >"$data/editor.log" 2>&1 &&
  cp "$data/editor_shots/editor_slots.png" "$out/" || { tail -20 "$data/editor.log" >&2; echo "screenshots: the editor's slots failed" >&2; }
[ -f "$out/editor_slots.png" ] && echo "screenshots: $out/editor_slots.png"

# The segments' enemies at their moments, from the windowed segment test of the release build.
segments=build/release/tests/worlds/segment_window_tests
[ -x "$segments" ] || cmake --build --preset release -j 3 --target segment_window_tests >/dev/null
FK_SCREENSHOT_DIR="$out" "$segments" >"$data/segments.log" 2>&1 || { tail -20 "$data/segments.log" >&2; echo "screenshots: the segment moments failed" >&2; }
for name in ape_chase spacecat_teleport space_door_open bonus_portal_open bonus_room_entered sandworm_tunnel moving_platform spaceship_portal_open; do
  [ -f "$out/$name.png" ] && echo "screenshots: $out/$name.png"
done
