#!/usr/bin/env bash
# Screenshots of every beam look under Xvfb, full size, for choosing the
# default and for the manual: the title, the menu, a four-player game with
# explosions and a race, at 1920 x 1080 and 3840 x 2160. The real SDL window,
# grabbed from the X screen, so the pictures are what a player sees.
# Usage: tools/manual/beam_shots.sh GAME_EXECUTABLE OUTPUT_FOLDER
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# run SIZE LOOK STYLE SCENES — a program folder with that mode, look and
# GameStyle; the scenes (a shell function) drive the game and grab the screen.
run() {
  local size=$1 look=$2 style=$3 scenes=$4
  local prog="$work/prog"
  rm -rf "$prog"
  mkdir -p "$prog"
  cp -r "$root/data/." "$prog/"
  rm -rf "$prog/_manual"
  printf '%s\n%s\n32\n%s * %s * 32\n' "${size%x*}" "${size#*x}" "${size%x*}" "${size#*x}" > "$prog/resolution.txt"
  echo "beam = $look" > "$prog/Preferences.txt"
  sed -i "2s/.*/$style/" "$prog/zarvo.ini"
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
    set -u
    '$game' --data '$prog' --seed 7 notest > '$work/game.log' 2>&1 &
    pid=\$!
    grab() { import -window root '$out/'\$1'-$size-$look.png'; }
    press() { for k in \"\$@\"; do xdotool keydown \$k; sleep 0.3; xdotool keyup \$k; sleep 0.3; done; }
    sleep 10
    $(declare -f "$scenes")
    $scenes
    kill \$pid; wait \$pid || true"
}

# Without a joystick the game first says so in a box of its own; Enter closes it.
standard() {
  press Return; sleep 3
  grab title
  press Escape; sleep 2; grab menu
  press Escape; sleep 2
  press space; sleep 3
  press F2 F3 F4; sleep 1
  # Player 1 turns and fires, player 4 fires: junk breaks into explosions.
  xdotool keydown z keydown comma keydown KP_1; sleep 4
  xdotool keyup z keyup comma keyup KP_1; sleep 0.3
  grab game
}

race() {
  press Return; sleep 3
  press space; sleep 3
  press Return; sleep 8
  xdotool keydown period; sleep 3; xdotool keyup period
  grab race
}

for size in ${BEAM_SHOT_SIZES:-1920x1080 3840x2160}; do
  for look in Thin Bright Glow; do
    run "$size" "$look" Default.cfg standard
    run "$size" "$look" Rally.cfg race
  done
done
ls "$out"
