#!/usr/bin/env bash
# One command for everything: ./zarvo.sh play [game options] | test | build | bench
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"
PACKAGES="libsdl2-dev libsdl2-mixer-dev qt6-base-dev xvfb xauth xdotool imagemagick cmake g++ libgtest-dev"

need_packages() {
  local missing=()
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "zarvo: installing ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build() {
  need_packages
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
}

cmd="${1:-play}"
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    build
    headless=0
    for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
    if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "zarvo: no display available; run './zarvo.sh play --headless' (add --frames N --screenshot shot.png to see a frame)." >&2
      exit 1
    fi
    cd "$BUILD/zarvo"
    exec ./zarvo_V1 "$@"
    ;;
  test)
    build
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
    ;;
  build)
    build
    ;;
  bench)
    build
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    "$BUILD/bench/zarvo_bench" "$@"
    ;;
  *)
    echo "usage: ./zarvo.sh play [game options] | test [ctest options] | build | bench" >&2
    exit 2
    ;;
esac
