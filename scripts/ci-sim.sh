#!/usr/bin/env bash
# CI: a short seeded alley-sim run of the real runner scene, headless, with a few scripted
# swipes, and a check of its summary for sense: all frames ran, the run moved, the score grew
# with the distance (one point per unit at least, five at most with the top multiplier),
# the same seed gives the same run, frames that create no object allocate nothing, the
# autopilot plays a minute without a hit, a recorded run replays to the same score,
# distance and pickups (and a damaged replay is refused), and wrong arguments are refused
# with status 2.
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
first=$(sim --trace "$work/trace.jsonl")
second=$(sim)
echo "ci-sim: $first"

field() { printf '%s' "$1" | sed -n "s/.*\"$2\":\([-0-9.]*\).*/\1/p"; }
fail() { echo "ci-sim: FAILED: $*" >&2; exit 1; }

frames=$(field "$first" frames)
distance=$(field "$first" distance)
score=$(field "$first" score)
[ "$frames" = 600 ] || fail "expected 600 frames, got '$frames'"
awk -v d="$distance" 'BEGIN { exit !(d > 60) }' || fail "the run did not move (distance $distance)"
awk -v d="$distance" -v s="$score" 'BEGIN { exit !(s >= d - 1 && s <= 5 * d + 5) }' \
  || fail "the score $score does not follow the distance $distance"
[ "$(wc -l < "$work/trace.jsonl")" -eq 600 ] || fail "the trace does not hold one line per frame"
grep -q '"state":"Game"' "$work/trace.jsonl" || fail "the trace never shows the run state"
grep -q '"lane":0' "$work/trace.jsonl" || fail "the scripted left swipe never changed lane"
grep -q '"jumping":true' "$work/trace.jsonl" || fail "the scripted up swipe never jumped"
quiet=$(field "$first" quietFramesWithAllocations)
[ "$quiet" = 0 ] || fail "$quiet frames that created no object allocated on the heap"
strip() { printf '%s' "$1" | sed 's/,"medianFrameMs".*//'; }
[ "$(strip "$first")" = "$(strip "$second")" ] || fail "the same seed gave two runs: $(strip "$second")"

# The autopilot plays a minute of a normal run through the touch screen without a hit.
bot=$("$build/alley-sim" --seed 3 --seconds 60 --tutorial-done --bot)
echo "ci-sim: bot: $bot"
[ "$(field "$bot" livesLost)" = 0 ] || fail "the autopilot lost lives in a minute of play"
awk -v d="$(field "$bot" distance)" 'BEGIN { exit !(d > 500) }' || fail "the autopilot's run stayed short"

# The autopilot's run, recorded and replayed: the same score, distance and pickups.
recorded=$("$build/alley-sim" --seed 5 --seconds 45 --tutorial-done --bot --record "$work/bot.run")
replayed=$("$build/alley-sim" --replay "$work/bot.run") || fail "the replay did not play the same run: $replayed"
echo "ci-sim: replay: $replayed"
replayed=$(printf '%s' "$replayed" | sed 's/,"replay":.*//')  # the run's own fields
for f in score distance coins premium livesLost; do
  [ "$(field "$recorded" "$f")" = "$(field "$replayed" "$f")" ] ||
    fail "the replay's $f $(field "$replayed" "$f") is not the recorded $(field "$recorded" "$f")"
done
pickups() { printf '%s' "$1" | sed -n 's/.*\("pickups":{[^}]*}\).*/\1/p'; }
[ "$(pickups "$recorded")" = "$(pickups "$replayed")" ] || fail "the replay picked up other things"
# A damaged replay is refused (status 2) before anything runs.
cp "$work/bot.run" "$work/damaged.run"
printf 'x' | dd of="$work/damaged.run" bs=1 seek=200 conv=notrunc 2> /dev/null
set +e
"$build/alley-sim" --replay "$work/damaged.run" > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "a damaged replay gave status $status, not 2"

set +e
"$build/alley-sim" --seconds nonsense > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "a wrong argument gave status $status, not 2"
echo "ci-sim: ok"
