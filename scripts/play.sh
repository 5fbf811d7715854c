#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (arguments go to the
# game: bash scripts/play.sh --scene SnakeScene). Without a display it says so and stops,
# unless the game is asked to run without one (--headless, --list-scenes, --help).
set -euo pipefail
cd "$(dirname "$0")/.."

needs_display=1
for a in "$@"; do
  case "$a" in
    --headless|--list-scenes|--help|-h) needs_display=0 ;;
  esac
done
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
play.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game's
window could not be seen. Run it without a window:
  bash scripts/play.sh --headless
or in a virtual display:
  xvfb-run -a bash scripts/play.sh
MSG
  exit 1
fi

bash scripts/install-deps.sh
bash scripts/build.sh
exec build/alley-runner "$@"
