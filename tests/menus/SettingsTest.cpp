// The settings popup and its neighbours, headless, on the real popup over a plain scene with
// a mixer exposing the three levels:
//   - the slider-to-decibel mapping, both ways, with its ends and values out of range;
//   - sliders that act on the mixer at once and reach the save only on closing, and a save
//     whose volumes were never set, not numbers or out of range, kept as it was;
//   - deleting the progress behind its confirmation, the old save kept aside (and nothing
//     deleted when it cannot be);
//   - the display settings' file: a round trip, and files with faults kept aside while
//     their good values apply (no flipped bit goes unnoticed);
//   - the terms notice and the web-address button.
// Writes only in a scratch data folder.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "content/menus/SettingsPanel.h"
#include "menus/DataDeleteConfirmation.h"
#include "menus/DisplaySettings.h"
#include "menus/LicenceDisplayer.h"
#include "menus/LoadoutControls.h"
#include "menus/OpenURL.h"
#include "menus/SettingPopup.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "support/FakeLoadout.h"
#include "support/OutsideTargets.h"
#include "support/ScratchFolder.h"
#include "track/CurvedWorld.h"

namespace {

using engine::GameObject;

using testing_support::FakeLoadout;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.path());
    engine::SceneManager::SetBuildList({{"Base", [] { GameObject::Create("Loadout stand-in"); }}});
    engine::SceneManager::LoadScene("Base");
    mixer = engine::AudioMixer::Create("Mixer");
    auto music = mixer->AddGroup("Music");
    auto sfx = mixer->AddGroup("SFX");
    mixer->ExposeParameter(SettingPopup::k_MasterVolumeFloatName, mixer->masterGroup().get());
    mixer->ExposeParameter(SettingPopup::k_MusicVolumeFloatName, music.get());
    mixer->ExposeParameter(SettingPopup::k_MasterSFXVolumeFloatName, sfx.get());
    PlayerData::Create();
    DisplaySettings::Load();
    backend.RunFrames(1);
  }
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }
  SettingPopup* Popup() {
    SettingPopup* p = SettingsPanel::Build(mixer);
    backend.RunFrames(1);
    return p;
  }
  float Level(const char* name) {
    float v = 1234;
    mixer->GetFloat(name, v);
    return v;
  }
  // The record the next start reads.
  const PlayerData& Restart() {
    PlayerData::DestroyInstance();
    PlayerData::Create();
    return *PlayerData::instance();
  }
  std::string SettingsFile() const { return folder.path() + "/" + DisplaySettings::k_FileName; }
  // A new file each time (as the game's atomic writes make), not the old one rewritten.
  void Write(const std::string& path, const std::string& text) {
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing_support::ScratchFolder folder{"alley-settings"};
  engine::Engine engine;
  engine::HeadlessBackend backend{engine};
  engine::AudioMixerPtr mixer;
};

TEST(SliderDecibels, MapLinearlyBetweenMinus80And0) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float slider, decibels;
  } toDb[] = {{0.0f, -80.0f}, {1.0f, 0.0f}, {0.5f, -40.0f}, {0.25f, -60.0f}, {-1.0f, -80.0f}, {1.5f, 0.0f}, {nan, -80.0f}};
  for (const auto& c : toDb) EXPECT_FLOAT_EQ(SettingPopup::ToDecibels(c.slider), c.decibels) << c.slider;
  const struct {
    float decibels, slider;
  } toSlider[] = {{-80.0f, 0.0f},  {0.0f, 1.0f},  {-40.0f, 0.5f}, {-20.0f, 0.75f},
                  {20.0f, 1.0f},   {-100.0f, 0.0f}, {nan, 0.0f},  {std::numeric_limits<float>::lowest(), 0.0f}};
  for (const auto& c : toSlider) EXPECT_FLOAT_EQ(SettingPopup::ToSlider(c.decibels), c.slider) << c.decibels;
}

// Opening shows the mixer's levels; a slider moves its level at once; the save hears of it
// only when the popup closes.
TEST_F(SettingsTest, SlidersActAtOnceAndAreSavedOnClose) {
  mixer->SetFloat(SettingPopup::k_MusicVolumeFloatName, -20.0f);
  mixer->SetFloat(SettingPopup::k_MasterSFXVolumeFloatName, -80.0f);
  PlayerData::instance()->musicVolume = -20.0f;
  ASSERT_TRUE(PlayerData::instance()->Save());
  SettingPopup* popup = Popup();
  popup->Open();
  EXPECT_FLOAT_EQ(popup->masterSlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0.75f);
  EXPECT_FLOAT_EQ(popup->masterSFXSlider->value(), 0.0f);
  EXPECT_EQ(popup->musicValue->text, "75%");

  popup->musicSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(Level(SettingPopup::k_MusicVolumeFloatName), -40.0f);
  EXPECT_FLOAT_EQ(PlayerData::instance()->musicVolume, -40.0f);
  EXPECT_EQ(popup->musicValue->text, "50%");
  popup->Nudge(popup->masterSFXSlider.get(), SettingPopup::k_SliderStep);  // the "+" button
  EXPECT_FLOAT_EQ(Level(SettingPopup::k_MasterSFXVolumeFloatName), -72.0f);
  EXPECT_FLOAT_EQ(popup->masterSFXSlider->value(), 0.1f);

  {
    PlayerData scratch;  // what the file holds now, read beside the live record
    scratch.saveFile = PlayerData::instance()->saveFile;
    scratch.Read();
    EXPECT_FLOAT_EQ(scratch.musicVolume, -20.0f) << "not saved before the popup closes";
  }
  popup->Close();
  EXPECT_FALSE(popup->isOpen());
  const PlayerData& next = Restart();
  EXPECT_FLOAT_EQ(next.musicVolume, -40.0f);
  EXPECT_FLOAT_EQ(next.masterSFXVolume, -72.0f);
}

// Volumes in the save that were never set, are not numbers, or lie out of range: opening
// and closing the popup leaves them as they were; moving one slider replaces that one only.
TEST_F(SettingsTest, BadSavedVolumesAreKeptUntilThePlayerChangesThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  PlayerData* pd = PlayerData::instance();
  pd->masterVolume = PlayerData::k_UnsetVolume;
  pd->musicVolume = nan;
  pd->masterSFXVolume = 55.0f;
  ASSERT_TRUE(pd->Save());
  mixer->SetFloat(SettingPopup::k_MusicVolumeFloatName, -10.0f);  // the sound levels the mixer has
  SettingPopup* popup = Popup();
  popup->Open();
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0.875f);
  popup->Close();
  {
    const PlayerData& next = Restart();
    EXPECT_TRUE(SameBits(next.masterVolume, PlayerData::k_UnsetVolume));
    EXPECT_TRUE(std::isnan(next.musicVolume));
    EXPECT_FLOAT_EQ(next.masterSFXVolume, 55.0f);
  }
  popup->Open();
  popup->masterSFXSlider->setValue(0.5f);
  popup->Close();
  const PlayerData& next = Restart();
  EXPECT_FLOAT_EQ(next.masterSFXVolume, -40.0f);
  EXPECT_TRUE(std::isnan(next.musicVolume));
  EXPECT_TRUE(SameBits(next.masterVolume, PlayerData::k_UnsetVolume));
}

// Deleting asks first; confirmed, the old save stays beside the new one under a second
// name, the loadout drops its power-up and refreshes, and the popup says where the old
// save is. The scores, the name and the flags are not progress: they stay.
TEST_F(SettingsTest, DeletingTheProgressKeepsTheOldSaveAside) {
  PlayerData* pd = PlayerData::instance();
  pd->coins = 4321;
  pd->premium = 7;
  pd->themes = {"Day", "Night"};
  pd->InsertScore(900, "Tom");
  pd->licenceAccepted = true;
  ASSERT_TRUE(pd->Save());
  FakeLoadout* loadout = GameObject::Create("Loadout")->AddComponent<FakeLoadout>();
  SettingPopup* popup = Popup();
  popup->loadoutState = loadout;
  popup->Open();
  popup->DeleteData();
  DataDeleteConfirmation* ask = popup->confirmationPopup.get();
  ASSERT_TRUE(ask->isOpen());
  ask->Deny();
  EXPECT_FALSE(ask->isOpen());
  EXPECT_EQ(pd->coins, 4321) << "denied: nothing happens";

  popup->DeleteData();
  ask->Confirm();
  EXPECT_FALSE(ask->isOpen());
  EXPECT_EQ(pd->coins, 0);
  EXPECT_EQ(pd->themes, (std::vector<std::string>{"Day"}));
  ASSERT_EQ(pd->highscores.size(), 1u);
  EXPECT_TRUE(pd->licenceAccepted);
  EXPECT_EQ(loadout->unequipped, 1);
  EXPECT_EQ(loadout->refreshed, 1);
  const std::string kept = folder.path() + "/save.bin.deleted-1";
  EXPECT_EQ(ask->keptSave(), kept);
  backend.RunFrames(1);
  EXPECT_NE(popup->dataFolderText->text.find(kept), std::string::npos) << popup->dataFolderText->text;

  PlayerData old;
  old.saveFile = kept;
  old.Read();
  EXPECT_EQ(old.coins, 4321);
  EXPECT_EQ(old.themes, (std::vector<std::string>{"Day", "Night"}));
  EXPECT_EQ(Restart().coins, 0);

  // A second deletion keeps the second old save under the next name.
  PlayerData::instance()->coins = 5;
  ASSERT_TRUE(PlayerData::instance()->Save());
  popup->DeleteData();
  ask->Confirm();
  EXPECT_EQ(ask->keptSave(), folder.path() + "/save.bin.deleted-2");
}

// When the old save cannot be kept aside, nothing is deleted, and the popup says why.
TEST_F(SettingsTest, WithoutRoomForTheOldSaveNothingIsDeleted) {
  PlayerData::instance()->coins = 77;
  ASSERT_TRUE(PlayerData::instance()->Save());
  SettingPopup* popup = Popup();
  popup->Open();
  popup->DeleteData();
  SaveFile::SetStageHook([](SaveFile::Stage s) {
    if (s != SaveFile::Stage::KeepAside) return true;
    errno = ENOSPC;
    return false;
  });
  popup->confirmationPopup->Confirm();
  SaveFile::SetStageHook({});
  EXPECT_EQ(PlayerData::instance()->coins, 77);
  EXPECT_EQ(Restart().coins, 77);
  EXPECT_TRUE(popup->confirmationPopup->isOpen());
  EXPECT_NE(popup->confirmationPopup->message->text.find("Nothing was deleted"), std::string::npos);
}

// The switches act at once and are saved with the volumes on closing; the next start reads
// them back.
TEST_F(SettingsTest, DisplaySwitchesActAtOnceAndAreSavedOnClose) {
  SettingPopup* popup = Popup();
  popup->Open();
  auto caption = [](engine::Button* b) { return b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(caption(popup->reducedMotionButton.get()), "Off");
  popup->reducedMotionButton->Press();
  popup->largeTextButton->Press();
  EXPECT_TRUE(CurvedWorld::reducedMotion());
  EXPECT_FLOAT_EQ(engine.System<engine::UiSystem>().textScale(), DisplaySettings::k_LargeTextScale);
  EXPECT_EQ(caption(popup->reducedMotionButton.get()), "On");
  EXPECT_FALSE(SaveFile::Exists(SettingsFile())) << "saved on closing only";
  popup->Close();

  DisplaySettings::current() = DisplaySettings();
  CurvedWorld::SetReducedMotion(false);
  DisplaySettings::Load();
  EXPECT_TRUE(DisplaySettings::current().reducedMotion);
  EXPECT_TRUE(DisplaySettings::current().largeText);
  EXPECT_TRUE(CurvedWorld::reducedMotion());
}

// A settings file with faults is kept under a second name, its good values still apply
// and are written back, so the faults are reported once; a missing one is a first start; an
// older file's missing keys and a newer file's unknown ones are no fault.
TEST_F(SettingsTest, ASettingsFileWithFaultsIsKeptAsideAndItsGoodValuesStillApply) {
  const struct {
    const char* what;
    const char* text;
    bool faulty;
    DisplaySettings read;
  } cases[] = {
      {"not JSON", "{\"reducedMotion\": tru", true, {}},
      {"empty", "", true, {}},
      {"not an object", "[true, true]", true, {}},
      {"a value of the wrong kind", "{\"reducedMotion\": \"yes\", \"largeText\": true}", true, {false, true}},
      {"a key with a flipped letter", "{\"version\": 1, \"reducedMotioN\": true, \"largeText\": true}", true,
       {false, true}},
      {"a version that is not a number", "{\"version\": \"1\", \"reducedMotion\": true}", true, {true, false}},
      {"a version below 1", "{\"version\": 0, \"reducedMotion\": true}", true, {true, false}},
      {"an older file", "{\"largeText\": true}", false, {false, true}},
      {"a newer file", "{\"version\": 9, \"reducedMotion\": true, \"sparkles\": 3}", false, {true, false}},
  };
  int keptSoFar = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(SettingsFile(), c.text);
    DisplaySettings::current() = DisplaySettings{true, true};
    const DisplaySettings::LoadOutcome first = DisplaySettings::Load();
    EXPECT_EQ(DisplaySettings::current(), c.read);
    EXPECT_EQ(first.faults.empty(), !c.faulty);
    if (!c.faulty) {
      EXPECT_EQ(first.keptAs, "");
      continue;
    }
    const std::string kept = SettingsFile() + ".damaged-" + std::to_string(++keptSoFar);
    EXPECT_EQ(first.keptAs, kept);
    EXPECT_EQ(ReadText(kept), c.text) << "kept as it was";
    // Written back with the good values: the next start finds nothing to report.
    DisplaySettings::current() = DisplaySettings{!c.read.reducedMotion, !c.read.largeText};
    const DisplaySettings::LoadOutcome again = DisplaySettings::Load();
    EXPECT_TRUE(again.faults.empty());
    EXPECT_EQ(DisplaySettings::current(), c.read);
  }
  std::remove(SettingsFile().c_str());
  EXPECT_TRUE(DisplaySettings::Load().faults.empty());
  EXPECT_EQ(DisplaySettings::current(), DisplaySettings());
}

// A link at settings.json to anything but a regular file of the settings folder is never
// followed: the defaults apply, the link itself is kept as settings.json.link-1 and the
// settings get a file of their own; a link made while the game runs makes the save fail.
// Nothing outside the folder is renamed, created or written.
TEST_F(SettingsTest, ALinkOutOfTheFolderOrToSomethingElseIsSetAsideAndNeverFollowed) {
  testing_support::OutsideTargets outside;
  ASSERT_TRUE(outside.ok());
  for (const auto& t : outside.Targets(DisplaySettings::k_FileName)) {
    SCOPED_TRACE(t.what);
    const std::string kept = SettingsFile() + ".link-1";
    std::filesystem::remove(SettingsFile());
    std::filesystem::remove(kept);
    std::filesystem::create_symlink(t.link, SettingsFile());
    const std::string before = outside.Record();

    DisplaySettings::current() = DisplaySettings{true, true};
    const DisplaySettings::LoadOutcome loaded = DisplaySettings::Load();
    EXPECT_FALSE(loaded.faults.empty());
    EXPECT_EQ(DisplaySettings::current(), DisplaySettings());
    EXPECT_EQ(loaded.keptAs, kept);
    EXPECT_TRUE(std::filesystem::is_symlink(kept));
    EXPECT_EQ(std::filesystem::read_symlink(kept), t.link);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SettingsFile())));
    DisplaySettings::current().largeText = true;
    EXPECT_TRUE(DisplaySettings::Save());
    DisplaySettings::current() = DisplaySettings();
    EXPECT_TRUE(DisplaySettings::Load().faults.empty());
    EXPECT_TRUE(DisplaySettings::current().largeText);

    std::filesystem::remove(SettingsFile());
    std::filesystem::create_symlink(t.link, SettingsFile());
    EXPECT_FALSE(DisplaySettings::Save());
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
    EXPECT_EQ(outside.Record(), before) << "something outside the settings folder was touched";
  }
}

// No single flipped bit of a good settings file changes a setting without a word: each
// either leaves the settings as they were or is found (and the file kept aside).
TEST_F(SettingsTest, NoFlippedBitChangesASettingUnnoticed) {
  const DisplaySettings good{true, false};
  const std::string text = good.ToText();
  int unnoticed = 0;
  for (size_t bit = 0; bit < text.size() * 8; ++bit) {
    std::string flipped = text;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    Write(SettingsFile(), flipped);
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      if (e.path().filename().string().rfind(std::string(DisplaySettings::k_FileName) + ".damaged-", 0) == 0)
        std::filesystem::remove(e.path());
    DisplaySettings::Load();
    const bool kept = SaveFile::Exists(SettingsFile() + ".damaged-1");
    if (!kept && !(DisplaySettings::current() == good)) {
      ++unnoticed;
      ADD_FAILURE() << "unnoticed: " << flipped;
    }
  }
  EXPECT_EQ(unnoticed, 0) << "of " << text.size() * 8 << " flips";
}

TEST_F(SettingsTest, TheSettingsTextRoundTrips) {
  for (const DisplaySettings s : {DisplaySettings{false, false}, DisplaySettings{true, false}, DisplaySettings{false, true},
                                  DisplaySettings{true, true}}) {
    DisplaySettings back{!s.reducedMotion, !s.largeText};
    EXPECT_TRUE(DisplaySettings::Parse(s.ToText(), back).empty());
    EXPECT_EQ(back, s);
  }
}

// The notice shows until it is accepted once (stored in the save); refusing quits and the
// next start shows it again. The screen's keys behind it are off while it shows.
TEST_F(SettingsTest, TheTermsNoticeShowsUntilAccepted) {
  for (bool accept : {false, true, true}) {
    SCOPED_TRACE(accept);
    engine::Application::ClearQuitRequest();
    GameObject* notice = GameObject::Create("Notice");
    GameObject* host = GameObject::Create("Licence");
    FakeLoadout* behind = GameObject::Create("Behind")->AddComponent<FakeLoadout>();
    LicenceDisplayer* licence = host->AddComponent<LicenceDisplayer>();
    licence->notice = notice;
    licence->blockWhileShown = {behind};
    const bool acceptedBefore = Restart().licenceAccepted;
    backend.RunFrames(1);
    EXPECT_EQ(licence->isShown(), !acceptedBefore);
    EXPECT_EQ(behind->enabled(), acceptedBefore);
    if (licence->isShown()) {
      if (accept)
        licence->Accepted();
      else
        licence->Refuse();
      EXPECT_EQ(engine::Application::quitRequested(), !accept);
      if (accept) {
        EXPECT_FALSE(licence->isShown());
        backend.RunFrames(2);
        EXPECT_TRUE(behind->enabled());
      }
    }
    GameObject::Destroy(notice);
    GameObject::Destroy(host);
    GameObject::Destroy(behind->gameObject());
    backend.RunFrames(1);
  }
}

// The web-address button hands on http and https addresses only.
TEST_F(SettingsTest, TheWebAddressButtonOpensOnlyWebAddresses) {
  OpenURL* url = GameObject::Create("Website")->AddComponent<OpenURL>();
  const struct {
    const char* address;
    bool opened;
  } cases[] = {{SettingsPanel::kWebsite, true},
               {"http://example.com/a", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"https://example.com/a b", false}};
  for (const auto& c : cases) {
    url->websiteAddress = c.address;
    EXPECT_EQ(url->OpenURLOnClick(), c.opened) << c.address;
    if (c.opened) {
      EXPECT_EQ(engine::Application::lastOpenedURL(), c.address);
    }
  }
}

}  // namespace
