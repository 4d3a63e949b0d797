# Checks the script tests share. Source it; a check that fails skips the test
# (exit 77, which ctest counts as skipped).

# need_tools TOOL...: every tool must be installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# need_udp_loopback [--own-network SCRIPT ARG...]: loopback must carry UDP. A
# machine without a network (a build container) may have it down: with
# --own-network the script starts again in a network of its own where it can
# bring loopback up; without, or when it cannot, the test is skipped.
need_udp_loopback() {
  (echo probe > /dev/udp/127.0.0.1/9) 2>/dev/null && return 0
  if [ "${1:-}" = --own-network ] && [ -z "${ZARVO_OWN_NETWORK:-}" ] &&
    command -v unshare >/dev/null && command -v ip >/dev/null &&
    unshare --user --map-root-user --net true 2>/dev/null; then
    shift
    exec env ZARVO_OWN_NETWORK=1 unshare --user --map-root-user --net \
      sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
  fi
  echo "SKIP: this machine's loopback network carries no UDP"
  exit 77
}
