#!/bin/bash
# A game played in the SDL build under Xvfb with real key events, recorded, and
# replayed headless, gives the same final picture as the SDL run's screenshot.
# Usage: sdl_replay_test.sh GAME_EXE DATA_FOLDER. Exit 77 (skipped) without Xvfb or xdotool.
set -u
exe=$1
data=$2
. "$(dirname "$0")/script_checks.sh"
need_tools xvfb-run xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
printf ' 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n' > "$work/data/resolution.txt"

cat > "$work/play.sh" <<'PLAY'
#!/bin/bash
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Under X, SDL may load D-Bus (when libdbus-1-3 is installed) and unload it
# again; what D-Bus keeps is then reported from a library no longer there,
# with the stack cut short at its first frame. Whole stacks (this matters to
# the sanitizer build only) reach back to libSDL2, which the leak suppressions
# name; leaks of our own are still reported.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}fast_unwind_on_malloc=0"
"$1" --data "$2/data" --frames 900 --record "$2/sdl.zrec" --screenshot "$2/sdl.png" notest 2>"$2/sdl.err" &
pid=$!
# Without a joystick the game tells so in a box drawn in its window, which
# waits for Enter: answer it once it is up (it is printed as it comes up).
for _ in $(seq 100); do grep -q 'No joystick detected' "$2/sdl.err" && break; sleep 0.1; done
sleep 0.5
xdotool key Return
for _ in $(seq 50); do grep -q -- '-> OK' "$2/sdl.err" && break; sleep 0.1; done
sleep 1
xdotool key space
sleep 0.4
xdotool keydown x; sleep 0.5; xdotool keyup x
xdotool keydown period keydown comma; sleep 0.6; xdotool keyup period keyup comma
xdotool mousemove_relative -- 12 -7
xdotool key F2
wait $pid
PLAY
chmod +x "$work/play.sh"
xvfb-run -a -s '-screen 0 1920x1080x24' "$work/play.sh" "$exe" "$work" || { echo "the SDL run failed"; cat "$work/sdl.err"; exit 1; }
# The keys reached the game: Space (32) and X (88) are in the recording.
grep -q 'k32' "$work/sdl.zrec" && grep -q 's88:128' "$work/sdl.zrec" || { echo "no key events recorded"; cat "$work/sdl.zrec"; exit 1; }
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --data "$work/data" --replay "$work/sdl.zrec" \
  --screenshot "$work/replay.png" 2>"$work/replay.err" || { echo "the replay failed"; cat "$work/replay.err"; exit 1; }
if grep -q 'no longer follows' "$work/replay.err"; then cat "$work/replay.err"; exit 1; fi
cmp -s "$work/sdl.png" "$work/replay.png" || { echo "the replayed picture differs from the SDL run's"; exit 1; }
echo "same picture: $(wc -c < "$work/sdl.zrec") bytes of recording for 900 passes"
