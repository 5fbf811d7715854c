#include "content/menus/SettingsPanel.h"

// Sections: pieces; the popup's rows; the confirmation; the popup.

#include <string>
#include <vector>

#include "content/menus/MenuWidgets.h"
#include "menus/DataDeleteConfirmation.h"
#include "menus/OpenURL.h"
#include "menus/SettingPopup.h"
#include "minis/ButtonNavigator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using namespace engine;
using W = MenuWidgets;

namespace {


// ---- pieces ----

// A volume slider: a dark track with an accent fill and a round-ish handle.
Slider* VolumeSlider(Transform* parent, Vector2 pos, float width) {
  // The track carries the Slider component and is the outermost part. The fill and the handle each
  // sit in an area of their own, which sets the room they have.
  RectTransform* track = W::Box("Slider", parent, {0.5f, 0.5f}, pos, {width, 30});
  W::Panel(track, {0.22f, 0.27f, 0.38f, 1.0f});
  RectTransform* fillArea = W::Fill("FillArea", track->transform());
  // Takes 4 units off each side of the track, so a dark rim stays visible around the fill.
  fillArea->sizeDelta = {-8, -8};
  RectTransform* fill = W::Fill("Fill", fillArea->transform());
  // The fill and the handle let presses through, so that they land on the track, whose object
  // holds the slider.
  W::Panel(fill, W::kAccent)->raycastTarget = false;
  RectTransform* handleArea = W::Fill("HandleArea", track->transform());
  RectTransform* handle = RectTransform::Create("Handle", handleArea->transform());
  handle->sizeDelta = {24, 16};  // the slider stretches it over the track's height: 16 more
  W::Panel(handle, Color::white())->raycastTarget = false;
  Slider* s = track->gameObject()->AddComponent<Slider>();
  // Both parts must exist before this point: the slider is only told here which rectangles show
  // its value.
  s->fillRect = fill;
  s->handleRect = handle;
  // Leaves the slider's look the same in every state; the track's colour stays as painted above.
  s->transition = Selectable::Transition::None;
  return s;
}

// ---- the popup's rows ----

// The three volumes, each a row of its name, "-", a slider, "+" and the value in per cent;
// their "-" and "+" join `keys`. Returns the height under the last row.
float BuildVolumes(SettingPopup* popup, Transform* b, float y, std::vector<Handle<Button>>& keys) {
  struct Volume {
    const char* name;
    const char* label;
    Handle<Slider>* slider;
    Handle<Text>* value;
    void (*change)(SettingPopup&, float);
  };
  const Volume volumes[] = {
      {"Master", "Master", &popup->masterSlider, &popup->masterValue,
       [](SettingPopup& p, float v) { p.MasterVolumeChangeValue(v); }},
      {"Music", "Music", &popup->musicSlider, &popup->musicValue, [](SettingPopup& p, float v) { p.MusicVolumeChangeValue(v); }},
      {"Effects", "Effects", &popup->masterSFXSlider, &popup->masterSFXValue,
       [](SettingPopup& p, float v) { p.MasterSFXVolumeChangeValue(v); }},
  };
  Handle<SettingPopup> self(popup);
  for (const Volume& v : volumes) {
    RectTransform* row = W::Box(v.name, b, {0.5f, 1}, {0, y}, {650, 64});
    Transform* r = row->transform();
    // Left to right: the name (10..150), "-" (160..216), the slider (230..452, its handle
    // reaching 12 past either end), "+" (466..522), the value (538..644): 16 units between
    // "+" and the value, which has room for "100%" at the larger text's size as DejaVu draws
    // it (about 96 units).
    W::Label(W::Box("Label", r, {0, 0.5f}, {10, 0}, {140, 50}), v.label, 30, TextAnchor::MiddleLeft, Color::white());
    Slider* slider = VolumeSlider(r, {16, 0}, 222);
    *v.slider = slider;
    auto change = v.change;
    slider->onValueChanged.AddListener([self, change](float value) {
      if (SettingPopup* p = self.get()) change(*p, value);
    });
    Handle<Slider> s(slider);
    Button* minus = W::MakeButton("Less", r, {0.5f, 0.5f}, {-137, 0}, {56, 56}, "-",
                                  [self, s] {
                                    if (SettingPopup* p = self.get()) p->Nudge(s.get(), -SettingPopup::k_SliderStep);
                                  },
                                  W::Style::Secondary);
    Button* plus = W::MakeButton("More", r, {0.5f, 0.5f}, {169, 0}, {56, 56}, "+",
                                 [self, s] {
                                   if (SettingPopup* p = self.get()) p->Nudge(s.get(), SettingPopup::k_SliderStep);
                                 },
                                 W::Style::Secondary);
    *v.value = W::Label(W::Box("Value", r, {1, 0.5f}, {-6, 0}, {106, 50}), "100%", 28, TextAnchor::MiddleRight, W::kSoftText);
    (*v.value)->wrap = false;
    keys.emplace_back(minus);
    keys.emplace_back(plus);
    y -= 70;
  }
  return y;
}

// The two switches side by side; both join `keys`.
void BuildSwitches(SettingPopup* popup, Transform* b, float y, std::vector<Handle<Button>>& keys) {
  RectTransform* switches = W::Box("Switches", b, {0.5f, 1}, {0, y}, {650, 64});
  Transform* sw = switches->transform();
  // Room for "Reduced motion" as DejaVu draws it at the larger text's size (220 units).
  W::Label(W::Box("MotionLabel", sw, {0, 0.5f}, {10, 0}, {232, 50}), "Reduced motion", 27, TextAnchor::MiddleLeft,
           Color::white())
      ->wrap = false;
  popup->reducedMotionButton = W::MakeButton("ReducedMotion", sw, {0, 0.5f}, {250, 0}, {96, 56}, "Off",
                                             W::On<SettingPopup>(popup, [](SettingPopup& p) { p.ToggleReducedMotion(); }),
                                             W::Style::Secondary);
  W::Label(W::Box("TextLabel", sw, {0, 0.5f}, {372, 0}, {170, 50}), "Larger text", 27, TextAnchor::MiddleLeft,
           Color::white())
      ->wrap = false;
  popup->largeTextButton = W::MakeButton("LargeText", sw, {1, 0.5f}, {-10, 0}, {96, 56}, "Off",
                                         W::On<SettingPopup>(popup, [](SettingPopup& p) { p.ToggleLargeText(); }),
                                         W::Style::Secondary);
  keys.emplace_back(popup->reducedMotionButton.get());
  keys.emplace_back(popup->largeTextButton.get());
}

// The bottom row: delete, website, close; all three join `keys`.
void BuildBottomRow(SettingPopup* popup, Transform* b, std::vector<Handle<Button>>& keys) {
  Button* del = W::MakeButton("Delete", b, {0.5f, 0}, {-215, 22}, {220, 70}, "Delete progress",
                              W::On<SettingPopup>(popup, [](SettingPopup& p) { p.DeleteData(); }), W::Style::Secondary);
  W::CaptionOf(del)->fontSize = 25;
  Button* site = W::MakeButton("Website", b, {0.5f, 0}, {0, 22}, {190, 70}, "Website", [] {}, W::Style::Secondary);
  site->onClick.RemoveAllListeners();
  OpenURL* url = site->gameObject()->AddComponent<OpenURL>();
  url->websiteAddress = SettingsPanel::kWebsite;
  site->onClick.AddListener(W::On<OpenURL>(url, [](OpenURL& u) { u.OpenURLOnClick(); }));
  Button* close = W::MakeButton("Close", b, {0.5f, 0}, {215, 22}, {200, 70}, "Close",
                                W::On<SettingPopup>(popup, [](SettingPopup& p) { p.Close(); }));
  keys.emplace_back(del);
  keys.emplace_back(site);
  keys.emplace_back(close);
}

// ---- the confirmation ----

// Over the popup, hidden until "Delete progress" asks.
DataDeleteConfirmation* BuildConfirmation(Transform* w) {
  RectTransform* ask = W::Fill("DeleteConfirmation", w);
  W::Panel(ask, {0.0f, 0.0f, 0.0f, 0.55f});
  RectTransform* askBox = W::Box("Panel", ask->transform(), {0.5f, 0.5f}, {0, 0}, {620, 340});
  W::Panel(askBox, {0.16f, 0.12f, 0.16f, 1.0f});
  Transform* a = askBox->transform();
  DataDeleteConfirmation* confirm = ask->gameObject()->AddComponent<DataDeleteConfirmation>();
  Text* question = W::Label(W::Box("Question", a, {0.5f, 1}, {0, -26}, {560, 180}), confirm->question, 30,
                            TextAnchor::UpperCenter, Color::white());
  question->wrap = true;
  confirm->message = question;
  Button* keep = W::MakeButton("Keep", a, {0.5f, 0}, {-140, 28}, {260, 76}, "Keep my progress",
                               W::On<DataDeleteConfirmation>(confirm, [](DataDeleteConfirmation& c) { c.Deny(); }));
  W::CaptionOf(keep)->fontSize = 26;
  Button* yes = W::MakeButton("Delete", a, {0.5f, 0}, {150, 28}, {220, 76}, "Delete",
                              W::On<DataDeleteConfirmation>(confirm, [](DataDeleteConfirmation& c) { c.Confirm(); }),
                              W::Style::Secondary);
  if (Image* img = yes->image()) img->color = {0.72f, 0.18f, 0.16f, 1.0f};
  ButtonNavigator* askKeys = ask->gameObject()->AddComponent<ButtonNavigator>();
  askKeys->columns = 2;
  askKeys->buttons = {keep, yes};
  askKeys->highlight = W::Highlight(a);
  ask->gameObject()->SetActive(false);
  return confirm;
}

}  // namespace

// ---- the popup ----

SettingPopup* SettingsPanel::Build(AudioMixerPtr mixer) {
  Transform* canvas = W::Canvas("SettingsCanvas", kSortingOrder);
  RectTransform* whole = W::Fill("SettingsPopup", canvas);
  W::Panel(whole, {0.0f, 0.0f, 0.0f, 0.6f});  // dims the loadout and takes every press
  Transform* w = whole->transform();
  SettingPopup* popup = whole->gameObject()->AddComponent<SettingPopup>();
  popup->mixer = std::move(mixer);

  RectTransform* box = W::Box("Panel", w, {0.5f, 0.5f}, {0, 0}, {690, 640});
  W::Panel(box, W::kPanel);
  Transform* b = box->transform();
  W::ShadowLabel(W::Box("Title", b, {0.5f, 1}, {0, -18}, {600, 70}), "SETTINGS", 52, TextAnchor::MiddleCenter, W::kAccent);

  std::vector<Handle<Button>> keys;  // in rows of two for the arrow keys
  float y = BuildVolumes(popup, b, -104, keys);
  BuildSwitches(popup, b, y - 6, keys);
  y -= 80;
  Text* folder = W::Label(W::Box("DataFolder", b, {0.5f, 1}, {0, y}, {640, 100}), "", 21, TextAnchor::UpperLeft,
                          W::kSoftText);
  folder->wrap = true;
  popup->dataFolderText = folder;
  BuildBottomRow(popup, b, keys);

  ButtonNavigator* nav = whole->gameObject()->AddComponent<ButtonNavigator>();
  nav->columns = 2;
  nav->buttons = keys;
  nav->highlight = W::Highlight(b);
  popup->navigator = nav;

  popup->confirmationPopup = BuildConfirmation(w);
  whole->gameObject()->SetActive(false);
  return popup;
}
