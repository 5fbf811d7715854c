#!/usr/bin/env bash
# CI: installs the build into a scratch prefix and checks it as a player's machine would see
# it: the game in PREFIX/games, the tools in PREFIX/bin, the game's files (the font's link)
# in PREFIX/share/games/alley-runner, the icon, a desktop entry that desktop-file-validate
# accepts, metainfo that appstreamcli accepts and a manual page for every program; the
# installed game run headless from another folder finds its files beside it, and in a
# virtual window draws with the font; the uninstall takes it all back. Then the two .deb packages (cpack, where dpkg-deb and
# dpkg-shlibdeps exist): lintian finds no error and no warning in them, their file lists,
# their dependencies, and the game unpacked from them runs the same way.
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
# The game's progress, settings and window state go into the scratch home, not the real one.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
       XDG_STATE_HOME="$work/home/.local/state"
mkdir -p "$HOME"

# The tree under a prefix (PREFIX/games/...); $1 is the prefix, $2 says where it came from,
# $3 is what the desktop entry starts, $4 the font the window draws with.
check_tree() {
  local prefix=$1 what=$2 exec=$3 font=$4 f app out entry=share/applications/com.example.alley_runner.desktop
  for f in games/alley-runner $entry share/icons/hicolor/256x256/apps/alley-runner.png \
           share/icons/hicolor/48x48/apps/alley-runner.png share/metainfo/com.example.alley_runner.metainfo.xml \
           share/man/man6/alley-runner.6.gz share/doc/alley-runner/copyright share/doc/alley-runner/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "$what: no $f"
  done
  [ -L "$prefix/share/games/alley-runner/fonts/DejaVuSans.ttf" ] || fail "$what: the font is not a link to fonts-dejavu-core's"
  for app in apps/*/; do
    app=$(basename "$app")
    [ "$app" = alley-runner ] && continue
    [ -x "$prefix/bin/$app" ] || fail "$what: no bin/$app"
    [ -f "$prefix/share/man/man1/$app.1.gz" ] || fail "$what: no manual page for $app"
    if "$prefix/bin/$app" --help | grep -q -- '--version'; then
      "$prefix/bin/$app" --version | grep -q "^$app [0-9]" || fail "$what: $app --version does not say its version"
    fi
  done
  desktop-file-validate "$prefix/$entry" || fail "$what: the desktop entry is not valid"
  grep -qxF "Exec=$exec" "$prefix/$entry" || fail "$what: the desktop entry does not start $exec: $(grep '^Exec=' "$prefix/$entry")"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.example.alley_runner.metainfo.xml" > "$work/appstream.log" \
    || { cat "$work/appstream.log" >&2; fail "$what: appstreamcli refuses the metainfo"; }
  out=$(cd "$work" && "$prefix/games/alley-runner" --headless --seconds 1) || fail "$what: the headless run failed"
  printf '%s\n' "$out" | grep -qxF "alley-runner: the game's files are in $prefix/share/games/alley-runner" \
    || fail "$what: the game did not find its files beside it: $out"
  out=$(cd "$work" && xvfb-run -a -s "-screen 0 640x480x24" "$prefix/games/alley-runner" --seconds 1 2>&1) \
    || fail "$what: the windowed run failed: $out"
  printf '%s\n' "$out" | grep -qxF "alley-runner: the font: $font" \
    || fail "$what: the window did not draw with the font $font: $out"
  echo "ci-install: $what: ok"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix" "install" "$work/prefix/games/alley-runner" "$work/prefix/share/games/alley-runner/fonts/DejaVuSans.ttf"
# The README's uninstall takes everything back, folders included.
cmake -DMANIFEST="$build/install_manifest.txt" -DPREFIX="$work/prefix" -P cmake/Uninstall.cmake > /dev/null
left=$(find "$work/prefix" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left $left"
echo "ci-install: uninstall: ok"

if ! command -v dpkg-deb > /dev/null || ! command -v dpkg-shlibdeps > /dev/null; then
  echo "ci-install: no dpkg-deb or dpkg-shlibdeps here: the .deb is not built"
  exit 0
fi
start=$(date +%s.%N)
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
packed=$(date +%s.%N)
game=$(ls "$work"/deb/alley-runner_*.deb)
tools=$(ls "$work"/deb/alley-runner-tools_*.deb)
# Errors (E:) and warnings (W:) fail; the notes (I:, P:) are shown.
lintian --display-info "$game" "$tools" > "$work/lintian.log" 2>&1 || true
checked=$(date +%s.%N)
cat "$work/lintian.log"
if grep -q '^[EW]: ' "$work/lintian.log"; then fail "lintian found errors or warnings in the packages"; fi
awk -v a="$start" -v b="$packed" -v c="$checked" 'BEGIN { printf "ci-install: packing took %.1f s, lintian %.1f s\n", b - a, c - b }'

listing=$(dpkg-deb -c "$game")
for f in ./usr/games/alley-runner ./usr/share/applications/com.example.alley_runner.desktop \
         ./usr/share/icons/hicolor/256x256/apps/alley-runner.png ./usr/share/games/alley-runner/fonts/DejaVuSans.ttf \
         ./usr/share/metainfo/com.example.alley_runner.metainfo.xml ./usr/share/man/man6/alley-runner.6.gz; do
  printf '%s\n' "$listing" | grep -q " $f\( -> .*\)\?\$" || fail "the game's .deb holds no $f"
done
listing=$(dpkg-deb -c "$tools")
for f in ./usr/bin/alley-save ./usr/bin/alley-sim ./usr/bin/alley-mesh ./usr/share/man/man1/alley-sim.1.gz; do
  printf '%s\n' "$listing" | grep -q " $f\$" || fail "the tools' .deb holds no $f"
done
depends=$(dpkg-deb -f "$game" Depends)
for p in libsdl2-2.0-0 libegl1 libgles2 libbullet fonts-dejavu-core; do
  printf '%s\n' "$depends" | grep -q "$p" || fail "the game's .deb does not depend on $p: $depends"
done
dpkg-deb -f "$tools" Depends | grep -q "alley-runner (= " || fail "the tools' .deb does not depend on the game's"
dpkg-deb -x "$game" "$work/root"
dpkg-deb -x "$tools" "$work/root"
# Unpacked outside /usr, the font's relative link finds no font beside it: the game takes the
# system's copy, as it does where fonts-dejavu-core is installed.
check_tree "$work/root/usr" ".deb" "/usr/games/alley-runner" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
echo "ci-install: $(basename "$game"): depends on $depends"
