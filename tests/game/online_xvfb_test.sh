#!/bin/bash
# A host and a joiner in the SDL build, each in its own window and program
# folder on one Xvfb screen, with real key events: the game starts when both
# are in, the host ends it from its menu ("END THE GAME"), which saves the
# scores on both, and both machines stop at the same game frame while the
# initials are typed, with the same picture and the same high-score table.
# Usage: online_xvfb_test.sh GAME_EXE DATA_FOLDER. Exit 77 (skipped) without
# Xvfb or xdotool, or when loopback carries no UDP.
set -u
exe=$1
data=$2
. "$(dirname "$0")/script_checks.sh"
need_tools xvfb-run xdotool
need_udp_loopback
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

# Both stop after game frame 1000: the host ends the game well before, and the
# initials take 20 seconds (over 1,000 frames) when nobody types.
"$exe" --data "$work/host" --host 0 --wait-for 2 --name HOSTPC --frames 1000 --screenshot "$work/host.png" notest \
  2>"$work/host.err" &
host=$!
hw=$(window_of $host)
# Without a joystick each program tells so in a box in its window that waits for Enter.
said host 'No joystick detected' && sleep 0.5 && key "$hw" Return
said host 'hosting on port' || { echo "the host did not say its port"; kill $host; exit 1; }
port=$(grep -o 'hosting on port [0-9]*' "$work/host.err" | awk '{print $4}')
"$exe" --data "$work/join" --join "127.0.0.1:$port" --name JOINPC --frames 1000 --screenshot "$work/join.png" notest \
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
  grep -q "ended after 1000 game frames" "$work/$m.err" || { echo "FAIL: $m did not play 1000 frames: $(cat "$work/$m.err")"; exit 1; }
done
cmp -s "$work/host.png" "$work/join.png" || { echo "FAIL: the two windows ended with other pictures"; exit 1; }
# The picture is the initials entry over the ended game: not a blank screen.
lit=$(convert "$work/host.png" -format '%[fx:mean]' info: 2>/dev/null || echo 1)
awk -v v="$lit" 'BEGIN { exit !(v > 0.001) }' || { echo "FAIL: the last picture is blank"; exit 1; }
# The scores went in as the game ended (the names would follow the entry).
tr -d '\r' < "$work/host/HighScores.txt" | grep -qvx ' *-1 *' || { echo "FAIL: the host saved no scores: $(cat "$work/host/HighScores.txt")"; exit 1; }
cmp -s "$work/host/HighScores.txt" "$work/join/HighScores.txt" || { echo "FAIL: the machines' tables differ"; exit 1; }
echo "windowed session: the same picture and table on both machines, $((SECONDS - start)) s"
