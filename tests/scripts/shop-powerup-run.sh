#!/bin/bash
# alley-sim: buys a power-up in the shop, starts a run with it and uses it there; the run's
# summary must count one use of the magnet. Arguments: the alley-sim program.
set -euo pipefail
sim="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$(mktemp -d "${TMPDIR:-/tmp}/alley-e2e-XXXXXX")"
trap 'rm -rf "$data"' EXIT
summary="$("$sim" --seed 3 --tutorial-done --coins 800 --data-dir "$data" --script "$here/e2e/shop-powerup-run.script" | tail -n 1)"
python3 -c '
import json, sys
used = json.loads(sys.argv[1])["powerupsUsed"].get("Magnet", 0)
sys.exit(0 if used == 1 else "the magnet was used %d times in the run, not once" % used)
' "$summary"
