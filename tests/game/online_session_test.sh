#!/bin/bash
# Headless online sessions on loopback: a host and joiners, each in its own
# program folder with its own star count and display mode, play a scripted
# game and must end with the same picture; the host compares state hashes
# every 60 frames and ends the session on a mismatch. A joiner's pause key
# pauses all. Each machine's recording, replayed alone, ends with the picture
# its live run ended with. The host ends a game from its menu and the players
# type their initials on their own machines: both tables come out the same.
# Watchers play the same game and stall nobody. A joiner with a changed data
# file is refused.
# Usage: online_session_test.sh GAME_EXE DATA_FOLDER
set -u
exe=$1
data=$2

. "$(dirname "$0")/script_checks.sh"
need_udp_loopback --own-network "$0" "$@"
# No machine may hang the test: each gets this long.
limit=120
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# folder NAME STYLE STARS [WIDTH HEIGHT]: a copy of the data with its own
# zarvo.ini lines 2 and 8 and its own display mode (1920 x 1080 unless given).
folder() {
  local w=${4:-1920} h=${5:-1080}
  cp -r "$data" "$work/$1"
  printf ' %s \r\n %s \r\n 32 \r\n%s * %s * 32\r\n' "$w" "$h" "$w" "$h" > "$work/$1/resolution.txt"
  sed -i "2s/.*/$2\r/; 8s/.*/ $3 \r/" "$work/$1/zarvo.ini"
}

# The host prints the port the system gave it; the joiners wait for it.
host_port() {
  for _ in $(seq 600); do
    port=$(grep -o 'hosting on port [0-9]*' "$1" | awk '{print $4}')
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.05
  done
}

# Joiners' display modes: each plays at the host's canvas size, scaled.
modes=("1920 1080" "1280 1024" "1024 768" "1600 900")

# session NAME MACHINES HOST_STYLE FRAMES [PAUSES] [LIVES]: each machine fires
# and turns, the host's player leaves and comes back by its function key, and
# the first joiner presses P at each of the PAUSES (game passes; all machines
# pause and go on together). LIVES (the host's GameStyle's starting and most
# lives) keeps a deadly game going for all its frames.
session() {
  local name=$1 n=$2 style=$3 frames=$4 pauses=${5:-} lives=${6:-}
  local dir="$work/$name"
  mkdir -p "$dir"
  for m in $(seq 0 $((n - 1))); do
    # shellcheck disable=SC2086
    folder "$name/m$m" "$( [ "$m" = 0 ] && echo "$style" || echo Arena.cfg )" $((100 + 70 * m)) ${modes[$m]}
    [ -n "$lives" ] && sed -i "80s/.*/$lives\r/; 81s/.*/$lives\r/" "$work/$name/m$m/Configs/$style"
    cat > "$dir/in$m.txt" <<SCRIPT
game $((10 + m)) hold UP $((100 + 20 * m))
game $((40 + m)) hold LEFT 30
game 60 hold SLASH 2000
game $((200 + 7 * m)) hold RIGHT 45
game 2500 hold X 200
SCRIPT
  done
  echo "game 300 press F1" >> "$dir/in0.txt"
  echo "game 700 press F1" >> "$dir/in0.txt"
  for p in $pauses; do echo "game $p press P" >> "$dir/in1.txt"; done
  local start=$SECONDS
  pids=()
  timeout "$limit" "$exe" --headless --data "$dir/m0" --host 0 --wait-for "$n" --name M0 --frames "$frames" \
    --input "$dir/in0.txt" --screenshot "$dir/m0.png" notest 2>"$dir/m0.err" &
  pids+=($!)
  local port
  port=$(host_port "$dir/m0.err")
  [ -n "$port" ] || fail "$name: the host did not say its port: $(cat "$dir/m0.err")"
  for m in $(seq 1 $((n - 1))); do
    timeout "$limit" "$exe" --headless --data "$dir/m$m" --join "127.0.0.1:$port" --name "M$m" --frames "$frames" \
      --input "$dir/in$m.txt" --screenshot "$dir/m$m.png" notest 2>"$dir/m$m.err" &
    pids+=($!)
  done
  # Every machine's end first, so a failure can show what each of them said.
  local status=()
  for m in $(seq 0 $((n - 1))); do
    wait "${pids[$m]}"
    status+=($?)
  done
  for m in $(seq 0 $((n - 1))); do
    [ "${status[$m]}" = 0 ] && continue
    for k in $(seq 0 $((n - 1))); do echo "machine $k said: $(grep -v '^\[message box\]' "$dir/m$k.err")"; done
    fail "$name: machine $m ended with status ${status[$m]} (124: stopped after $limit s)"
  done
  pids=()
  for m in $(seq 0 $((n - 1))); do
    grep -q "ended after $frames game frames" "$dir/m$m.err" ||
      fail "$name: machine $m did not play $frames frames: $(grep zarvo_V1 "$dir/m$m.err")"
    cmp -s "$dir/m0.png" "$dir/m$m.png" || fail "$name: machine $m ended with another picture"
  done
  echo "$name: $n machines, $frames frames, $((SECONDS - start)) s"
  replays "$name" "$n"
}

# replays NAME MACHINES: each machine's recording, replayed alone and headless
# (no network), ends with the picture that machine's live run ended with.
replays() {
  local name=$1 n=$2 dir="$work/$1" start=$SECONDS
  for m in $(seq 0 $((n - 1))); do
    timeout "$limit" "$exe" --headless --data "$dir/m$m" --replay "$dir/m$m/LastGame1.zrec" \
      --screenshot "$dir/r$m.png" 2>"$dir/r$m.err" ||
      fail "$name: the replay of machine $m ended with status $?: $(grep zarvo_V1 "$dir/r$m.err" | tail -5)"
    cmp -s "$dir/m$m.png" "$dir/r$m.png" || fail "$name: the replay of machine $m ended with another picture"
  done
  echo "$name: $n recordings replayed alike, $((SECONDS - start)) s"
}

# watched NAME FRAMES: two machines play while two others watch (--watch). The
# watcher that stays ends with the players' picture after the same frames, and
# its recording replays to that picture; the other is killed mid-game and the
# players go on without waiting for it.
watched() {
  local name=$1 frames=$2
  local dir="$work/$name"
  mkdir -p "$dir"
  for m in 0 1 2 3; do
    # shellcheck disable=SC2086
    folder "$name/m$m" Arena.cfg $((100 + 70 * m)) ${modes[$m]}
  done
  sed -i "80s/.*/99\r/; 81s/.*/99\r/" "$dir/m0/Configs/Arena.cfg"  # lives enough for every frame
  for m in 0 1; do
    cat > "$dir/in$m.txt" <<SCRIPT
game $((10 + m)) hold UP $((100 + 20 * m))
game 60 hold SLASH 2000
game $((200 + 7 * m)) hold RIGHT 45
SCRIPT
  done
  local start=$SECONDS
  # m0 hosts, m1 joins with a player, m2 and m3 watch.
  pids=()
  timeout "$limit" "$exe" --headless --data "$dir/m0" --host 0 --wait-for 2 --name M0 --frames "$frames" \
    --input "$dir/in0.txt" --screenshot "$dir/m0.png" notest 2>"$dir/m0.err" &
  pids+=($!)
  local port
  port=$(host_port "$dir/m0.err")
  [ -n "$port" ] || fail "$name: the host did not say its port: $(cat "$dir/m0.err")"
  # Watchers join before the game starts; the host starts once its two players' machines are in.
  timeout "$limit" "$exe" --headless --data "$dir/m2" --join "127.0.0.1:$port" --watch --name W2 --frames "$frames" \
    --screenshot "$dir/m2.png" notest 2>"$dir/m2.err" &
  pids[2]=$!
  timeout "$limit" "$exe" --headless --data "$dir/m3" --join "127.0.0.1:$port" --watch --name W3 notest \
    2>"$dir/m3.err" &
  pids[3]=$!
  for w in W2 W3; do
    for _ in $(seq 400); do grep -q "$w is watching" "$dir/m0.err" && break; sleep 0.05; done
    grep -q "$w is watching" "$dir/m0.err" || fail "$name: the host did not take watcher $w: $(cat "$dir/m0.err")"
  done
  timeout "$limit" "$exe" --headless --data "$dir/m1" --join "127.0.0.1:$port" --name M1 --frames "$frames" \
    --input "$dir/in1.txt" --screenshot "$dir/m1.png" notest 2>"$dir/m1.err" &
  pids[1]=$!
  # The second watcher dies without a word once the game runs.
  for _ in $(seq 400); do grep -q "M1 joined" "$dir/m0.err" && break; sleep 0.05; done
  sleep 0.5
  { kill -9 $(pgrep -P "${pids[3]}"); wait "${pids[3]}"; } 2>/dev/null
  local status=()
  for m in 0 1 2; do
    wait "${pids[$m]}"
    status[$m]=$?
  done
  for m in 0 1 2; do
    [ "${status[$m]}" = 0 ] && continue
    for k in 0 1 2 3; do echo "machine $k said: $(grep -v '^\[message box\]' "$dir/m$k.err")"; done
    fail "$name: machine $m ended with status ${status[$m]} (124: stopped after $limit s)"
  done
  pids=()
  for m in 0 1 2; do
    grep -q "ended after $frames game frames" "$dir/m$m.err" ||
      fail "$name: machine $m did not play $frames frames: $(grep zarvo_V1 "$dir/m$m.err")"
    cmp -s "$dir/m0.png" "$dir/m$m.png" || fail "$name: machine $m ended with another picture"
  done
  # Gone (or, on a machine stalled for long, dropped as too far behind first).
  grep -Eq "the watcher W3 (left|fell too far behind)" "$dir/m0.err" ||
    fail "$name: the host did not see watcher W3 go: $(cat "$dir/m0.err")"
  for m in 0 1; do
    longest=$(grep -o "longest wait [0-9]*" "$dir/m$m.err" | awk '{print $3}')
    [ -n "$longest" ] && [ "$longest" -lt 1000 ] || fail "$name: machine $m waited for the killed watcher: $(grep figures "$dir/m$m.err")"
  done
  echo "$name: 2 machines and 2 watchers (one killed), $frames frames, $((SECONDS - start)) s"
  timeout "$limit" "$exe" --headless --data "$dir/m2" --replay "$dir/m2/LastGame1.zrec" \
    --screenshot "$dir/r2.png" 2>"$dir/r2.err" ||
    fail "$name: the replay of the watcher ended with status $?: $(grep zarvo_V1 "$dir/r2.err" | tail -5)"
  cmp -s "$dir/m2.png" "$dir/r2.png" || fail "$name: the replay of the watcher ended with another picture"
  echo "$name: the watcher's recording replayed alike"
}

session standard2 2 Timed3Min.cfg 10000 "1000 1300" 99
# Ends while paused: the same "PAUSED" picture on both machines shows both stood still.
session paused2 2 Arena.cfg 1500 "600 900 1200"
watched watched2 20000
session race3 3 Rally.cfg 10000
session gravity4 4 HeavyGravity.cfg 10000 "" 99

# The host ends the game from its menu ("END THE GAME"): every machine ends it
# at the same frame and saves its scores as "Game Over" does; then each player
# types initials on its own machine with its own keys (Z and X turn the
# letter, period and slash move on: the host's B A A, the joiner's Y B A), the
# letters travel as inputs, and both machines' tables and names come out the
# same. Everyone stays in: the host starts a second game from the session's
# title, then ends the session, and the joiner leaves with that message.
dir="$work/names2"
mkdir -p "$dir"
folder names2/m0 Arena.cfg 100
folder names2/m1 Arena.cfg 170 1280 1024
# Empty tables, so that both players' scores enter them.
for m in 0 1; do printf -- '-1\r\n%.0s' $(seq 10) > "$dir/m$m/HighScores.txt"; done
cat > "$dir/in0.txt" <<SCRIPT
game 10 hold UP 100
game 40 hold LEFT 30
game 60 hold SLASH 300
game 400 press ESCAPE
game 430 hold DOWN 6
game 450 hold DOWN 6
game 470 hold RETURN 6
game 560 hold X 2
game 580 press SLASH
game 600 press PERIOD
game 620 press SLASH
game 1400 press SPACE
game 1700 press ESCAPE
game 1730 hold RETURN 6
SCRIPT
cat > "$dir/in1.txt" <<SCRIPT
game 11 hold UP 120
game 61 hold SLASH 300
game 650 hold Z 2
game 670 hold Z 2
game 690 press PERIOD
game 710 hold X 2
game 730 press PERIOD
game 750 press SLASH
SCRIPT
start=$SECONDS
timeout "$limit" "$exe" --headless --data "$dir/m0" --host 0 --wait-for 2 --name M0 \
  --input "$dir/in0.txt" --screenshot "$dir/m0.png" notest 2>"$dir/m0.err" &
pids=($!)
port=$(host_port "$dir/m0.err")
[ -n "$port" ] || fail "names2: the host did not say its port: $(cat "$dir/m0.err")"
timeout "$limit" "$exe" --headless --data "$dir/m1" --join "127.0.0.1:$port" --name M1 \
  --input "$dir/in1.txt" --screenshot "$dir/m1.png" notest 2>"$dir/m1.err" &
pids+=($!)
wait "${pids[0]}"; s0=$?
wait "${pids[1]}"; s1=$?
pids=()
[ "$s0" = 0 ] && [ "$s1" = 0 ] || fail "names2: the host ended with $s0, the joiner with $s1 (124: stopped after $limit s)
host: $(grep -v '^\[message box\]' "$dir/m0.err")
joiner: $(grep -v '^\[message box\]' "$dir/m1.err")"
for m in 0 1; do
  grep -q "game 2 of the session starts" "$dir/m$m.err" || fail "names2: machine $m did not play a second game: $(cat "$dir/m$m.err")"
done
grep -q "the host ended the session" "$dir/m1.err" || fail "names2: the joiner did not hear the session end: $(cat "$dir/m1.err")"
for f in HighScores.txt HighScoreNames.txt; do
  [ -s "$dir/m0/$f" ] || fail "names2: the host saved no $f"
  cmp -s "$dir/m0/$f" "$dir/m1/$f" || fail "names2: the machines' $f differ:
$(cat "$dir/m0/$f")
--
$(cat "$dir/m1/$f")"
done
for name in BAA YBA; do
  grep -q "^$name " "$dir/m0/HighScoreNames.txt" || fail "names2: no $name in the table: $(cat "$dir/m0/HighScoreNames.txt")"
done
grep -q "^initials *= *BAA" "$dir/m0/Preferences.txt" || fail "names2: the host did not keep its initials"
grep -q "^initials *= *YBA" "$dir/m1/Preferences.txt" || fail "names2: the joiner did not keep its initials"
echo "names2: the host ended the game, both typed, the same table and names on both, a second game, $((SECONDS - start)) s"
replays names2 2

# A joiner whose data differs is refused, and both sides say what differs.
dir="$work/refused"
mkdir -p "$dir"
folder refused/h Arena.cfg 100
folder refused/j Arena.cfg 100
changed=$(cd "$dir/j" && ls Junk | head -1)
echo "# changed" >> "$dir/j/Junk/$changed"
timeout "$limit" "$exe" --headless --data "$dir/h" --host 0 --name H --frames 100 notest 2>"$dir/h.err" &
pids=($!)
port=$(host_port "$dir/h.err")
timeout "$limit" "$exe" --headless --data "$dir/j" --join "127.0.0.1:$port" --name J notest 2>"$dir/j.err"
status=$?
kill "${pids[0]}" 2>/dev/null
wait "${pids[0]}" 2>/dev/null
pids=()
[ "$status" = 2 ] || fail "the refused joiner ended with status $status: $(cat "$dir/j.err")"
grep -q "the host has Junk/$changed changed" "$dir/j.err" || fail "the joiner did not say what differs: $(cat "$dir/j.err")"
grep -q "J was refused: the host has Junk/$changed changed" "$dir/h.err" || fail "the host did not say what differs: $(cat "$dir/h.err")"
echo "refused: ok"
