#!/usr/bin/env bash
# The browser tests of the web build: builds the page (scripts/web.sh), then drives it in
# Debian's headless chromium with puppeteer-core (tests/web/*.test.cjs, node's test runner).
#
#   bash scripts/web-test.sh [--no-build] [node --test options, e.g. --test-name-pattern=reload]
#
# Each test file runs in its own process with its own browser and scratch profiles;
# ALLEY_WEB_JOBS of them at a time (2 by default). ALLEY_CHROMIUM names another chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi
if [ $build -eq 1 ]; then
  bash scripts/web.sh
else
  bash scripts/install-web-deps.sh >/dev/null
fi

export NODE_PATH="$(pwd)/build-web/node/node_modules${NODE_PATH:+:$NODE_PATH}"
exec node --test --test-concurrency="${ALLEY_WEB_JOBS:-2}" "$@" tests/web/
