#!/bin/bash
# A host and a joiner in the SDL build, each in its own window and program
# folder on one Xvfb screen, with real key events: the game starts when both
# are in, the host ends it from its menu ("END THE GAME"), both players let
# the initials time run out, and both machines end with the same picture and
# the same high-score table.
# Usage: online_xvfb_test.sh GAME_EXE DATA_FOLDER. Exit 77 (skipped) without
# Xvfb or xdotool, or when loopback carries no UDP.
set -u
exe=$1
data=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if ! (echo probe > /dev/udp/127.0.0.1/9) 2>/dev/null; then
  echo "SKIP: this machine's loopback network carries no UDP"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for m in host join; do
  cp -r "$data" "$work/$m"
  printf ' 1280 \r\n 720 \r\n 32 \r\n1280 * 720 * 32\r\n' > "$work/$m/resolution.txt"
  printf -- '-1\r\n%.0s' $(seq 10) > "$work/$m/HighScores.txt"
done

cat > "$work/play.sh" <<'PLAY'
#!/bin/bash
# Runs inside Xvfb: both programs, then the keys, each to its own window.
exe=$1 work=$2
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}fast_unwind_on_malloc=0"
said() { for _ in $(seq 600); do grep -q -- "$2" "$work/$1.err" && return 0; sleep 0.1; done; return 1; }
# key WINDOW KEYS...: the window takes the focus (there is no window manager), then the keys.
key() { local w=$1; shift; xdotool windowfocus --sync "$w"; sleep 0.2; for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
window_of() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }

# --frames: each ends once the game is over, as the test needs (no game frame limit is reached).
"$exe" --data "$work/host" --host 0 --wait-for 2 --name HOSTPC --frames 100000 --screenshot "$work/host.png" notest \
  2>"$work/host.err" &
host=$!
hw=$(window_of $host)
# Without a joystick each program tells so in a box in its window that waits for Enter.
said host 'No joystick detected' && sleep 0.5 && key "$hw" Return
said host 'hosting on port' || { echo "the host did not say its port"; kill $host; exit 1; }
port=$(grep -o 'hosting on port [0-9]*' "$work/host.err" | awk '{print $4}')
"$exe" --data "$work/join" --join "127.0.0.1:$port" --name JOINPC --frames 100000 --screenshot "$work/join.png" notest \
  2>"$work/join.err" &
join=$!
jw=$(window_of $join)
said join 'No joystick detected' && sleep 0.5 && key "$jw" Return
said host 'game 1 of the session starts' || { echo "the game did not start"; kill $host $join; exit 1; }
sleep 3
# The host's menu opens on END THE SESSION; twice Down is END THE GAME.
key "$hw" Escape
sleep 0.5
key "$hw" Down Down Return
# The initials: nobody types, so after 20 seconds the letters as they stand go in.
wait $host
hs=$?
wait $join
js=$?
echo "host $hs, joiner $js"
PLAY
chmod +x "$work/play.sh"
start=$SECONDS
timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' "$work/play.sh" "$exe" "$work" > "$work/play.log" 2>&1
grep -q "host 0, joiner 0" "$work/play.log" || {
  echo "FAIL: the windowed session did not end cleanly: $(cat "$work/play.log")"
  echo "host: $(grep -v '^\[message box\]' "$work/host.err")"
  echo "joiner: $(grep -v '^\[message box\]' "$work/join.err")"
  exit 1
}
for m in host join; do
  grep -q "the game ended after" "$work/$m.err" || { echo "FAIL: $m's game did not end by the menu: $(cat "$work/$m.err")"; exit 1; }
done
cmp -s "$work/host.png" "$work/join.png" || { echo "FAIL: the two windows ended with other pictures"; exit 1; }
for f in HighScores.txt HighScoreNames.txt; do
  cmp -s "$work/host/$f" "$work/join/$f" || { echo "FAIL: the machines' $f differ"; exit 1; }
done
grep -q "^AAA " "$work/host/HighScoreNames.txt" || { echo "FAIL: no names in the table: $(cat "$work/host/HighScoreNames.txt")"; exit 1; }
echo "windowed session: the same picture and table on both machines, $((SECONDS - start)) s"
