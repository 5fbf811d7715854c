#!/bin/bash
# alley-sim, twice on one data folder: the music volume changed in the settings is still
# there after a restart. Arguments: the alley-sim program.
set -euo pipefail
sim="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$(mktemp -d "${TMPDIR:-/tmp}/alley-e2e-XXXXXX")"
trap 'rm -rf "$data"' EXIT
"$sim" --seed 5 --tutorial-done --data-dir "$data" --script "$here/e2e/volume-set.script" >/dev/null
"$sim" --seed 5 --data-dir "$data" --script "$here/e2e/volume-check.script" >/dev/null
