// Replays: recording a frame (what the recorder adds to every frame of a run: one frame with
// a swipe's worth of events, of uneven length as a window gives them), reading a whole
// replay back (every frame checked) and writing one crash-safely. The replay of a half hour
// of window play (54000 frames at 30 a second, a finger moving in one frame of three) is
// the workload; its size in bytes is reported. Allocations per recorded frame are counted
// on this thread (AllocationCounter) once the frames' room is kept: 0 expected.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/diagnostics/AllocationCounter.h"
#include "replay/Replay.h"

using engine::InputEvent;

namespace {

constexpr int kHalfHour = 30 * 60 * 30;
const float kTimes[] = {1 / 30.0f, 0.031f, 0.036f, 1 / 30.0f, 0.029f};

// Frame i's events: a finger down, moving and up over three frames, now and then.
void EventsOf(int i, std::vector<InputEvent>& out) {
  out.clear();
  switch (i % 3) {
    case 0: out.push_back(InputEvent::TouchDown(0, {540, 480})); break;
    case 1: out.push_back(InputEvent::TouchMove(0, {540 + static_cast<float>(i % 200), 480})); break;
    default: out.push_back(InputEvent::TouchUp(0, {700, 480})); break;
  }
}

Replay HalfHour() {
  Replay r;
  r.Reserve(1u << 20);
  std::vector<InputEvent> events;
  for (int i = 0; i < kHalfHour; ++i) {
    EventsOf(i, events);
    r.AppendFrame(kTimes[i % 5], 1080, 1920, events);
  }
  return r;
}

void BM_RecordAFrame(benchmark::State& state) {
  Replay r;
  r.Reserve(Replay::k_MaxBytes);
  std::vector<InputEvent> events;
  events.reserve(8);
  int i = 0;
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    EventsOf(i, events);
    const uint64_t before = engine::AllocationCounter::threadCount();
    if (!r.AppendFrame(kTimes[i % 5], 1080, 1920, events)) {
      state.PauseTiming();
      r = Replay();
      r.Reserve(Replay::k_MaxBytes);
      state.ResumeTiming();
      continue;
    }
    allocations += engine::AllocationCounter::threadCount() - before;
    ++frames;
    ++i;
  }
  state.counters["allocationsPerFrame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_RecordAFrame);

void BM_ReadAHalfHour(benchmark::State& state) {
  const std::vector<uint8_t> bytes = HalfHour().Encode();
  for (auto _ : state) {
    Replay r;
    std::string why;
    if (!Replay::Decode(bytes, r, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(r.frameCount());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadAHalfHour)->Unit(benchmark::kMillisecond);

void BM_WriteAHalfHour(benchmark::State& state) {
  const Replay r = HalfHour();
  std::string folder = (std::filesystem::temp_directory_path() / "alley-bench-replay-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  for (auto _ : state) {
    std::string why;
    if (!r.Write(folder + "/replays/last.run", why)) state.SkipWithError(why.c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WriteAHalfHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
