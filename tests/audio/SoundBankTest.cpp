// The sound bank where there are no worker threads (a web page): the prepared sounds wait
// for the frame thread, which renders one a call in their order, passes over one a Clip
// call rendered first, and renders each exactly once.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "content/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace {

std::array<int, 3> g_Renders{};

template <int I>
SoundBank::Rendered Render() {
  ++g_Renders[I];
  SoundBank::Rendered r;
  r.samples.assign(64, 0.25f * static_cast<float>(I + 1));
  return r;
}

SoundRecipe g_First("first", &Render<0>);
SoundRecipe g_Second("second", &Render<1>);
SoundRecipe g_Third("third", &Render<2>);

}  // namespace

TEST(SoundBank, WithoutWorkersTheFrameThreadRendersOneACallEachOnce) {
  engine::Engine e;
  SoundRecipe* const recipes[] = {&g_First, &g_Second, &g_Third};
  SoundBank::PrepareInBackground(recipes, 0);
  ASSERT_TRUE(SoundBank::preparing());
  EXPECT_EQ(g_Renders, (std::array<int, 3>{0, 0, 0}));  // nothing renders by itself
  EXPECT_EQ(SoundBank::ClipIfReady(g_First), nullptr);

  // Each entry: what the call returns, then the render counts after it.
  EXPECT_TRUE(SoundBank::RenderOneOnFrameThread());
  EXPECT_EQ(g_Renders, (std::array<int, 3>{1, 0, 0}));
  // A sound asked for before its turn renders at once, and only then.
  ASSERT_NE(SoundBank::Clip(g_Third), nullptr);
  EXPECT_EQ(g_Renders, (std::array<int, 3>{1, 0, 1}));
  // The second renders; the third, done already, is not waited for.
  EXPECT_FALSE(SoundBank::RenderOneOnFrameThread());
  EXPECT_EQ(g_Renders, (std::array<int, 3>{1, 1, 1}));
  EXPECT_FALSE(SoundBank::RenderOneOnFrameThread());
  EXPECT_EQ(g_Renders, (std::array<int, 3>{1, 1, 1}));
  EXPECT_TRUE(SoundBank::Ready(recipes));
  engine::AudioClipPtr second = SoundBank::ClipIfReady(g_Second);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->samples(), 64);
}
