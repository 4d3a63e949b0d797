#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, two at a time (FUZZ_JOBS), with
# its corpus seeded from data/ and the regression inputs in fuzz/regressions.
# Any finding (crash, sanitizer report, hang over 1 s (FUZZ_TIMEOUT: more on a
# machine too loaded to give a target the processor every second), over 2 GB) fails the run
# and leaves its reproducer in BUILD/crashes/.
# usage: run_fuzz.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$build/crashes" "$build/logs"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(cd "$build/fuzz" && ls *_fuzz))

run_one() {
  local t=$1 corpus="$build/corpus/$1" seeds=()
  mkdir -p "$corpus"
  # Seeds: the shipped files this reader reads, and inputs that once failed.
  local globs
  globs=$(sed -n "s/^$t: *//p" "$here/seeds.txt")
  for g in $globs; do
    for f in "$root"/data/$g; do [ -f "$f" ] && cp "$f" "$corpus/"; done
  done
  [ -d "$here/regressions/$t" ] && seeds+=("$here/regressions/$t")
  local dict="$here/dicts/$t.dict"
  [ -f "$dict" ] || dict="$here/dicts/fields.dict"
  "$build/fuzz/$t" "$corpus" "${seeds[@]}" -dict="$dict" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-1}" \
    -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" \
    > "$build/logs/$t.log" 2>&1
  local code=$?
  local runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  cov=$(grep -a -o 'cov: [0-9]*' "$build/logs/$t.log" | tail -1 | cut -d' ' -f2)
  if [ $code -eq 0 ]; then
    printf 'fuzz: %-20s %10s executions, %6s edges\n' "$t" "${runs:-?}" "${cov:-?}"
  else
    printf 'fuzz: %-20s FAILED (exit %d); see %s\n' "$t" "$code" "$build/logs/$t.log"
    grep -a -E 'ERROR|runtime error|Test unit written' "$build/logs/$t.log" | head -5
  fi
  return $code
}
export -f run_one
export build seconds here root

printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-2}" -I{} bash -c 'run_one {}'
status=$?
# Scratch folders (named by process id) of targets that ended on a finding;
# folders of fuzz processes still running elsewhere stay.
for d in /tmp/zarvo-fuzz-*; do
  [ -d "$d" ] && ! kill -0 "${d##*-}" 2>/dev/null && rm -rf "$d"
done
exit $status
