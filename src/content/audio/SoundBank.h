#pragma once
// The game's synthesized sounds, each rendered once per process: on worker threads started
// at the game's start (PrepareInBackground), or, for a sound asked for before a worker got
// to it, on the asking thread at that moment. A sound being rendered by a worker is waited
// for. Where the platform has no threads (a web page) the prepared sounds render on the
// frame thread instead, one each time RenderOneOnFrameThread is called (once a frame). The clip itself is made on the frame thread at the first Clip call (engine objects
// belong to that thread); the samples are moved into it, not copied.
//
// A recipe is a static object of the content that names a sound and the function that
// renders it; its render state lives in it. Renders are pure functions of nothing, so
// which thread renders a sound never changes its samples.

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

struct SoundRecipe;

class SoundBank {
 public:
  struct Rendered {
    std::vector<float> samples;  // interleaved
    int channels = 1;
    int rate = 32000;
  };

  // The clip of `recipe`, rendering it first when no one has. Frame thread only.
  static engine::AudioClipPtr Clip(SoundRecipe& recipe);
  // The clip when it is rendered already, else null (never waits). Frame thread only.
  static engine::AudioClipPtr ClipIfReady(SoundRecipe& recipe);
  // True once PrepareInBackground has been called.
  static bool preparing();
  // Starts rendering every recipe of `recipes` (in order) on `threads` worker threads, unless
  // they were started already; with 0 threads they wait for RenderOneOnFrameThread. Returns
  // at once.
  static void PrepareInBackground(std::span<SoundRecipe* const> recipes, int threads);
  // Without worker threads: renders the next prepared recipe no one has rendered yet. True
  // while prepared recipes are still waiting after this call. Frame thread only.
  static bool RenderOneOnFrameThread();
  // Waits until every recipe of `recipes` is rendered (rendering what no worker took).
  static void WaitFor(std::span<SoundRecipe* const> recipes);
  // True when every recipe of `recipes` is rendered (never waits).
  static bool Ready(std::span<SoundRecipe* const> recipes);
  // Seconds the callers of Clip have spent in it (rendering, waiting for a worker, making
  // the clip): what the sounds cost the frame thread.
  static double callerSeconds();
  // Seconds spent rendering `recipe` (0 before it was rendered), for the start-up figures.
  static double RenderSeconds(const SoundRecipe& recipe);
};

struct SoundRecipe {
  SoundRecipe(const char* name_, SoundBank::Rendered (*render_)()) : name(name_), render(render_) {}
  SoundRecipe(const SoundRecipe&) = delete;
  SoundRecipe& operator=(const SoundRecipe&) = delete;

  const char* name;
  SoundBank::Rendered (*render)();
  // ---- render state (SoundBank's) ----
  enum : int { kPending = 0, kRendering = 1, kDone = 2 };
  std::atomic<int> state{kPending};
  SoundBank::Rendered result;  // written once, by whoever rendered it, before kDone
  double seconds = 0;          // how long the render took
  // Made from `result` on the frame thread. Kept for the whole process and never freed: a
  // clip is an engine object, and the engine's object table may be gone by the time the
  // recipes' own statics are torn down at exit.
  engine::AudioClipPtr* clip = nullptr;
};
