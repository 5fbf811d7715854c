#include "HelpText.h"

#include "automation/ScriptRunner.h"

namespace sim {

const char kHelpText[] =
    "Usage: alley-sim [OPTION]...\n"
    "\n"
    "Runs one of the game's scenes (the runner, \"main\", by default) headless, frame by frame,\n"
    "and prints a JSON summary of the run. The runner opens on its loadout when a script\n"
    "drives it (the script presses \"Run!\"); without one its run starts at once, as for\n"
    "--input gestures and --bot runs. An option's value is the next word or follows an \"=\"\n"
    "(--seed 3 or --seed=3).\n"
    "\n"
    "Options:\n"
    "  --scene NAME      the scene to start in, any of the build list (default main)\n"
    "  --seed N          the run's track seed (default: taken from the clock); also seeds the\n"
    "                    random generator before anything else (a save's new missions, the\n"
    "                    first scene), which the clock seeds without it, as in the game\n"
    "  --seconds S       run S seconds of frames at the frame rate (default 60)\n"
    "  --frames F        run F frames instead\n"
    "                    (with --script the script decides the length and these only bound it:\n"
    "                    a script still running when they are spent fails)\n"
    "  --fps R           frames per second (default 30)\n"
    "  --size WxH        the screen in pixels (default 1080x1920; with --window the window in\n"
    "                    points, default 540x960)\n"
    "  --data-dir DIR    the persistent data folder (default: a fresh one, removed after),\n"
    "                    locked for the run: one the game or another run holds ends this\n"
    "                    one with status 1\n"
    "  --tutorial-done   mark the tutorial done in the save before starting\n"
    "  --coins N         give the save N fishbones before starting (0 to 1e9)\n"
    "  --premium N       give the save N premium before starting (0 to 1e9)\n"
    "  --theme NAME      own the theme NAME and select it in the save before starting (a\n"
    "                    name that is not one of the game's themes lists them, status 2)\n"
    "  --invincible      the track manager's debug switch: obstacles are run through\n"
    "  --input FILE      gestures to make: lines \"SECONDS GESTURE\", GESTURE one of left,\n"
    "                    right, up, down (swipes on the touch screen); # starts a comment\n"
    "  --script FILE     run a UI script (below) instead\n"
    "  --window          run in a real window (SDL and OpenGL ES; needs a display, e.g.\n"
    "                    xvfb-run) at the same fixed frame time\n"
    "  --trace FILE      write one JSON object per frame to FILE (with the frame's game work\n"
    "                    in ms, its heap allocations, the live object count and whether\n"
    "                    it created an object or made an asset request: creating; in the\n"
    "                    runner scene also the run's state, track, character and counters)\n"
    "  --audio-out FILE  write what the mixer put out during the run to FILE, a WAV file\n"
    "                    (16-bit stereo at the mixer's rate), and its length, peak and\n"
    "                    loudness to standard error\n"
    "  --log             echo the game's log lines to standard error\n"
    "  --bot             the autopilot plays the run through the touch screen\n"
    "  --track-log FILE  write one JSON object per line per segment of the run (as the\n"
    "                    character comes near it, the rest at the end): its template, length,\n"
    "                    whether it is mirrored, its obstacles and pickups by kind, lane (0\n"
    "                    left to 2 right as the player sees them) and distance along it\n"
    "  --record FILE     keep the run as a replay in FILE (as the game keeps replays/last.run):\n"
    "                    the last run begun, to its end or as far as it went when the frames\n"
    "                    ran out; 1 when no run was begun\n"
    "  --replay FILE     play the replay in FILE (in the scene \"Replay\"; headless on the\n"
    "                    screen it was recorded on unless --size says otherwise) and print the\n"
    "                    summary with a \"replay\" field: the file's version (1: made by an\n"
    "                    earlier game, whose run may have begun with a slide the run before it\n"
    "                    left, and so may not play the same), the frames played, whether the run\n"
    "                    came to what the replay says (score, distance, fishbones, premium,\n"
    "                    lives) and the first difference; 1 when it did not, 2 when the file\n"
    "                    cannot be used.\n"
    "                    Takes none of --scene, --seed, --tutorial-done, --invincible, --coins,\n"
    "                    --premium, --theme, --input, --script, --bot, --record; --frames or\n"
    "                    --seconds only bound it\n"
    "  --help            show this help\n"
    "  --version         print the program's name and version\n"
    "\n"
    "Summary fields:\n"
    "  scene (the active one at the end), frames, the frames' game work in ms: medianFrameMs,\n"
    "  p99FrameMs, p999FrameMs (99.9 % of the frames took no longer; these three to within\n"
    "  0.5 %) and worstFrameMs, and over the frames after the first 300: measuredFrames,\n"
    "  allocationsPerFrame,\n"
    "  framesWithAllocations, and among those frames the quiet ones (that neither make an\n"
    "  object nor request one through the asset loader): quietFrames,\n"
    "  quietFramesWithAllocations, quietAllocations. Started in the runner scene also: score,\n"
    "  distance, coins, premium, livesLost, and what the character met: pickups (kind ->\n"
    "  count: fishbone, premium, each power-up), powerupsUsed (name -> count), hits (obstacle\n"
    "  kind -> count) and death (the record of the hit that took the last life, or null).\n"
    "\n"
    "Exit status:\n"
    "  0                 done\n"
    "  1                 the run failed (a script line, the window, writing output, a replay\n"
    "                    that did not play the same run, a data folder in use)\n"
    "  2                 a wrong command line or input file (nothing ran)\n"
    "\n"
    "Script language:\n";

std::string FullHelp() {
  // The script language's text goes under its heading: its lines that start at the margin
  // move in by two spaces, so the manual page keeps them in that section.
  std::string help = kHelpText;
  const std::string language = automation::ScriptRunner::LanguageHelp();
  size_t from = 0;
  while (from < language.size()) {
    size_t end = language.find('\n', from);
    if (end == std::string::npos) end = language.size() - 1;
    if (language[from] != ' ' && language[from] != '\n') help += "  ";
    help.append(language, from, end + 1 - from);
    from = end + 1;
  }
  return help;
}

std::string_view UsageLines() {
  const std::string_view text(kHelpText);
  return text.substr(0, text.find("\n\n") + 1);
}

}  // namespace sim
