#!/usr/bin/env bash
# Soak run: a generated random input script drives the headless game for FRAMES
# event passes, first under the sanitizer build (any finding fails), then in the
# normal build, whose resident memory after warm-up must stay flat (the
# sanitizer's quarantine grows on its own, so it is not measured there).
# usage: soak.sh ASAN_BUILD NORMAL_BUILD FRAMES
set -euo pipefail
asan_build=$1 normal_build=$2 frames=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/zarvo-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_soak_script.py" "$frames" 7 > "$work/script.txt"
echo "soak: $(grep -c '' "$work/script.txt") script lines over $frames frames"

run() {  # build folder, label; runs the game on a scratch copy of its program folder
  rm -rf "$work/$2" && cp -r "$1/zarvo" "$work/$2"
  "$work/$2/zarvo_V1" --headless --data "$work/$2" --frames "$frames" --input "$work/script.txt" \
    --seed 7 notest 2> "$work/$2.log" &
}

# Sanitizer build: must reach the frame limit (the script never quits) and exit 0.
start=$(date +%s.%N)
run "$asan_build" asan
pid=$!
if ! wait $pid; then
  echo "soak: the sanitizer run failed (exit $?):" >&2
  grep -v '^\[message box\]' "$work/asan.log" | tail -40 >&2
  exit 1
fi
if ! grep -q "ended after $frames event passes" "$work/asan.log"; then
  echo "soak: the sanitizer run ended before its last frame:" >&2
  grep -v '^\[message box\]' "$work/asan.log" | tail -20 >&2
  exit 1
fi
end=$(date +%s.%N)
awk -v f="$frames" -v a="$start" -v b="$end" 'BEGIN { printf "soak: sanitizer build %d frames in %.1f s, %.0f frames/s\n", f, b - a, f / (b - a) }'

# Normal build: resident memory sampled every 0.2 s.
run "$normal_build" normal
pid=$!
: > "$work/rss.txt"
while kill -0 $pid 2>/dev/null; do
  awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null >> "$work/rss.txt" || true
  sleep 0.2
done
wait $pid || { echo "soak: the normal run failed" >&2; tail -20 "$work/normal.log" >&2; exit 1; }
grep -q "ended after $frames event passes" "$work/normal.log" ||
  { echo "soak: the normal run ended before its last frame" >&2; tail -20 "$work/normal.log" >&2; exit 1; }
# Warm-up is the first fifth of the samples; after it the figure may grow by 8 MB at most.
awk '
  { rss[n++] = $1 }
  END {
    if (n < 5) { print "soak: the normal run was too short to measure memory"; exit 0 }
    w = int(n / 5); start = rss[w]; end = rss[n - 1]; top = 0
    for (i = w; i < n; ++i) if (rss[i] > top) top = rss[i]
    printf "soak: resident memory after warm-up %.1f MB, at the end %.1f MB, highest %.1f MB (%d samples)\n",
      start / 1024, end / 1024, top / 1024, n
    if (end - start > 8192) { print "soak: resident memory grew" > "/dev/stderr"; exit 1 }
  }' "$work/rss.txt"
