#!/usr/bin/env bash
# Installs what is missing, builds once and runs every test through CTest, in parallel.
# Window tests run inside a virtual X server (xvfb-run) with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs"
else
  exec ctest --test-dir build --output-on-failure -j "$jobs"
fi
