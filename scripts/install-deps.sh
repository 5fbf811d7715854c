#!/usr/bin/env bash
# Installs every Debian 12 package the game, its tools and its tests need.
# Idempotent: packages already present are left alone. Uses sudo when not root.
set -euo pipefail

packages=(
  # build, and the CI's checks of the simulator's JSON
  cmake ninja-build g++ pkg-config python3
  # clang for sanitizers and the fuzz target
  clang-14 libclang-rt-14-dev
  # engine libraries
  libsdl2-dev libgles-dev libegl-dev libbullet-dev libbox2d-dev libglm-dev libstb-dev
  nlohmann-json3-dev fonts-dejavu-core
  # the save file's checksum (CRC-32)
  zlib1g-dev
  # tests and benchmarks (CGAL only for bench_mesh's comparison; header-only)
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcgal-dev
  # real-window tests on a machine without a display
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  # installing and packaging: the desktop entry's check, the .deb's library dependencies,
  # the manual pages (made from each program's --help), the metainfo's and the packages' checks
  desktop-file-utils dpkg-dev help2man appstream lintian
  # the translations: msgfmt compiles them at build time, xgettext and msgmerge keep them
  # up to date (scripts/update-po.sh) and the catalogue check reads the code with xgettext
  gettext
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
