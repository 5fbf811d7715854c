#!/usr/bin/env bash
# CI: installs the build into a scratch prefix and checks it as a player's machine would see
# it: every app in PREFIX/bin, the icon, the font, and a desktop entry that
# desktop-file-validate accepts; the installed game run headless from another folder finds
# its files beside its bin folder, and in a virtual window draws with the installed font.
# Then the .deb (cpack, where dpkg-deb and dpkg-shlibdeps exist): its file list, its
# library dependencies, and the game unpacked from it run the same way.
# Builds into build/ first (configuring it when needed; ALLEY_BUILD_DIR names another build
# folder). Nothing is written outside a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ALLEY_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "ci-install: FAILED: $*" >&2; exit 1; }
# The game's save and screenshots go into the scratch home, not the real one.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

# The tree under a prefix (PREFIX/bin/...); $1 is the prefix, $2 says where it came from,
# $3 is what the desktop entry starts.
check_tree() {
  local prefix=$1 what=$2 exec=$3 f app out
  for f in share/applications/alley-runner.desktop share/icons/hicolor/256x256/apps/alley-runner.png \
           share/icons/hicolor/48x48/apps/alley-runner.png share/alley-runner/fonts/DejaVuSans.ttf; do
    [ -f "$prefix/$f" ] || fail "$what: no $f"
  done
  for app in apps/*/; do
    app=$(basename "$app")
    [ -x "$prefix/bin/$app" ] || fail "$what: no bin/$app"
  done
  desktop-file-validate "$prefix/share/applications/alley-runner.desktop" || fail "$what: the desktop entry is not valid"
  grep -qxF "Exec=$exec" "$prefix/share/applications/alley-runner.desktop" \
    || fail "$what: the desktop entry does not start $exec: $(grep '^Exec=' "$prefix/share/applications/alley-runner.desktop")"
  out=$(cd "$work" && "$prefix/bin/alley-runner" --headless --seconds 1) || fail "$what: the headless run failed"
  printf '%s\n' "$out" | grep -qxF "alley-runner: the game's files are in $prefix/share/alley-runner" \
    || fail "$what: the game did not find its files beside it: $out"
  out=$(cd "$work" && xvfb-run -a -s "-screen 0 640x480x24" "$prefix/bin/alley-runner" --seconds 1 2>&1) \
    || fail "$what: the windowed run failed: $out"
  printf '%s\n' "$out" | grep -qxF "alley-runner: the font: $prefix/share/alley-runner/fonts/DejaVuSans.ttf" \
    || fail "$what: the window did not draw with the installed font: $out"
  echo "ci-install: $what: ok"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix" "install" "$work/prefix/bin/alley-runner"

if ! command -v dpkg-deb > /dev/null || ! command -v dpkg-shlibdeps > /dev/null; then
  echo "ci-install: no dpkg-deb or dpkg-shlibdeps here: the .deb is not built"
  exit 0
fi
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/deb/alley-runner_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/alley-runner ./usr/bin/alley-save ./usr/bin/alley-sim ./usr/share/applications/alley-runner.desktop \
         ./usr/share/icons/hicolor/256x256/apps/alley-runner.png ./usr/share/alley-runner/fonts/DejaVuSans.ttf; do
  printf '%s\n' "$listing" | grep -q " $f\$" || fail "the .deb holds no $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libegl1 libgles2 libbullet; do
  printf '%s\n' "$depends" | grep -q "$p" || fail "the .deb does not depend on $p: $depends"
done
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" ".deb" "/usr/bin/alley-runner"
echo "ci-install: $(basename "$deb"): depends on $depends"
