// Larger text as the window draws it, with DejaVu's own metrics (layout only estimates them):
// on the settings popup every label's lines (a wrapped one's words) stay inside its
// rectangle, and no
// label's rectangle runs into a button beside it ("100%" ran into the volume rows' "+");
// the missions panel's texts grow.

#include "WindowFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/menus/MenuWidgets.h"
#include "content/menus/SettingsPanel.h"
#include "content/runner/MenuPanels.h"
#include "menus/DisplaySettings.h"
#include "menus/MissionUI.h"
#include "menus/SettingPopup.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/detail/FontAtlas.h"
#include "platform/sdl/detail/GlesRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiSystem.h"
#include "progress/MissionBase.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

class LargerTextTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    windowWidth = 1280;
    windowHeight = 720;
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Application::SetPersistentDataPath(folder.path());
    if (!m_Backend->renderer().font().loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
    SceneManager::SetBuildList({{"Base", [] {
                                   GameObject* cam = GameObject::Create("Camera");
                                   cam->setTag("MainCamera");
                                   cam->AddComponent<Camera>();
                                 }}});
    SceneManager::LoadScene("Base");
    PlayerData::Create();
    m_Engine->System<UiSystem>().setTextScale(DisplaySettings::k_LargeTextScale);
  }
  // The widest run DejaVu draws of the item's text at its size, as the painter lays it out:
  // a line, or a word of a wrapped label (lines break at spaces there).
  float DrawnWidth(const UiDrawItem& item) {
    FontAtlas& font = m_Backend->renderer().font();
    const int px = FontAtlas::NormaliseSize(item.fontSize);
    float widest = 0, width = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < item.text.size();) {
      const uint32_t cp = FontAtlas::DecodeUtf8(item.text, i);
      if (cp == '\n' || (item.wrap && cp == ' ')) {
        width = 0;
        prev = 0;
        continue;
      }
      const FontAtlas::Glyph* g = font.Get(px, cp);
      if (!g) continue;
      width += g->advance + (prev ? font.Kerning(px, prev, cp) : 0.0f);
      widest = std::max(widest, width);
      prev = cp;
    }
    return widest;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  const UiDrawItem* ItemOf(const Text* t) {
    for (const UiDrawItem& it : m_Engine->System<UiSystem>().drawList())
      if (it.kind == UiDrawItem::Kind::Text && it.graphic == t->id()) return &it;
    return nullptr;
  }

  testing_support::ScratchFolder folder{"alley-larger-text"};
};

TEST_F(LargerTextTest, TheSettingsLabelsStayInsideTheirRectanglesAndClearOfTheButtons) {
  AudioMixerPtr mixer = AudioMixer::Create("Mixer");
  SettingPopup* popup = SettingsPanel::Build(mixer);
  popup->Open();
  Frame();
  Frame();
  std::vector<Text*> texts;
  popup->gameObject()->GetComponentsInChildren<Text>(texts, false);
  std::vector<Button*> buttons;
  popup->gameObject()->GetComponentsInChildren<Button>(buttons, false);
  int checked = 0;
  for (const Text* t : texts) {
    const UiDrawItem* item = ItemOf(t);
    if (!item) continue;
    SCOPED_TRACE(t->text);
    ++checked;
    EXPECT_LE(DrawnWidth(*item), item->rect.width + 1.0f) << "drawn " << DrawnWidth(*item) << " px in " << item->rect.width;
    // A label that is not a button's caption keeps clear of every button.
    if (t->GetComponentInParent<Button>()) continue;
    for (const Button* b : buttons) {
      const Rect r = b->GetComponent<RectTransform>()->worldRect();
      EXPECT_FALSE(Overlap(item->rect, r)) << "runs into the button " << b->gameObject()->name();
    }
  }
  EXPECT_GE(checked, 6) << "the volume names and values at least";
}

TEST_F(LargerTextTest, TheMissionsTextsGrowInTheirRows) {
  PlayerData* pd = PlayerData::instance();
  pd->missions.clear();
  for (MissionBase::MissionType kind : {MissionBase::MissionType::PICKUP, MissionBase::MissionType::MULTIPLIER}) {
    auto m = MissionBase::GetNewMissionFromType(kind);
    m->Created();
    pd->missions.push_back(std::move(m));
  }
  MenuPanels::RegisterTemplates();
  MissionUI* ui = MenuPanels::MissionsPanel(MenuWidgets::Canvas("Canvas", 0));
  ui->CallOpen();
  for (int i = 0; i < 10; ++i) Frame();
  std::vector<Text*> texts;
  ui->gameObject()->GetComponentsInChildren<Text>(texts, false);
  int grown = 0;
  for (const Text* t : texts) {
    if (t->gameObject()->name() != "Description") continue;
    const UiDrawItem* item = ItemOf(t);
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(t->text);
    const float canvasScale = item->rect.height / t->rectTransform()->rect().height;
    EXPECT_GT(item->fontSize, static_cast<float>(t->fontSize) * canvasScale * 1.1f);
    ++grown;
  }
  EXPECT_EQ(grown, 2);
}

}  // namespace
