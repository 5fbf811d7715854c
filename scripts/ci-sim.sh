#!/usr/bin/env bash
# CI: a short seeded alley-sim run of the real runner scene, headless, with a few scripted
# swipes, and a check of its summary for sense: all frames ran, the run moved, the score grew
# with the distance (one point per unit at least, five at most with the top multiplier),
# the trace holds a line per frame and shows the swipes, frames that create no object
# allocate nothing, the same seed gives the same run (the whole summary, allocation counts
# included, apart from the wall-clock timings: fields whose names end in "Ms"), the
# autopilot plays a minute without a hit, a recorded run replays to the same score,
# distance and pickups (and a damaged replay is refused), and wrong arguments are refused
# with status 2.
# The JSON is read with python3's json module.
# Builds alley-sim into build/ first (configuring it when needed; ALLEY_BUILD_DIR names
# another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ALLEY_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target alley-sim -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/input.txt" <<'SWIPES'
# seconds gesture
4.0 left
5.5 right
7.0 up
8.5 down
10.0 right
SWIPES

sim() { "$build/alley-sim" --seed 7 --seconds 20 --tutorial-done --invincible --input "$work/input.txt" "$@"; }
sim --trace "$work/trace.jsonl" > "$work/first.json"
sim > "$work/second.json"
echo "ci-sim: $(cat "$work/first.json")"

python3 - "$work/first.json" "$work/second.json" "$work/trace.jsonl" <<'CHECK'
import json
import sys

def fail(why):
    print("ci-sim: FAILED: " + why, file=sys.stderr)
    sys.exit(1)

def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except ValueError as e:
        fail("%s is not one JSON object: %s" % (path, e))

first, second = load(sys.argv[1]), load(sys.argv[2])
for key in ("frames", "distance", "score", "quietFramesWithAllocations"):
    if key not in first:
        fail("the summary has no field %r" % key)

frames, distance, score = first["frames"], first["distance"], first["score"]
if frames != 600:
    fail("expected 600 frames, got %r" % frames)
if not distance > 60:
    fail("the run did not move (distance %r)" % distance)
if not (distance - 1 <= score <= 5 * distance + 5):
    fail("the score %r does not follow the distance %r" % (score, distance))
if first["quietFramesWithAllocations"] != 0:
    fail("%r frames that created no object allocated on the heap" % first["quietFramesWithAllocations"])

# The same seed and input give the same run: every field but the wall-clock timings.
def deterministic(summary):
    return {k: v for k, v in summary.items() if not k.endswith("Ms")}
a, b = deterministic(first), deterministic(second)
if a != b:
    differing = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
    fail("the same seed gave two runs; they differ in %s: %s against %s"
         % (", ".join(differing), {k: a.get(k) for k in differing}, {k: b.get(k) for k in differing}))

trace = []
with open(sys.argv[3]) as f:
    for n, line in enumerate(f, 1):
        try:
            trace.append(json.loads(line))
        except ValueError as e:
            fail("trace line %d is not JSON: %s" % (n, e))
if len(trace) != frames:
    fail("the trace holds %d lines for %d frames" % (len(trace), frames))
if not any(t.get("state") == "Game" for t in trace):
    fail("the trace never shows the run state")
if not any(t.get("lane") == 0 for t in trace):
    fail("the scripted left swipe never changed lane")
if not any(t.get("jumping") is True for t in trace):
    fail("the scripted up swipe never jumped")
CHECK

# The autopilot plays a minute of a normal run through the touch screen without a hit.
"$build/alley-sim" --seed 3 --seconds 60 --tutorial-done --bot > "$work/bot.json"
echo "ci-sim: bot: $(cat "$work/bot.json")"
python3 - "$work/bot.json" <<'CHECK'
import json
import sys

def fail(why):
    print("ci-sim: FAILED: " + why, file=sys.stderr)
    sys.exit(1)

try:
    with open(sys.argv[1]) as f:
        bot = json.load(f)
except ValueError as e:
    fail("the autopilot's summary is not one JSON object: %s" % e)
if bot.get("livesLost") != 0:
    fail("the autopilot lost lives in a minute of play (%r)" % bot.get("livesLost"))
if not bot.get("distance", 0) > 500:
    fail("the autopilot's run stayed short (%r)" % bot.get("distance"))
CHECK

# The autopilot's run, recorded and replayed: the same score, distance and pickups.
"$build/alley-sim" --seed 5 --seconds 45 --tutorial-done --bot --record "$work/bot.run" > "$work/recorded.json"
set +e
"$build/alley-sim" --replay "$work/bot.run" > "$work/replayed.json"
replayStatus=$?
set -e
echo "ci-sim: replay: $(cat "$work/replayed.json")"
python3 - "$work/recorded.json" "$work/replayed.json" "$replayStatus" <<'CHECK'
import json
import sys

def fail(why):
    print("ci-sim: FAILED: " + why, file=sys.stderr)
    sys.exit(1)

def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except ValueError as e:
        fail("%s is not one JSON object: %s" % (path, e))

recorded, replayed = load(sys.argv[1]), load(sys.argv[2])
replay = replayed.get("replay") or {}
if sys.argv[3] != "0" or replay.get("matched") is not True:
    fail("the replay did not play the same run (status %s): %s" % (sys.argv[3], replay.get("difference")))
for key in ("score", "distance", "coins", "premium", "livesLost", "pickups", "powerupsUsed", "hits"):
    if recorded.get(key) != replayed.get(key):
        fail("the replay's %s %r is not the recorded %r" % (key, replayed.get(key), recorded.get(key)))
CHECK
# A damaged replay is refused (status 2) before anything runs.
cp "$work/bot.run" "$work/damaged.run"
printf 'x' | dd of="$work/damaged.run" bs=1 seek=200 conv=notrunc 2> /dev/null
set +e
"$build/alley-sim" --replay "$work/damaged.run" > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || { echo "ci-sim: FAILED: a damaged replay gave status $status, not 2" >&2; exit 1; }

set +e
"$build/alley-sim" --seconds nonsense > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || { echo "ci-sim: FAILED: a wrong argument gave status $status, not 2" >&2; exit 1; }
echo "ci-sim: ok"
