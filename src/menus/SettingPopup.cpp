/*
 * Moves settings between the popup's controls, the audio mixer, the player data and the display
 * settings. Opening fills the controls from the mixer and the current display settings; a slider
 * change goes to the mixer and to the player data in memory; Close() is the step that writes both
 * records out. Update() runs beside this to decide whether the popup or its delete confirmation
 * answers the back key, and to keep the popup's key navigation off while the confirmation is open.
 */
#include "menus/SettingPopup.h"

// Sections: operations; volumes; the switches and the data folder.

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/MusicPlayer.h"
#include "audio/VolumeScale.h"
#include "menus/DataDeleteConfirmation.h"
#include "menus/DisplaySettings.h"
#include "menus/LoadoutControls.h"
#include "menus/SaveFailureNotice.h"
#include "minis/BackOnEscape.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

namespace {

// Null when the button is absent, has no child, or its first child has no Text; callers then leave
// the caption alone.
Text* CaptionOf(Button* b) {
  if (!b || b->transform()->childCount() == 0) return nullptr;
  return b->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
}

void ShowPercent(Text* label, float sliderValue) {
  // Rounded rather than cut off: -25 dB gives a slider value of 0.6875, which reads "69%" and not
  // "68%".
  if (label) label->text = std::to_string(static_cast<int>(std::lround(sliderValue * 100.0f))) + "%";
}

}  // namespace

// ---- operations ----

void SettingPopup::Open() {
  SaveFailureNotice::Ensure();  // closing saves
  gameObject()->SetActive(true);
  UpdateUI();
}

bool SettingPopup::isOpen() const { return gameObject()->activeSelf(); }

bool SettingPopup::keysTaken() const { return isOpen() || m_State->closedFrame == Time::frameCount(); }

void SettingPopup::UpdateUI() {
  Volumes& v = *m_Volumes;
  struct Row {
    const char* parameter;
    // A reference into m_Volumes, so the loop's assignment to r.level also updates the stored
    // level.
    float& level;
    Slider* slider;
    Text* label;
  } rows[] = {{k_MasterVolumeFloatName, v.master, masterSlider.get(), masterValue.get()},
              {k_MusicVolumeFloatName, v.music, musicSlider.get(), musicValue.get()},
              {k_MasterSFXVolumeFloatName, v.sfx, masterSFXSlider.get(), masterSFXValue.get()}};
  for (Row& r : rows) {
    // 0 dB is a slider at 1, so the row reads "100%" when there is no mixer at all, too.
    float level = 0.0f;  // full, for a mixer that does not have the level
    if (AudioMixer* m = Mixer()) m->GetFloat(r.parameter, level);
    r.level = level;
    // Without telling the slider's listeners: opening the popup changes nothing.
    if (r.slider) r.slider->SetValueWithoutNotify(ToSlider(r.level));
    // The silent set above runs no listener, so the label has to be written here. A mixer level of
    // -20 dB puts the slider at 0.75 and the label at "75%".
    ShowPercent(r.label, ToSlider(r.level));
  }
  ShowSwitches();
  ShowDataFolder();
}

void SettingPopup::Close() {
  // Without player data the volumes are not saved, but the popup still closes.
  if (PlayerData* pd = PlayerData::instance()) pd->Save();
  DisplaySettings::Save();
  if (DataDeleteConfirmation* c = confirmationPopup.get()) c->Close();
  gameObject()->SetActive(false);
  // Stamped for keysTaken(), which goes on answering true until the frame count moves on.
  m_State->closedFrame = Time::frameCount();
}

void SettingPopup::DeleteData() {
  DataDeleteConfirmation* c = confirmationPopup.get();
  if (!c) return;
  // The owner is the loadout wired in the scene; when that field yields none, the loadout that is
  // on top stands in.
  LoadoutControls* owner = LoadoutControls::Of(loadoutState.get());
  c->Open(owner ? owner : LoadoutControls::onTop());
  if (Behaviour* nav = navigator.get()) nav->setEnabled(false);  // the confirmation's keys only
}

void SettingPopup::Update() {
  DataDeleteConfirmation* c = confirmationPopup.get();
  // Read once, before the back key is handled, so one press either denies the confirmation or
  // closes the popup and cannot do both.
  const bool confirming = c && c->isOpen();
  // The navigator should be enabled exactly when the confirmation is closed, so equal values mean
  // it is in the wrong state. This also turns it back on after the confirmation closes by itself.
  if (Behaviour* nav = navigator.get(); nav && nav->enabled() == confirming) nav->setEnabled(!confirming);
  if (!BackOnEscape::BackPressed()) {
    // The data folder line also tells where a deletion kept the old save.
    if (c && !confirming && !c->keptSave().empty() && dataFolderText && dataFolderText->text.find(c->keptSave()) == std::string::npos)
      ShowDataFolder();
    return;
  }
  if (confirming)
    c->Deny();
  else
    Close();
}

// ---- volumes ----

float SettingPopup::ToDecibels(float sliderValue) { return VolumeScale::ToDecibels(sliderValue); }

float SettingPopup::ToSlider(float decibels) { return VolumeScale::ToSlider(decibels); }

// The popup's own mixer wins over the music player's. Null when neither exists, so callers test
// the result.
AudioMixer* SettingPopup::Mixer() const {
  if (mixer) return mixer.get();
  MusicPlayer* music = MusicPlayer::instance();
  return music ? music->mixer.get() : nullptr;
}

// Shared by the three volume handlers. `member` is the popup's copy in dB and `saved` is the
// player data's field, changed in memory only.
void SettingPopup::ChangeVolume(const char* parameter, float value, float& member, float& saved, Text* label) {
  member = ToDecibels(value);
  if (AudioMixer* m = Mixer()) m->SetFloat(parameter, member);
  saved = member;
  // Computed back from the stored level, so the label shows the value after clamping: an input of
  // 1.2 becomes 0 dB and reads "100%".
  ShowPercent(label, ToSlider(member));
}

void SettingPopup::MasterVolumeChangeValue(float value) {
  PlayerData* pd = PlayerData::instance();
  // Takes the write meant for the save when there is no player data; the mixer and the label still
  // follow the slider.
  float ignored = 0;
  ChangeVolume(k_MasterVolumeFloatName, value, m_Volumes->master, pd ? pd->masterVolume : ignored, masterValue.get());
}

void SettingPopup::MusicVolumeChangeValue(float value) {
  PlayerData* pd = PlayerData::instance();
  float ignored = 0;
  ChangeVolume(k_MusicVolumeFloatName, value, m_Volumes->music, pd ? pd->musicVolume : ignored, musicValue.get());
}

void SettingPopup::MasterSFXVolumeChangeValue(float value) {
  PlayerData* pd = PlayerData::instance();
  float ignored = 0;
  ChangeVolume(k_MasterSFXVolumeFloatName, value, m_Volumes->sfx, pd ? pd->masterSFXVolume : ignored,
               masterSFXValue.get());
}

// The sum is rounded to a whole number of steps, so a slider at 0.72 nudged by 0.1 goes to 0.8,
// not 0.82. The clamp then holds a press at either end in place.
void SettingPopup::Nudge(Slider* slider, float step) {
  if (!slider) return;
  // Steps land on tenths, so ten presses always reach an end.
  const float next = std::round((slider->value() + step) / k_SliderStep) * k_SliderStep;
  slider->setValue(std::clamp(next, 0.0f, 1.0f));
}

// ---- the switches and the data folder ----

void SettingPopup::ToggleReducedMotion() {
  // current() is changed in place, so Apply() and ShowSwitches() below both work from the flipped
  // value.
  DisplaySettings::current().reducedMotion = !DisplaySettings::current().reducedMotion;
  DisplaySettings::Apply();
  ShowSwitches();
}

void SettingPopup::ToggleLargeText() {
  DisplaySettings::current().largeText = !DisplaySettings::current().largeText;
  DisplaySettings::Apply();
  ShowSwitches();
}

void SettingPopup::ShowSwitches() {
  const DisplaySettings& s = DisplaySettings::current();
  if (Text* t = CaptionOf(reducedMotionButton.get())) t->text = s.reducedMotion ? "On" : "Off";
  if (Text* t = CaptionOf(largeTextButton.get())) t->text = s.largeText ? "On" : "Off";
}

// Rebuilds the whole text each time, so repeated calls never add the kept-save line twice. Once
// that line is in, Update() finds the path in the text and stops calling this.
void SettingPopup::ShowDataFolder() {
  Text* t = dataFolderText.get();
  if (!t) return;
  t->text = "Save and screenshots: " + Application::persistentDataPath();
  if (const DataDeleteConfirmation* c = confirmationPopup.get(); c && !c->keptSave().empty())
    t->text += "\nDeleted progress kept as " + c->keptSave();
}
