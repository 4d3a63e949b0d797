#!/usr/bin/env bash
# One command for everything: ./zarvo.sh play [game options] | test | build | dist | bench | options | controls | web | ...
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"
PACKAGES="libsdl2-dev libsdl2-mixer-dev qt6-base-dev xvfb xauth xdotool imagemagick cmake g++ libgtest-dev desktop-file-utils libenet-dev procps iproute2 lld"

# Sets a build folder up once: the packages checked and the folder configured.
# The folder's .zarvo-setup keeps the package list and the configure options it
# was set up with; only when either changes (or the folder is new) are the
# packages asked for again and the folder configured again. Later changes to
# CMakeLists.txt files are picked up by the build itself.
setup_folder() {  # folder, packages (one word), cmake options
  local folder=$1 packages=$2
  shift 2
  local stamp="$folder/.zarvo-setup"
  local want="packages: $packages
configure: ${CXX:-} $*"
  if [ -f "$stamp" ] && [ -f "$folder/CMakeCache.txt" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return 0
  fi
  install_missing $packages
  cmake -S "$ROOT" -B "$folder" "$@" >/dev/null
  printf '%s\n' "$want" > "$stamp"
}

install_missing() {
  local missing=()
  for p in "$@"; do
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

# The web build and its browser test use only these (never the desktop set).
WEB_PACKAGES="emscripten node-acorn cmake chromium python3-websockets opus-tools"

# The browser build in build-web/: the game, its page and the packed data.
build_web() {
  export NODE_PATH=/usr/share/nodejs  # the toolchain's JavaScript optimiser needs acorn from here
  local stamp="$ROOT/build-web/.zarvo-setup"
  if [ ! -f "$ROOT/build-web/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "packages: $WEB_PACKAGES" ]; then
    install_missing $WEB_PACKAGES
    emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null
    printf 'packages: %s\n' "$WEB_PACKAGES" > "$stamp"
  fi
  local target
  for target in "$@"; do nice cmake --build "$ROOT/build-web" -j2 --target "$target"; done
}

# The checking builds (sanitizers, libFuzzer) need clang and its runtimes.
CHECK_PACKAGES="clang libclang-rt-14-dev python3"

# Builds the given targets into build/ (none: everything, tests and benchmarks too).
build() {  # targets
  setup_folder "$BUILD" "$PACKAGES" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  build_targets "$BUILD" "$@"
}

build_targets() {  # folder, targets
  local folder=$1
  shift
  if [ $# -eq 0 ]; then
    cmake --build "$folder" -j"$(nproc)"
  else
    cmake --build "$folder" -j"$(nproc)" --target "$@"
  fi
}

# What a program started from build/zarvo/ needs: itself and the program folder's data.
build_program() {  # target
  build "$1" assemble
}

# A clang build with the sanitizers (and, for fuzzing, libFuzzer's hooks) in its own folder.
build_checked() {  # folder, cmake option, targets (none: everything)
  local folder=$1 option=$2
  shift 2
  CC=clang CXX=clang++ setup_folder "$folder" "$PACKAGES $CHECK_PACKAGES" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" "-D$option=ON"
  build_targets "$folder" "$@"
}

# Any sanitizer finding ends the program with its own status, in child programs too.
sanitizer_env() {
  export ASAN_OPTIONS="exitcode=86:detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tools/sanitizer/lsan.supp:print_suppressions=0"
}

cmd="${1:-play}"
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    headless=0
    for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
    if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "zarvo: no display available; run './zarvo.sh play --headless' (add --frames N --screenshot shot.png to see a frame)." >&2
      exit 1
    fi
    build_program zarvo_V1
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
  test-asan)
    build_checked "$ROOT/build-asan" ZARVO_SANITIZE
    sanitizer_env
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
    # Tests labelled timing measure wall-clock waits, which the sanitizers stretch.
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j"$(nproc)" --timeout 600 -LE timing "$@"
    ;;
  fuzz)
    build_checked "$ROOT/build-fuzz" ZARVO_FUZZ
    seconds="${1:-30}"
    [ $# -gt 0 ] && shift
    sanitizer_env
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    "$ROOT/fuzz/run_fuzz.sh" "$ROOT/build-fuzz" "$seconds" "$@"
    ;;
  soak)
    build_program zarvo_V1
    build_checked "$ROOT/build-asan" ZARVO_SANITIZE zarvo_V1 assemble
    sanitizer_env
    "$ROOT/tools/soak/soak.sh" "$ROOT/build-asan" "$BUILD" "${1:-100000}"
    ;;
  options|controls)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "zarvo: no display available; the editors need a desktop (or run them under xvfb-run)." >&2
      exit 1
    fi
    if [ "$cmd" = options ]; then build_program zarvoOptions; else build_program zarvoControls; fi
    cd "$BUILD/zarvo"
    if [ "$cmd" = options ]; then exec ./zarvoOptions "$@"; else exec ./zarvoControls "$@"; fi
    ;;
  dist)
    build assemble dist_archive
    ls -t "$BUILD"/zarvo-*.tar.gz | head -n 1
    ;;
  manual-shots)
    build_program zarvo_V1
    "$ROOT/tools/manual/screenshots.sh" "$BUILD/zarvo/zarvo_V1" "$ROOT/data/_manual/images"
    "$ROOT/tools/manual/icon.sh" "$ROOT/data/zarvo.png"
    ;;
  bench)
    build zarvo_bench
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    "$BUILD/bench/zarvo_bench" "$@"
    ;;
  web)
    build_web zarvo_V1
    echo "zarvo: the web version is in $ROOT/build-web (./zarvo.sh web-serve to play it)"
    ;;
  web-serve)
    build_web zarvo_V1
    exec /usr/bin/python3 "$ROOT/tools/web/serve.py" "$ROOT/build-web" "${1:-8080}"
    ;;
  test-web)
    build_web zarvo_V1
    exec /usr/bin/python3 "$ROOT/tools/web/test_web.py" "$ROOT/build-web"
    ;;
  bench-web)
    # Only the web packages: the native comparison runs when ./zarvo.sh bench has built it.
    build_web zarvo_V1 zarvo_web_bench zarvo_web_bench_plain zarvo_web_bench_present
    exec /usr/bin/python3 "$ROOT/tools/web/bench_web.py" "$ROOT/build-web" "$BUILD"
    ;;
  *)
    echo "usage: ./zarvo.sh play [game options] | test [ctest options] | build | bench [names]" >&2
    echo "       ./zarvo.sh dist | manual-shots    (the distribution folder and archive; the manual's screenshots)" >&2
    echo "       ./zarvo.sh options | controls    (the GameStyle and control-set editors)" >&2
    echo "       ./zarvo.sh test-asan [ctest options] | fuzz [SECONDS [targets]] | soak [FRAMES]" >&2
    echo "       ./zarvo.sh web | web-serve [PORT] | test-web | bench-web    (the browser version)" >&2
    exit 2
    ;;
esac
