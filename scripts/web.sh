#!/usr/bin/env bash
# The game in a web browser: builds build-web/site (the page, alley-runner.js, .wasm and
# .data) with Debian's emscripten, from the same source tree as the desktop build.
#
#   bash scripts/web.sh                 build build-web/
#   bash scripts/web.sh --serve [PORT]  build, then serve the page on 127.0.0.1 (8080 by
#                                       default; 0 takes any free port) and print its address
#
# Installs what it needs first (scripts/install-deps.sh and scripts/install-web-deps.sh),
# builds SDL2, Bullet, Box2D and zlib for the web from Debian's source packages once
# (scripts/web-libs.sh, cached), then the game. ALLEY_JOBS sets the build's parallel jobs
# (6 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
        port=$2
        shift
      fi
      ;;
    -h|--help)
      sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown argument $1 (bash scripts/web.sh --help)" >&2
      exit 2
      ;;
  esac
  shift
done

bash scripts/install-deps.sh >/dev/null
bash scripts/install-web-deps.sh >/dev/null

export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${ALLEY_JOBS:-6}
prefix=$(bash scripts/web-libs.sh build-web | tail -n1)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DALLEY_WEB_PREFIX="$prefix" \
  -DALLEY_WERROR="${ALLEY_WERROR:-OFF}" "${launcher[@]}" >/dev/null
cmake --build build-web -j"$jobs"
echo "web.sh: the page is in build-web/site ($(du -sh build-web/site | cut -f1))"

if [ $serve -eq 1 ]; then
  exec python3 scripts/web-serve.py --port "$port"
fi
