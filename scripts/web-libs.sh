#!/usr/bin/env bash
# Builds the C and C++ libraries the web build links, for WebAssembly with Debian's
# emscripten, from Debian's source packages of the very versions the desktop build uses:
# SDL2, Bullet, Box2D and zlib (the save's CRC-32). Emscripten's own "ports" are never used
# (they download from elsewhere).
#
#   bash scripts/web-libs.sh BUILD_DIR
#
# Prints the prefix that holds the four libraries (include/, lib/) as its last line.
#
# Each library is built once per (library version, emscripten version, its recipe below) into a
# folder of the cache, $ALLEY_WEB_CACHE (default: ~/.cache/alley-runner/web-libs), and taken
# from there afterwards. Without a usable cache (ALLEY_WEB_CACHE=off, or a folder that
# cannot be written) the libraries are built inside BUILD_DIR/libs instead, the same way.
# A build is moved into place only when it is complete, so an interrupted one is redone.
#
# The versions are those of the desktop's -dev packages (libsdl2-dev and so on) when they
# are installed, else the archive's candidates; the matching source packages come through
# `apt-get source` (the deb-src entry is added by scripts/install-web-deps.sh).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$(pwd)

build_dir=${1:?usage: web-libs.sh BUILD_DIR}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

# Debian's emscripten runs its JavaScript optimizer on Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${ALLEY_JOBS:-6}

log() { echo "web-libs: $*" >&2; }

emscripten_version=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || true)
[ -n "$emscripten_version" ] || { log "Debian's emscripten is not installed (bash scripts/install-web-deps.sh)"; exit 1; }

# The version of a library: its desktop -dev package's, else the archive's candidate.
version_of() {
  local binary=$1 v
  v=$(dpkg-query -W -f='${Status} ${Version}' "$binary" 2>/dev/null | sed -n 's/^install ok installed //p')
  if [ -z "$v" ]; then
    v=$(apt-cache policy "$binary" | sed -n 's/^ *Candidate: //p')
  fi
  [ -n "$v" ] && [ "$v" != "(none)" ] || { log "no version of $binary is known to apt"; exit 1; }
  echo "$v"
}

cache_root=${ALLEY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/alley-runner/web-libs}
if [ "$cache_root" = off ] || ! mkdir -p "$cache_root" 2>/dev/null || [ ! -w "$cache_root" ]; then
  [ "$cache_root" = off ] || log "the cache folder $cache_root cannot be written: building in $build_dir/libs"
  cache_root=$build_dir/libs
  mkdir -p "$cache_root"
fi

# ---- the recipes: configure and install one unpacked source tree into a prefix ----

emcmake_build() {  # SOURCE BUILD PREFIX [cmake options...]
  local src=$1 bld=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-O2 \
    -DCMAKE_CXX_FLAGS=-O2 -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.configure.log" 2>&1 ||
    { tail -40 "$bld.configure.log" >&2; return 1; }
}

build_libsdl2() {  # SOURCE BUILD PREFIX
  # SDL's own emscripten back ends (video through WebGL, audio through Web Audio, the
  # Gamepad API, touch and keys from the page); no threads in the page.
  emcmake_build "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake --build "$2" -j"$jobs" >"$2.build.log" 2>&1 || { tail -40 "$2.build.log" >&2; return 1; }
  cmake --install "$2" >/dev/null
}

build_bullet() {
  # The three single-precision libraries the desktop links from libbullet-dev.
  emcmake_build "$1" "$2" "$3" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
  cmake --build "$2" -j"$jobs" --target LinearMath BulletCollision BulletDynamics >"$2.build.log" 2>&1 ||
    { tail -40 "$2.build.log" >&2; return 1; }
  local lib
  for lib in LinearMath BulletCollision BulletDynamics; do
    cmake --install "$2/src/$lib" >/dev/null
  done
  # The umbrella headers the installed folders' own rules leave out.
  cp "$1"/src/btBulletCollisionCommon.h "$1"/src/btBulletDynamicsCommon.h "$3/include/bullet/"
}

build_box2d() {
  emcmake_build "$1" "$2" "$3" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake --build "$2" -j"$jobs" >"$2.build.log" 2>&1 || { tail -40 "$2.build.log" >&2; return 1; }
  cmake --install "$2" >/dev/null
}

build_zlib() {
  # zlib's own CMake file wants the Windows resource Debian's source leaves out; the library
  # is its fifteen C files.
  mkdir -p "$2" "$3/include" "$3/lib"
  local c objects=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$1/$c.c" -o "$2/$c.o"
    objects+=("$2/$c.o")
  done
  emar rcs "$3/lib/libz.a" "${objects[@]}"
  cp "$1/zlib.h" "$1/zconf.h" "$3/include/"
}

# ---- one library: from the cache, or built from its source package ----

# SOURCE_PACKAGE DEV_PACKAGE RECIPE: prints the library's prefix.
library() {
  local source=$1 dev=$2 recipe_fn=$3
  local version key prefix work recipe
  version=$(version_of "$dev")
  # The recipe's own text keys the build: a changed recipe builds anew.
  recipe=$(declare -f "$recipe_fn" emcmake_build | sha256sum | cut -c1-12)
  key="$source-${version//[:~]/_}-emscripten-$emscripten_version-$recipe"
  prefix="$cache_root/$key"
  if [ -f "$prefix/.complete" ]; then
    log "$source $version: $prefix"
    echo "$prefix"
    return
  fi
  log "$source $version: building for the web into $prefix"
  work=$(mktemp -d "$cache_root/.work-$source-XXXXXX")
  (
    cd "$work"
    apt-get source -q --only-source "$source=$version" >"$work/source.log" 2>&1 ||
      { tail -20 "$work/source.log" >&2; log "apt-get source $source=$version failed (is the deb-src entry there? bash scripts/install-web-deps.sh)"; exit 1; }
  )
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
  [ -n "$tree" ] || { log "apt-get source $source=$version unpacked nothing"; exit 1; }
  "$recipe_fn" "$tree" "$work/build" "$work/prefix"
  touch "$work/prefix/.complete"
  rm -rf "$prefix"
  mv "$work/prefix" "$prefix"
  rm -rf "$work"
  echo "$prefix"
}

prefixes=()
prefixes+=("$(library libsdl2 libsdl2-dev build_libsdl2)")
prefixes+=("$(library bullet libbullet-dev build_bullet)")
prefixes+=("$(library box2d libbox2d-dev build_box2d)")
prefixes+=("$(library zlib zlib1g-dev build_zlib)")

# One prefix for the game's build: links to the four, rebuilt at each run (cheap).
merged="$build_dir/web-prefix"
rm -rf "$merged"
mkdir -p "$merged/include" "$merged/lib"
for p in "${prefixes[@]}"; do
  for d in "$p"/include/*; do ln -s "$d" "$merged/include/"; done
  for f in "$p"/lib/*.a; do ln -s "$f" "$merged/lib/"; done
  if [ -d "$p/lib/cmake" ]; then
    mkdir -p "$merged/lib/cmake"
    for d in "$p"/lib/cmake/*; do ln -s "$d" "$merged/lib/cmake/"; done
  fi
done
# The header-only libraries come from the desktop's Debian packages, each folder alone (the
# rest of the host's /usr/include must stay out of a WebAssembly build).
for h in glm nlohmann stb; do
  [ -d "/usr/include/$h" ] || { log "/usr/include/$h is missing (bash scripts/install-deps.sh)"; exit 1; }
  ln -s "/usr/include/$h" "$merged/include/$h"
done
cd "$root"
echo "$merged"
