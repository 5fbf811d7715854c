#pragma once
// The start many tests share: an engine whose persistent data folder is a scratch folder of
// the test's own, and a quiet log (its lines kept for the test to read, none echoed; echoing
// again once the test is over). A fixture that adds to SetUp calls EngineTest::SetUp first.

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "support/ScratchFolder.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(data.path().empty());
    engine::Application::SetPersistentDataPath(data.path());
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
  }
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }

  ScratchFolder data;
  engine::Engine e;
};

}  // namespace testing_support
