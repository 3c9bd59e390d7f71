#!/usr/bin/env bash
# Plays the built game the way a player starts it: headless from the first scene into the
# first world level, then in a window under Xvfb with a screenshot. Fails on a non-zero exit,
# an error line in the log, a scene not reached, or a flat screenshot.
# Usage: smoke.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: smoke.sh BUILD_DIR}
game="$build/src/app/fuzzlet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "smoke: $*" >&2; exit 1; }

check_log() {  # $1: log file, $2: what ran
  if grep -n "^error:" "$1" >&2; then fail "$2 logged errors"; fi
}

echo "smoke: headless, from the first scene into the first world level"
"$game" --headless --frames 6000 --seed 3 --data-dir "$work/data1" \
  --input scripts/smoke/start.input >"$work/headless.log" 2>&1 || { tail -20 "$work/headless.log" >&2; fail "headless run exited $?"; }
check_log "$work/headless.log" "the headless run"
for scene in companyLogo 00_CutScene_00 "01 mainMenu" 11_CutScene_01 "02 progressMenu" "03 underground"; do
  grep -q "^scene \"$scene\"" "$work/headless.log" || fail "the headless run never reached scene \"$scene\""
done

echo "smoke: in a window under Xvfb, with a screenshot of the first world level"
shot="${SMOKE_SCREENSHOT:-$work/underground.png}"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --frames 240 --seed 3 --data-dir "$work/data2" \
  --scene "03 underground" --screenshot "$shot" --screenshot-frame 230 >"$work/window.log" 2>&1 \
  || { tail -20 "$work/window.log" >&2; fail "windowed run exited $?"; }
check_log "$work/window.log" "the windowed run"
if grep -n "^ALSA lib" "$work/window.log" >&2; then fail "the sound library printed to the terminal"; fi
[ -s "$shot" ] || fail "no screenshot was written"
python3 scripts/png_check.py "$shot"
echo "smoke: passed"
