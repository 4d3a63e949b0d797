#!/usr/bin/env bash
# Fixed-seed scripted headless runs (a standard game at full load, a race, a
# gravity game) must end on the same picture as the kept ones, every pixel's
# bytes the same: faster drawing, rounding and collision code must not move a
# single pixel. The kept pictures are recompressed (the game writes its PNGs
# uncompressed), so the pixels are compared, not the files.
# Usage: frame_pictures_test.sh GAME_EXECUTABLE DATA_FOLDER PICTURE_FOLDER [--update]
# --update writes the pictures instead of comparing (after a change that is
# meant to alter what the game draws).
set -euo pipefail
command -v convert > /dev/null || { echo "frame pictures: ImageMagick's convert is missing" >&2; exit 77; }
game=$(realpath "$1")
data=$(realpath "$2")
pictures=$(realpath -m "$3")
update=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0

# run NAME FRAMES GAMESTYLE — the input script comes on standard input.
run() {
  local name=$1 frames=$2 style=$3
  local prog="$work/$name"
  mkdir -p "$prog"
  cp -r "$data/." "$prog/"
  rm -rf "$prog/_manual"
  # A small fixed mode keeps the pictures small and skips the mode choice.
  printf '800\n600\n32\n800 * 600 * 32\n' > "$prog/resolution.txt"
  echo 0 > "$prog/Theme.txt"
  # The kept pictures predate the gravity rings; they show the game's own drawing.
  echo "gravity.sources = off" > "$prog/Preferences.txt"
  sed -i "2s/.*/$style/" "$prog/zarvo.ini"
  # The full-load style: many starting pieces and the largest field.
  sed -e '1s/.*/Full Load/' -e '71s/.*/60/' -e '$s/.*/129/' "$prog/Configs/Default.cfg" > "$prog/Configs/FullLoad.cfg"
  cat > "$work/$name.txt"
  if ! "$game" --headless --data "$prog" --seed 11 --frames "$frames" --input "$work/$name.txt" \
        --screenshot "$work/$name.png" notest > "$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "frame pictures: the run for $name failed" >&2
    exit 1
  fi
  if [[ $update == --update ]]; then
    mkdir -p "$pictures"
    convert "$work/$name.png" -strip "$pictures/$name.png"
    echo "wrote $pictures/$name.png"
  elif ! cmp -s <(convert "$work/$name.png" rgb:-) <(convert "$pictures/$name.png" rgb:-); then
    cp "$work/$name.png" "${TMPDIR:-/tmp}/frame-picture-$name.png"
    echo "frame pictures: $name differs from $pictures/$name.png (now: ${TMPDIR:-/tmp}/frame-picture-$name.png)" >&2
    failed=1
  fi
}

# Three players join and fire without pause among sixty starting pieces.
run full_load 700 FullLoad.cfg <<'SCRIPT'
10 press SPACE
40 press F2
42 press F4
60 hold COMMA 640
60 button left down
60 hold NUMPAD1 640
60 hold PERIOD 40
60 hold NUMPAD2 30
90 hold X 25
120 hold LEFT 15
200 hold Z 30
260 mouse 40 -10
300 hold PERIOD 20
400 hold X 12
500 hold NUMPAD2 20
SCRIPT

# A race on the first track, computer racers in the free places.
run race 900 Rally.cfg <<'SCRIPT'
10 press SPACE
40 press RETURN
400 hold PERIOD 200
SCRIPT

# A gravity GameStyle: two wells bend the paths of junk and shots.
run gravity 600 TwinWells.cfg <<'SCRIPT'
10 press SPACE
60 hold COMMA 500
100 hold PERIOD 20
300 hold X 10
SCRIPT

exit $failed
