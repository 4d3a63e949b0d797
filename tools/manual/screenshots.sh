#!/usr/bin/env bash
# Takes the manual's screenshots from the game: each one a headless run with a
# fixed seed and an input script, in a scratch program folder made from data/,
# then scaled down for the page.
# Usage: tools/manual/screenshots.sh GAME_EXECUTABLE OUTPUT_FOLDER
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shot NAME FRAMES GAMESTYLE THEME — the input script comes on standard input.
shot() {
  local name=$1 frames=$2 style=$3 theme=$4
  local prog="$work/$name"
  rm -rf "$prog"
  mkdir -p "$prog"
  cp -r "$root/data/." "$prog/"
  rm -rf "$prog/_manual"
  # A fixed display mode, so no mode choice comes first.
  printf '800\n600\n32\n800 * 600 * 32\n' > "$prog/resolution.txt"
  echo "$theme" > "$prog/Theme.txt"
  sed -i "2s/.*/$style/" "$prog/zarvo.ini"
  cat > "$work/$name.txt"
  if ! "$game" --headless --data "$prog" --seed 7 --frames "$frames" --input "$work/$name.txt" \
        --screenshot "$work/$name.png" notest > "$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "screenshots: the run for $name failed" >&2
    exit 1
  fi
  convert "$work/$name.png" -resize 640x480 -strip "$out/$name.png"
  echo "$out/$name.png"
}

# The title screen with its message of the day.
shot title 150 Default.cfg 0 <<'SCRIPT'
SCRIPT

# A standard game: player 1 turns, thrusts and fires among the junk; player 2 joins.
shot game 420 Default.cfg 0 <<'SCRIPT'
10 press SPACE
40 press F2
60 hold PERIOD 25
60 hold COMMA 150
120 hold X 12
200 hold Z 20
300 hold PERIOD 15
330 hold X 8
360 hold COMMA 60
SCRIPT

# The menu opened during a game.
shot menu 260 Default.cfg 0 <<'SCRIPT'
10 press SPACE
60 hold COMMA 100
200 press ESCAPE
230 press DOWN
SCRIPT

# The console with a command typed, ready for Enter.
shot console 260 Default.cfg 0 <<'SCRIPT'
10 press SPACE
60 hold COMMA 100
200 press GRAVE
215 press G
218 press I
221 press V
224 press E
227 press SPACE
230 press W
233 press O
236 press W
239 press S
242 press E
245 press R
SCRIPT

# A race on the first track, with computer racers in the free places.
shot race 900 Rally.cfg 0 <<'SCRIPT'
10 press SPACE
40 press RETURN
400 hold PERIOD 200
SCRIPT

# A gravity GameStyle: two wells bend the paths of junk and shots.
shot gravity 500 TwinWells.cfg 0 <<'SCRIPT'
10 press SPACE
60 hold COMMA 400
100 hold PERIOD 20
SCRIPT

# The track choice before a race.
shot tracks 80 Rally.cfg 0 <<'SCRIPT'
10 press SPACE
40 press RIGHT
SCRIPT

# The beam looks: the same standard game at 1920 x 1080 in each look, written
# as the screen shows it and cut out at its own size (scaling would hide the
# line widths).
for look in Thin Bright Glow; do
  prog="$work/beam"
  rm -rf "$prog"
  mkdir -p "$prog"
  cp -r "$root/data/." "$prog/"
  rm -rf "$prog/_manual"
  printf '1920\n1080\n32\n1920 * 1080 * 32\n' > "$prog/resolution.txt"
  echo "beam = $look" > "$prog/Preferences.txt"
  "$game" --headless --data "$prog" --seed 7 --frames 420 --input "$work/game.txt" \
    --shown-picture "$work/beam.png" notest > "$work/beam.log" 2>&1 || { cat "$work/beam.log" >&2; exit 1; }
  convert "$work/beam.png" -crop 480x270+580+0 +repage -strip "$out/beam-${look,,}.png"
  echo "$out/beam-${look,,}.png"
done
