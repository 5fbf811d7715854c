// The notice of a failed save, headless, frame by frame: it appears with the system's reason
// after a save fails (over any screen, across scene loads, even when it is made after the
// failure), goes after its time of real seconds (a paused game too), comes back at the next
// failure, and goes at once when a save succeeds. Writes only in a scratch data folder;
// the disk failures are injected.

#include <gtest/gtest.h>

#include <cerrno>

#include "menus/SaveFailureNotice.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "support/ScratchFolder.h"

namespace {

using engine::GameObject;

class SaveFailureNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.path());
    engine::SceneManager::SetBuildList({{"Plain", [] { GameObject::Create("Plain thing"); }}});
    engine::SceneManager::LoadScene("Plain");
    PlayerData::Create();
    backend.RunFrames(1);
  }
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }
  // The next save fails at its write as a disk answering `error` would (0: it works).
  bool SaveWith(int error) {
    SaveFile::SetStageHook([error](SaveFile::Stage s) {
      if (s != SaveFile::Stage::WriteTemp || error == 0) return true;
      errno = error;
      return false;
    });
    const bool saved = PlayerData::instance()->Save();
    SaveFile::SetStageHook({});
    return saved;
  }
  bool Drawn() {
    GameObject* c = GameObject::Find("SaveFailureCanvas");
    return c && c->activeInHierarchy();
  }

  testing_support::ScratchFolder folder{"alley-notice"};
  engine::Engine engine;
  engine::HeadlessBackend backend{engine};
};

TEST_F(SaveFailureNoticeTest, AFailedSaveShowsTheReasonUntilItsTimeOrASuccess) {
  SaveFailureNotice* notice = SaveFailureNotice::Ensure();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(SaveFailureNotice::Ensure(), notice) << "one notice";
  backend.RunFrames(2);
  EXPECT_FALSE(notice->isShowing());
  EXPECT_EQ(GameObject::Find("SaveFailureCanvas"), nullptr) << "nothing built before a failure";

  ASSERT_FALSE(SaveWith(ENOSPC));
  backend.RunFrames(1);
  EXPECT_TRUE(notice->isShowing());
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(notice->message(), "Progress could not be saved\nNo space left on device");
  EXPECT_EQ(GameObject::Find("SaveFailureCanvas")->GetComponent<engine::Canvas>()->sortingOrder,
            SaveFailureNotice::k_SortingOrder);

  // Its time runs in real seconds: a paused game does not keep it up for ever.
  engine::Time::setTimeScale(0);
  backend.RunSeconds(SaveFailureNotice::k_ShowSeconds - 1);
  EXPECT_TRUE(notice->isShowing());
  backend.RunSeconds(2);
  EXPECT_FALSE(notice->isShowing());
  EXPECT_FALSE(Drawn());
  engine::Time::setTimeScale(1);

  // The next failure brings it back, with its own reason; a success takes it away at once.
  ASSERT_FALSE(SaveWith(EROFS));
  backend.RunFrames(1);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(notice->message(), "Progress could not be saved\nRead-only file system");
  ASSERT_FALSE(SaveWith(EROFS));  // again while it shows: its time starts over
  backend.RunSeconds(SaveFailureNotice::k_ShowSeconds - 1);
  EXPECT_TRUE(notice->isShowing());
  ASSERT_TRUE(SaveWith(0));
  backend.RunFrames(1);
  EXPECT_FALSE(notice->isShowing());
  EXPECT_FALSE(Drawn());
  EXPECT_EQ(notice->message(), "");
}

// Made after the failure (a screen that starts later), and kept when the scene changes.
TEST_F(SaveFailureNoticeTest, ANoticeMadeLaterOrAfterASceneLoadStillShows) {
  ASSERT_FALSE(SaveWith(EIO));
  SaveFailureNotice* notice = SaveFailureNotice::Ensure();
  backend.RunFrames(2);
  EXPECT_TRUE(notice->isShowing());
  EXPECT_EQ(notice->message(), "Progress could not be saved\nInput/output error");

  ASSERT_TRUE(SaveWith(0));
  engine::SceneManager::LoadScene("Plain");
  backend.RunFrames(2);
  ASSERT_EQ(SaveFailureNotice::instance(), notice) << "kept across the load";
  EXPECT_FALSE(notice->isShowing());
  ASSERT_FALSE(SaveWith(ENOSPC));
  backend.RunFrames(1);
  EXPECT_TRUE(notice->isShowing());
  EXPECT_TRUE(Drawn());
}

}  // namespace
