// Reading the screen: which texts count as visible, what a tap on each presses, which
// button a caption (and `near`) names, a tap point that something covers, and the dump's
// JSON with its top-left rectangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "automation/AutomationTestSupport.h"
#include "automation/UiQuery.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScrollRect.h"

using namespace automation_test;
using automation::UiQuery;
using automation::VisibleText;

namespace {

class Scoreboard : public engine::Behaviour {
  ENGINE_COMPONENT(Scoreboard)
 public:
  void OnGUI() override { engine::GUI::Label(engine::Rect(10, 20, 100, 30), "FPS 30"); }
};

// A shop-like screen (800 x 600, y up from the bottom):
//   "Shop" title (plain text) at the top; rows "Magnet" and "Shield", each with a "Buy"
//   button on the same line, 50 apart; "Run!" in the middle; "Locked" (not interactable)
//   below; a scrolling list whose second row lies below its view; a hidden button, one off
//   the screen, a transparent label, a text field, an immediate-mode label.
class UiQueryTest : public ScreenFixture {
 protected:
  UiQueryTest() {
    Label(root(), "Shop", {0, 260}, {300, 40});
    Label(root(), "Magnet", {-200, 150}, {200, 40});
    buyMagnet = MakeButton("BuyMagnet", root(), {200, 150}, {120, 40}, "Buy");
    Label(root(), "Shield", {-200, 100}, {200, 40});
    buyShield = MakeButton("BuyShield", root(), {200, 100}, {120, 40}, "Buy");
    Label(root(), "Offers", {-200, 125}, {200, 10});  // as near to either row
    run = MakeButton("Run", root(), {0, 0}, {200, 60}, "  Run!  ");
    locked = MakeButton("Locked", root(), {0, -70}, {200, 40}, "Locked");
    locked->setInteractable(false);

    RectTransform* list = Box("List", root(), {0, -160}, {200, 60});
    list->gameObject()->AddComponent<Image>();
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box("Content", list->transform(), {0, 0}, {200, 60});
    MakeButton("RowA", content->transform(), {0, 30}, {200, 40}, "Row A");  // half out
    MakeButton("RowB", content->transform(), {0, -70}, {200, 40}, "Row B");  // below the view
    scroll->content = content;

    MakeButton("Hidden", root(), {-300, -250}, {100, 40}, "Hidden")->gameObject()->SetActive(false);
    MakeButton("Away", root(), {1000, 0}, {100, 40}, "Away");
    Label(root(), "Ghost", {300, -250}, {100, 40})->color.a = 0;
    field = MakeField("Name", root(), {-250, 0}, "Your name");
    GameObject::Create("Scoreboard")->AddComponent<Scoreboard>();
    e.Frame(1.0f / 30);
    UiQuery::CollectVisibleTexts(texts);
  }

  const VisibleText* Find(const std::string& text) const {
    for (const VisibleText& v : texts)
      if (v.text == text) return &v;
    return nullptr;
  }

  Button *buyMagnet = nullptr, *buyShield = nullptr, *run = nullptr, *locked = nullptr;
  InputField* field = nullptr;
  std::vector<VisibleText> texts;
};

}  // namespace

TEST_F(UiQueryTest, VisibleTextsAndWhatATapOnThemPresses) {
  struct Case {
    const char* text;
    bool visible, button, interactable, field;
  };
  const Case cases[] = {
      {"Shop", true, false, false, false},      {"Magnet", true, false, false, false},
      {"Buy", true, true, true, false},         {"  Run!  ", true, true, true, false},
      {"Locked", true, true, false, false},     {"Row A", true, true, true, false},
      {"Row B", false, false, false, false},    {"Hidden", false, false, false, false},
      {"Away", false, false, false, false},     {"Ghost", false, false, false, false},
      {"Your name", true, true, true, true},    {"FPS 30", true, false, false, false},
  };
  for (const Case& c : cases) {
    const VisibleText* v = Find(c.text);
    EXPECT_EQ(v != nullptr, c.visible) << c.text;
    if (!v) continue;
    EXPECT_EQ(v->button, c.button) << c.text;
    EXPECT_EQ(v->interactable, c.interactable) << c.text;
    EXPECT_EQ(v->field, c.field) << c.text;
  }
  // The immediate-mode label's rectangle is turned to the bottom-left origin.
  const VisibleText* fps = Find("FPS 30");
  ASSERT_TRUE(fps);
  EXPECT_FLOAT_EQ(fps->rect.y, 600 - 20 - 30);
  // The list's first row (y 150..190 on the screen) shows only as far as the view reaches
  // (y 110..170), and a tap on it goes to the middle of what shows.
  const VisibleText* rowA = Find("Row A");
  ASSERT_TRUE(rowA);
  EXPECT_FLOAT_EQ(rowA->rect.yMax(), 170);
  EXPECT_FLOAT_EQ(rowA->targetRect.center().y, 160);
}

TEST_F(UiQueryTest, ChoosingTheButtonACaptionNames) {
  struct Case {
    const char* label;
    const char* near;          // null: no near
    const Button* expected;    // null: an error
    const char* error;         // a part of the error
  };
  const Case cases[] = {
      {"Run!", nullptr, run, ""},
      {"Buy", "Magnet", buyMagnet, ""},
      {"Buy", "Shield", buyShield, ""},
      {"Buy", "Shie", buyShield, ""},  // no exact text: one containing it
      {"Buy", nullptr, nullptr, "2 buttons show \"Buy\" (at (600, 150), (600, 200)); say which with near"},
      {"Buy", "Nothing", nullptr, "no visible text \"Nothing\" to tap \"Buy\" near"},
      {"Buy", "Offers", nullptr, "2 buttons showing \"Buy\" are equally near \"Offers\""},
      {"Locked", nullptr, nullptr, "the button \"Locked\" at (400, 370) is not interactable"},
      {"Shop", nullptr, nullptr, "no visible button shows \"Shop\" (it is shown as a plain text"},
      {"Run", nullptr, nullptr, "no visible button shows \"Run\"; the buttons show \"Buy\", \"Run!\""},
      {"Row B", nullptr, nullptr, "no visible button shows \"Row B\""},
      {"Hidden", nullptr, nullptr, "no visible button shows \"Hidden\""},
      {"Away", nullptr, nullptr, "no visible button shows \"Away\""},
  };
  for (const Case& c : cases) {
    const std::string near = c.near ? c.near : "";
    const UiQuery::TapChoice choice = UiQuery::ChooseTapTarget(texts, c.label, c.near ? &near : nullptr);
    const std::string what = std::string(c.label) + " near " + near;
    if (!c.expected) {
      EXPECT_FALSE(choice.ok) << what;
      EXPECT_NE(choice.error.find(c.error), std::string::npos) << what << " gave: " << choice.error;
      continue;
    }
    ASSERT_TRUE(choice.ok) << what << ": " << choice.error;
    EXPECT_EQ(texts[choice.text].target, c.expected->gameObject()->id()) << what;
    const Vector2 centre = c.expected->rectTransform()->worldRect().center();
    EXPECT_FLOAT_EQ(choice.point.x, centre.x) << what;
    EXPECT_FLOAT_EQ(choice.point.y, centre.y) << what;
  }
}

TEST_F(UiQueryTest, ATapPointSomethingCoversIsRefused) {
  UiQuery::TapChoice choice = UiQuery::ChooseTapTarget(texts, "Run!", nullptr);
  ASSERT_TRUE(choice.ok);
  EXPECT_EQ(UiQuery::CheckTapPoint(texts[choice.text], choice.point), "");

  // A popup laid over the middle of the screen takes the presses there.
  RectTransform* popup = Box("Popup", root(), {0, 0}, {400, 200});
  popup->gameObject()->AddComponent<Image>()->color.a = 0.5f;
  e.Frame(1.0f / 30);
  UiQuery::CollectVisibleTexts(texts);
  choice = UiQuery::ChooseTapTarget(texts, "Run!", nullptr);
  ASSERT_TRUE(choice.ok) << "still visible under a see-through popup";
  EXPECT_EQ(UiQuery::CheckTapPoint(texts[choice.text], choice.point),
            "the button \"Run!\" is covered at (400, 300) by \"Popup\"");
}

TEST_F(UiQueryTest, TheDumpGivesEveryVisibleTextFromTheTopLeft) {
  const std::string line = UiQuery::DumpJson("shop", std::string("Loadout"), texts, 600);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["scene"], "shop");
  EXPECT_EQ(j["state"], "Loadout");
  ASSERT_EQ(j["texts"].size(), texts.size());
  nlohmann::json run;
  for (const auto& t : j["texts"])
    if (t["text"] == "  Run!  ") run = t;
  ASSERT_FALSE(run.is_null());
  // 200 x 60 around the centre of an 800 x 600 screen.
  EXPECT_EQ(run["rect"], nlohmann::json::parse("[300, 270, 200, 60]"));
  EXPECT_EQ(run["button"], true);
  EXPECT_EQ(run["interactable"], true);
  EXPECT_EQ(j["texts"][0]["text"], "Shop") << "draw order";
  EXPECT_EQ(j["texts"][0]["rect"], nlohmann::json::parse("[250, 20, 300, 40]"));

  EXPECT_TRUE(nlohmann::json::parse(UiQuery::DumpJson("title", std::nullopt, {}, 600))["state"].is_null());
  // A text that is not UTF-8 (set by code, never typed) still gives a line that parses.
  std::vector<VisibleText> odd(1);
  odd[0].text = "bad \xff byte";
  EXPECT_NO_THROW(nlohmann::json::parse(UiQuery::DumpJson("x", std::nullopt, odd, 600)));
}
