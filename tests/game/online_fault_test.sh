#!/bin/bash
# Online sessions on a bad network and with machines that vanish. Each joiner
# talks to the host through the test relay (ZARVO_NET_FAULTS): delay, jitter,
# loss, doubled and reordered datagrams, or a dead line for a while.
# Usage: online_fault_test.sh GAME_EXE DATA_FOLDER [bench]
# With "bench" it prints the network figures at several round trips instead.
set -u
exe=$1
data=$2
mode=${3:-test}

. "$(dirname "$0")/script_checks.sh"
need_udp_loopback --own-network "$0" "$@"
limit=150
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# folder NAME STARS: a copy of the data with its own star count, playing a
# timed game of $seconds seconds.
seconds=180
folder() {
  cp -r "$data" "$work/$1"
  printf ' 1920 \r\n 1080 \r\n 32 \r\n1920 * 1080 * 32\r\n' > "$work/$1/resolution.txt"
  sed -i "2s/.*/Timed3Min.cfg\r/; 8s/.*/ $2 \r/" "$work/$1/zarvo.ini"
  sed -i "84s/.*/$seconds\r/" "$work/$1/Configs/Timed3Min.cfg"
}

host_port() {
  for _ in $(seq 600); do
    port=$(grep -o 'hosting on port [0-9]*' "$1" | awk '{print $4}')
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.05
  done
}

# Waits up to MS milliseconds for TEXT in FILE; prints the seconds it took.
wait_for_text() {  # FILE TEXT MS
  local start now
  start=$(date +%s%N)
  while ! grep -q "$2" "$1" 2>/dev/null; do
    now=$(date +%s%N)
    ((now - start > $3 * 1000000)) && return 1
    sleep 0.05
  done
  now=$(date +%s%N)
  printf '%d.%03d\n' $(((now - start) / 1000000000)) $(((now - start) / 1000000 % 1000))
}

# start NAME MACHINES FRAMES FAULTS [JOINER_FAULTS...]: a host and joiners,
# each joiner behind the relay with FAULTS (or its own from the list), all in
# the background; pids[] holds them in machine order.
start() {
  local name=$1 n=$2 frames=$3 faults=$4
  shift 4
  local own=("$@")
  dir="$work/$name"
  mkdir -p "$dir"
  pids=()
  for m in $(seq 0 $((n - 1))); do
    folder "$name/m$m" $((100 + 70 * m))
    cat > "$dir/in$m.txt" <<SCRIPT
game $((10 + m)) hold UP $((100 + 20 * m))
game $((40 + m)) hold LEFT 30
game 60 hold SLASH 2000
game $((200 + 7 * m)) hold RIGHT 45
SCRIPT
  done
  timeout "$limit" "$exe" --headless --data "$dir/m0" --host 0 --wait-for "$n" --name M0 --frames "$frames" \
    $step --input "$dir/in0.txt" --screenshot "$dir/m0.png" notest 2>"$dir/m0.err" &
  pids+=($!)
  port=$(host_port "$dir/m0.err")
  [ -n "$port" ] || fail "$name: the host did not say its port: $(cat "$dir/m0.err")"
  for m in $(seq 1 $((n - 1))); do
    local f=${own[$((m - 1))]:-$faults}
    ZARVO_NET_FAULTS="seed=$m,$f" timeout "$limit" "$exe" --headless --data "$dir/m$m" --join "127.0.0.1:$port" \
      --name "M$m" --frames "$frames" --input "$dir/in$m.txt" --screenshot "$dir/m$m.png" notest 2>"$dir/m$m.err" &
    pids+=($!)
  done
}

# finish NAME MACHINE...: those machines end well, after the same frames, with the same picture.
finish() {
  local name=$1
  shift
  local first=$1
  for m in "$@"; do
    wait "${pids[$m]}"
    local status=$?
    [ "$status" = 0 ] || fail "$name: machine $m ended with status $status: $(grep -v '^\[message box\]' "$dir/m$m.err")"
  done
  for m in "$@"; do
    grep -q "ended after .* game frames" "$dir/m$m.err" ||
      fail "$name: machine $m did not play its frames: $(grep zarvo_V1 "$dir/m$m.err")"
    cmp -s "$dir/m$first.png" "$dir/m$m.png" || fail "$name: machine $m ended with another picture"
  done
}

# ZARVO_ONLY=NAME runs that part alone.
want() { [ -z "${ZARVO_ONLY:-}" ] || [ "$ZARVO_ONLY" = "$1" ]; }

# The game itself, not the timeout around it, dies at once.
kill_game() { { kill -9 $(pgrep -P "${pids[$1]}"); wait "${pids[$1]}"; } 2>/dev/null; }

figures() { grep -h "online figures" "$dir"/m*.err | sed 's/zarvo_V1: online figures: //'; }

# --step 4 in the tests: the host's frames are short, so the delay in frames is
# long and a headless session runs several times faster than on a screen.
step="--step 4"
if [ "$mode" = bench ]; then
  step=
  # Input delay and longest wait at each round trip with 2 % loss, 16 ms frames.
  for rtt in 20 60 100 150; do
    start "rtt$rtt" 4 1200 "delay=$((rtt / 2)),jitter=$((rtt / 10)),loss=2"
    finish "rtt$rtt" 0 1 2 3
    echo "round trip $rtt ms, 2 % loss:"
    figures | sed 's/^/  /'
  done
  exit 0
fi

# A bad line: 100 ms round trip, 20 ms jitter, 5 % loss, some datagrams doubled
# or overtaken; four machines play 10,000 frames in step.
if want bad4; then
t=$SECONDS
start bad4 4 10000 "delay=50,jitter=20,loss=5,dup=2,reorder=2"
finish bad4 0 1 2 3
echo "bad4: 4 machines, 10000 frames, $((SECONDS - t)) s; $(figures | head -1)"
fi

# 2 % loss: the machines stay in step, and no wait comes near the 2.5 s that
# drops a machine. The longest wait against its 250 ms target is a figure
# (printed here, and by ./zarvo.sh bench net), not a check: it follows the load.
if want loss2; then
t=$SECONDS
start loss2 3 3000 "delay=50,jitter=20,loss=2"
finish loss2 0 1 2
for m in 0 1 2; do
  longest=$(grep -o "longest wait [0-9]*" "$dir/m$m.err" | awk '{print $3}')
  [ -n "$longest" ] && [ "$longest" -le 2000 ] || fail "loss2: machine $m stalled: $(figures)"
  echo "loss2: machine $m longest wait ${longest} ms (target 250 ms, load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "loss2: 3 machines, 3000 frames, $((SECONDS - t)) s; $(figures | head -1)"
fi

# A joiner's line dead for 2 s mid-game: it comes back and nobody leaves.
if want cut; then
t=$SECONDS
start cut 3 4000 "delay=5" "delay=5,cut=3000+2000"
finish cut 0 1 2
grep -q "left the session" "$dir"/m*.err && fail "cut: a machine left: $(grep -h 'left' "$dir"/m*.err)"
echo "cut: 3 machines, 2 s without network, $((SECONDS - t)) s; $(figures | head -1)"
fi

# A joiner killed mid-game: the others notice within 3 s, its player leaves,
# they play on to the end of a 60 s game and save their scores.
seconds=60
if want killjoiner; then
t=$SECONDS
start killjoiner 3 100000 "delay=5"
sleep 3
grep -q "game frames" "$dir/m0.err" && fail "killjoiner: the game ended before the kill"
kill_game 2
took=$(wait_for_text "$dir/m0.err" "M2 left the session" 3500) || fail "killjoiner: the host did not notice in 3 s"
finish killjoiner 0 1
grep -q "M2 left the session" "$dir/m0.err" || fail "killjoiner: the host did not say M2 left"
for m in 0 1; do
  grep -q "the game ended after" "$dir/m$m.err" || fail "killjoiner: machine $m did not play to the game's end"
  [ -n "$(find "$dir/m$m/HighScores.txt" -newer "$dir/in0.txt" 2>/dev/null)" ] ||
    fail "killjoiner: machine $m saved no scores"
done
echo "killjoiner: noticed after $took s, $((SECONDS - t)) s"
fi

# The host killed mid-game: every joiner ends with a message within 3 s.
if want killhost; then
t=$SECONDS
start killhost 3 100000 "delay=5"
sleep 3
kill_game 0
for m in 1 2; do
  took=$(wait_for_text "$dir/m$m.err" "the host left the session" 3500) || fail "killhost: joiner $m said nothing in 3 s"
  wait "${pids[$m]}"
  status=$?
  [ "$status" = 0 ] || fail "killhost: joiner $m ended with status $status"
  # Its own settings are still its own: the host's star count was for the game only.
  [ "$(sed -n 8p "$dir/m$m/zarvo.ini" | tr -d ' \r')" = $((100 + 70 * m)) ] || fail "killhost: joiner $m lost its settings"
  echo "killhost: joiner $m ended after $took s"
done
pids=()
fi
