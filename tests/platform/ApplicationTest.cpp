// Application services: opening web addresses safely, the log, the allocation counter.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/diagnostics/AllocationCounter.h"

using namespace engine;

TEST(Application, OpensOnlyHttpAndHttpsAddresses) {
  Engine e;
  std::vector<std::string> opened;
  Application::SetURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/alley", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://example.com/a b", false},          // a space could split an argument
      {"https://example.com/\n--flag", false},     // control characters
      {"; rm -rf ~", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Debug::ClearLines();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (!c.opens) {
      EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "Refused to open"));
    }
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/alley", "HTTP://example.com"}));
  Debug::ClearLines();
}

TEST(Log, KeepsLinesWithLevelAndContextUntilCleared) {
  Debug::ClearLines();
  Debug::SetEchoToStderr(false);
  Debug::Log("plain");
  Debug::LogWarning("Unable to load segment Foo.");
  Debug::LogError("Can't find the state named Bar");
  Debug::SetEchoToStderr(true);
  // An assertion that ends the test here, because the next check indexes the second line.
  ASSERT_EQ(Debug::Lines().size(), 3u);
  EXPECT_EQ(Debug::Lines()[1].level, LogLevel::Warning);
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Bar"));
  // Level and text must match on the same line: a warning exists and "Bar" was logged, but only as
  // an error.
  EXPECT_FALSE(Debug::Logged(LogLevel::Warning, "Bar"));
  EXPECT_EQ(Debug::Count(LogLevel::Info), 1);
  Debug::ClearLines();
  EXPECT_TRUE(Debug::Lines().empty());
}

// The log keeps the most recent lines only: past the bound each new line takes the place of
// the oldest, which is counted as dropped, and the kept ones read oldest first as before.
TEST(Log, KeepsTheMostRecentLinesAndCountsTheDropped) {
  Debug::ClearLines();
  Debug::SetEchoToStderr(false);
  const int total = static_cast<int>(Debug::kKeptLines) * 2 + 37;  // round the ring twice and more
  for (int i = 0; i < total; ++i) Debug::LogWarning("line " + std::to_string(i));
  Debug::SetEchoToStderr(true);
  const int first = total - static_cast<int>(Debug::kKeptLines);
  ASSERT_EQ(Debug::Lines().size(), Debug::kKeptLines);
  EXPECT_EQ(Debug::DroppedLines(), static_cast<uint64_t>(first));
  EXPECT_EQ(Debug::Lines().added(), static_cast<uint64_t>(total));
  int expected = first, inOrder = 0;
  // Matches are summed and checked once after the loop, so a broken order gives one failure
  // instead of one for each line.
  for (const LogLine& line : Debug::Lines()) inOrder += line.message == "line " + std::to_string(expected++);
  EXPECT_EQ(inOrder, static_cast<int>(Debug::kKeptLines));
  EXPECT_EQ(Debug::Lines().front().message, "line " + std::to_string(first));
  EXPECT_EQ(Debug::Lines().back().message, "line " + std::to_string(total - 1));
  EXPECT_EQ(Debug::Lines()[1].message, "line " + std::to_string(first + 1));
  // Logged finds text inside a message, yet this number cannot match as the start of a longer one:
  // ten times K + 36 is beyond the last line written.
  EXPECT_FALSE(Debug::Logged(LogLevel::Warning, "line " + std::to_string(first - 1)));
  EXPECT_EQ(Debug::Count(LogLevel::Warning), static_cast<int>(Debug::kKeptLines));
  Debug::ClearLines();
  EXPECT_TRUE(Debug::Lines().empty());
  EXPECT_EQ(Debug::DroppedLines(), 0u);
  Debug::SetEchoToStderr(false);
  // Logging after clearing a ring that has wrapped shows that its start was reset too: the new
  // line must be both the only one and the front.
  Debug::Log("after");
  Debug::SetEchoToStderr(true);
  ASSERT_EQ(Debug::Lines().size(), 1u);
  EXPECT_EQ(Debug::Lines().front().message, "after");
  Debug::ClearLines();
}

TEST(AllocationCounter, SeesMallocAndNew) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer owns malloc: the counter is off in this build";
#endif
  // Volatile pointers keep the compiler from eliding the pairs.
  void* volatile p = nullptr;
  int* volatile q = nullptr;
  uint64_t before = AllocationCounter::count();
  p = std::malloc(64);
  q = new int[16];
  // Read before the frees, so the difference covers just the two allocations.
  uint64_t after = AllocationCounter::count();
  std::free(p);
  delete[] q;
  // A lower bound, since other allocations in the process may be counted as well.
  EXPECT_GE(after - before, 2u);
}
