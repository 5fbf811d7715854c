#!/usr/bin/env bash
# Installs what the web build and its browser tests need, from the package registries only:
#   - Debian's emscripten (3.1.6) with its node modules, gzip for the transfer-size figure, and
#     gettext (msgfmt compiles the translations into the page's data)
#   - Debian's chromium, the browser the tests drive (no browser is ever downloaded)
#   - a deb-src entry for the archive the binary packages come from, so that SDL2, Bullet and
#     Box2D can be built for the web from Debian's source packages of the desktop's versions
#     (`apt-get source`, in scripts/web-libs.sh), and dpkg-dev, which unpacks them
#   - puppeteer-core from the npm registry, at the version tests/web/package-lock.json pins
# Idempotent: what is present is left alone. Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium dpkg-dev xz-utils gzip python3 gettext)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The source entry mirrors the binary entry of the same archive and suites (deb822 or the
# one-line format), so `apt-get source` finds exactly the versions installed.
src_list=/etc/apt/sources.list.d/alley-runner-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Each stanza of the binary list, made a source stanza.
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/alley-runner-src.list >/dev/null
    src_list=/etc/apt/sources.list.d/alley-runner-src.list
  else
    echo "install-web-deps: no Debian source list found to mirror" >&2
    exit 1
  fi
  echo "install-web-deps: added the source entry $src_list"
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "install-web-deps: all packages present"
fi

# puppeteer-core, as tests/web/package-lock.json pins it, into build-web/node (outside the
# source tree; `npm ci` installs exactly the locked tree). puppeteer-core downloads no
# browser: the tests point it at Debian's chromium.
node_dir=build-web/node
want=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["packages"]["node_modules/puppeteer-core"]["version"])' tests/web/package-lock.json)
have=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' "$node_dir/node_modules/puppeteer-core/package.json" 2>/dev/null || true)
if [ "$want" != "$have" ]; then
  mkdir -p "$node_dir"
  cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
  echo "install-web-deps: puppeteer-core $want in $node_dir"
fi
