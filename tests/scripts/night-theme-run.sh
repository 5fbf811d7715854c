#!/bin/bash
# alley-sim: buys the night street in the shop, chooses it in the loadout and runs on it;
# every segment of the run must be one of the night street's. Arguments: the alley-sim
# program.
set -euo pipefail
sim="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$(mktemp -d "${TMPDIR:-/tmp}/alley-e2e-XXXXXX")"
trap 'rm -rf "$data"' EXIT
"$sim" --seed 4 --tutorial-done --coins 2600 --data-dir "$data" --track-log "$data/track.jsonl" \
  --script "$here/e2e/night-theme-run.script" >/dev/null
python3 -c '
import json, sys
names = [json.loads(line)["segment"] for line in open(sys.argv[1]) if line.strip()]
other = [n for n in names if not n.startswith(("Night", "Neon"))]
if not names: sys.exit("the run made no segments")
if other: sys.exit("segments not of the night street: %s" % ", ".join(sorted(set(other))))
' "$data/track.jsonl"
