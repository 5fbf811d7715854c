#pragma once
// A piece of engine-owned state: changed in one engine, looked for in the next. Run lays
// each case in an engine of its own, checks that the change shows there, then that a new
// engine starts without it.

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "platform/core/Engine.h"

namespace testing_support {

struct FreshEngineCase {
  const char* what;
  std::function<void()> change;  // in the first engine
  std::function<bool()> fresh;   // false right after the change, true in the next engine

  static void Run(std::span<const FreshEngineCase> cases) {
    for (const FreshEngineCase& c : cases) {
      SCOPED_TRACE(c.what);
      {
        engine::Engine e;
        c.change();
        EXPECT_FALSE(c.fresh()) << "the change shows in its own engine";
      }
      engine::Engine next;
      EXPECT_TRUE(c.fresh());
    }
  }
};

}  // namespace testing_support
