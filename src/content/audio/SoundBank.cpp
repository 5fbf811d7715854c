#include "content/audio/SoundBank.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Renders `r` if no one has started it; true when this call rendered it.
bool TryRender(SoundRecipe& r) {
  int expected = SoundRecipe::kPending;
  // False means someone else claimed the recipe, not that its result is ready; Await has to look
  // at the state for that.
  if (!r.state.compare_exchange_strong(expected, SoundRecipe::kRendering, std::memory_order_acq_rel))
    return false;
  const auto t0 = std::chrono::steady_clock::now();
  r.result = r.render();
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.state.store(SoundRecipe::kDone, std::memory_order_release);
  r.state.notify_all();
  return true;
}

void Await(SoundRecipe& r) {
  if (TryRender(r)) return;
  for (int s = r.state.load(std::memory_order_acquire); s != SoundRecipe::kDone;
       s = r.state.load(std::memory_order_acquire))
    r.state.wait(s, std::memory_order_acquire);
}

// The workers of PrepareInBackground. They take recipes in list order; the process waits
// for the ones still rendering when it ends (a fraction of a second at most).
class Workers {
 public:
  Workers(std::span<SoundRecipe* const> recipes, int threads) : m_Recipes(recipes.begin(), recipes.end()) {
    for (int i = 0; i < threads; ++i) m_Threads.emplace_back([this] { Run(); });
  }
  ~Workers() {
    m_Stop.store(true);
    for (std::thread& t : m_Threads) t.join();
  }

 private:
  void Run() {
    for (;;) {
      if (m_Stop.load()) return;
      // Each index goes to one worker. A recipe that a caller claimed earlier fails the exchange
      // in TryRender and is passed over.
      const size_t i = m_Next.fetch_add(1);
      if (i >= m_Recipes.size()) return;
      TryRender(*m_Recipes[i]);
    }
  }
  std::vector<SoundRecipe*> m_Recipes;
  std::atomic<size_t> m_Next{0};
  std::atomic<bool> m_Stop{false};
  std::vector<std::thread> m_Threads;
};

double g_CallerSeconds = 0;  // frame thread only

std::unique_ptr<Workers>& Pool() {
  static std::unique_ptr<Workers> pool;
  return pool;
}

// Prepared without workers: the recipes RenderOneOnFrameThread goes through, and how far.
struct FrameThreadQueue {
  std::vector<SoundRecipe*> recipes;
  size_t next = 0;
  bool prepared = false;
};
FrameThreadQueue& Queue() {
  static FrameThreadQueue queue;
  return queue;
}

}  // namespace

engine::AudioClipPtr SoundBank::Clip(SoundRecipe& recipe) {
  if (recipe.clip) return *recipe.clip;
  const auto t0 = std::chrono::steady_clock::now();
  Await(recipe);
  Rendered& r = recipe.result;
  // The samples are moved out here, so `result` can't serve a second time; later calls must return
  // at the clip test above.
  recipe.clip = new engine::AudioClipPtr(
      engine::AudioClip::FromSamples(recipe.name, std::move(r.samples), r.channels, r.rate));
  r.samples = {};
  g_CallerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return *recipe.clip;
}

engine::AudioClipPtr SoundBank::ClipIfReady(SoundRecipe& recipe) {
  if (recipe.clip) return *recipe.clip;
  if (recipe.state.load(std::memory_order_acquire) != SoundRecipe::kDone) return nullptr;
  // With kDone seen, Await returns at once and what remains is making the clip.
  return Clip(recipe);
}

double SoundBank::callerSeconds() { return g_CallerSeconds; }

bool SoundBank::preparing() { return Pool() != nullptr || Queue().prepared; }

void SoundBank::PrepareInBackground(std::span<SoundRecipe* const> recipes, int threads) {
  std::unique_ptr<Workers>& pool = Pool();
  if (preparing()) return;
  if (threads <= 0) {
    Queue().recipes.assign(recipes.begin(), recipes.end());
    Queue().prepared = true;
    return;
  }
  pool = std::make_unique<Workers>(recipes, threads);
}

bool SoundBank::RenderOneOnFrameThread() {
  FrameThreadQueue& q = Queue();
  // Recipes a Clip call rendered already are passed over: one render a call at most.
  const auto skipRendered = [&q] {
    while (q.next < q.recipes.size() && q.recipes[q.next]->state.load(std::memory_order_acquire) != SoundRecipe::kPending)
      ++q.next;
  };
  skipRendered();
  if (q.next < q.recipes.size()) TryRender(*q.recipes[q.next++]);
  skipRendered();
  return q.next < q.recipes.size();
}

void SoundBank::WaitFor(std::span<SoundRecipe* const> recipes) {
  for (SoundRecipe* r : recipes) Await(*r);
}

bool SoundBank::Ready(std::span<SoundRecipe* const> recipes) {
  for (const SoundRecipe* r : recipes)
    if (r->state.load(std::memory_order_acquire) != SoundRecipe::kDone) return false;
  return true;
}

double SoundBank::RenderSeconds(const SoundRecipe& recipe) {
  return recipe.state.load(std::memory_order_acquire) == SoundRecipe::kDone ? recipe.seconds : 0.0;
}
