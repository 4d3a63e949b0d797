#!/bin/bash
# Online play through the title menu, headless on loopback: one machine picks
# HOST GAME, another JOIN GAME and recalls the last address with Up; the host
# starts with Space, both play the same scripted game and end with the same
# picture. The joiner opens the menu mid-game: every machine waits until it
# closes by itself, and the game goes on alike. A join nobody answers ends in
# a message box and the title.
# Usage: online_menu_test.sh GAME_EXE DATA_FOLDER
set -u
exe=$1
data=$2

# Loopback must carry UDP.
. "$(dirname "$0")/script_checks.sh"
need_udp_loopback --own-network "$0" "$@"
limit=90
frames=1500
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A UDP port nobody uses here; the menu's host takes it from Preferences.txt.
port=$((30000 + RANDOM % 20000))
for _ in $(seq 50); do
  (echo > /dev/udp/127.0.0.1/$port) 2>/dev/null && ! ss -uln 2>/dev/null | grep -q ":$port " && break
  port=$((30000 + RANDOM % 20000))
done

folder() {
  cp -r "$data" "$work/$1"
  printf ' 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n' > "$work/$1/resolution.txt"
  printf '%s\n' "$2" > "$work/$1/Preferences.txt"
}
folder host "host.port=$port"
folder join "join.address=127.0.0.1:$port"

# The menu opens on Theme: three times Down is HOST GAME, four times JOIN GAME.
# Each title pass of a waiting host waits for the network up to 1 ms: Space at
# pass 6000 comes seconds after the joiner, started as soon as the host is, is in.
cat > "$work/host.txt" <<SCRIPT
20 press ESCAPE
45 hold DOWN 6
65 hold DOWN 6
85 hold DOWN 6
105 hold RETURN 6
6000 press SPACE
game 10 hold UP 100
game 60 hold SLASH 600
game 200 hold RIGHT 45
SCRIPT
cat > "$work/join.txt" <<SCRIPT
20 press ESCAPE
45 hold DOWN 6
65 hold DOWN 6
85 hold DOWN 6
105 hold DOWN 6
125 hold RETURN 6
150 press UP
160 press RETURN
game 11 hold UP 120
game 40 hold LEFT 30
game 61 hold SLASH 600
game 900 press ESCAPE
SCRIPT

start=$SECONDS
timeout "$limit" "$exe" --headless --data "$work/host" --name HOSTPC --frames "$frames" \
  --input "$work/host.txt" --screenshot "$work/host.png" notest 2>"$work/host.err" &
pids+=($!)
for _ in $(seq 600); do
  grep -q "hosting on port $port" "$work/host.err" && break
  sleep 0.05
done
grep -q "hosting on port $port" "$work/host.err" || fail "the menu did not host on port $port: $(cat "$work/host.err")"
timeout "$limit" "$exe" --headless --data "$work/join" --name JOINPC --frames "$frames" \
  --input "$work/join.txt" --screenshot "$work/join.png" notest 2>"$work/join.err" &
pids+=($!)
wait "${pids[0]}"; hs=$?
wait "${pids[1]}"; js=$?
pids=()
[ "$hs" = 0 ] && [ "$js" = 0 ] || fail "host ended with $hs, joiner with $js (124: stopped after $limit s)
host: $(cat "$work/host.err")
joiner: $(cat "$work/join.err")"
grep -q "JOINPC joined" "$work/host.err" || fail "the joiner never joined: $(cat "$work/host.err")"
for m in host join; do
  grep -q "ended after $frames game frames" "$work/$m.err" || fail "$m did not play $frames frames: $(cat "$work/$m.err")"
done
cmp -s "$work/host.png" "$work/join.png" || fail "the two machines ended with other pictures"
grep -q "^join.address *= *127.0.0.1:$port" "$work/join/Preferences.txt" || fail "the address was not kept"
echo "menu session: 2 machines, $frames frames, $((SECONDS - start)) s"

# Nobody hosts: the join waits, then says so in a box, and the title comes back
# (the script then quits through the menu, whose Quit is the third row up).
folder lone "join.address=127.0.0.1:$port"
cat > "$work/lone.txt" <<SCRIPT
20 press ESCAPE
45 hold DOWN 6
65 hold DOWN 6
85 hold DOWN 6
105 hold DOWN 6
125 hold RETURN 6
150 press UP
160 press RETURN
SCRIPT
timeout "$limit" "$exe" --headless --data "$work/lone" --frames 40000 --input "$work/lone.txt" notest 2>"$work/lone.err"
status=$?
[ "$status" = 0 ] || fail "the lone joiner ended with $status: $(cat "$work/lone.err")"
grep -q "\[message box\].*the host did not answer" "$work/lone.err" || fail "no box said the host did not answer: $(cat "$work/lone.err")"
grep -q "ended after 40000 event passes" "$work/lone.err" || fail "the lone joiner did not return to the title: $(cat "$work/lone.err")"
echo "unanswered join: ok"
