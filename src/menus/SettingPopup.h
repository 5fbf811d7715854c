#pragma once
// The settings popup of the loadout: the master, music and sound-effect volumes, reduced
// motion and larger text, the data folder (where the save and the screenshots are), a
// button that asks to delete the progress, and the game's web address.
//
// Volumes: a slider's 0..1 is -80..0 dB, linearly (0.5 is -40 dB). Moving a slider sets the
// mixer's level at once and the player data's volume, but the save is written only when
// the popup closes: a game ended before that starts with the volumes of before. Opening
// reads the mixer (which the music player filled from the save at start-up), so the sliders
// always show what is heard; nothing is written then, so a save whose volumes were never
// set, not numbers, or out of range keeps them until the player moves a slider.
//
// Reduced motion and larger text take effect at once and are saved (in their own file,
// DisplaySettings) when the popup closes, with the volumes.
//
// Keys and gamepad: Escape or B closes the popup.
//
// Sections: constants and fields; operations; volumes.

#include <cstdint>
#include <string>

#include "audio/VolumeScale.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

class DataDeleteConfirmation;

class SettingPopup final : public engine::Behaviour {
  ENGINE_COMPONENT(SettingPopup)
 public:
  static constexpr float k_MinVolume = VolumeScale::k_MinVolume;  // dB at a slider's 0
  static constexpr const char* k_MasterVolumeFloatName = "MasterVolume";
  static constexpr const char* k_MusicVolumeFloatName = "MusicVolume";
  static constexpr const char* k_MasterSFXVolumeFloatName = "MasterSFXVolume";
  static constexpr float k_SliderStep = 0.1f;  // what the - and + buttons move a slider by

  // ---- scene fields (null where a scene leaves one out) ----
  engine::AudioMixerPtr mixer;  // null: the music player's (none: the sliders move nothing heard)
  engine::Handle<engine::Slider> masterSlider, musicSlider, masterSFXSlider;
  engine::Handle<engine::Text> masterValue, musicValue, masterSFXValue;  // "75%" beside each slider
  engine::Handle<engine::Behaviour> loadoutState;  // the loadout (a LoadoutControls)
  engine::Handle<DataDeleteConfirmation> confirmationPopup;
  // Switches whose caption (the text on their first child) reads "On" or "Off".
  engine::Handle<engine::Button> reducedMotionButton, largeTextButton;
  engine::Handle<engine::Text> dataFolderText;  // the data folder, and a kept old save
  // The popup's own key navigation (may be null): switched off while the confirmation shows.
  engine::Handle<engine::Behaviour> navigator;

  // ---- operations ----
  void Open();
  // Reads the mixer's three levels and puts the sliders there (without telling them).
  void UpdateUI();
  void MasterVolumeChangeValue(float value);
  void MusicVolumeChangeValue(float value);
  void MasterSFXVolumeChangeValue(float value);
  // Moves a slider by `step` (the - and + buttons); it tells its listeners.
  void Nudge(engine::Slider* slider, float step);
  void ToggleReducedMotion();
  void ToggleLargeText();
  // Saves the volumes (the player data) and the display settings, then hides the popup.
  void Close();
  // Opens the confirmation with the loadout as its owner.
  void DeleteData();

  bool isOpen() const;
  // Open, or closed during this frame: the screen below leaves this frame's keys alone (the
  // Escape that closed the popup must not also leave the loadout).
  bool keysTaken() const;

  // ---- volumes ----
  // -80 x (1 - value), the value kept within 0..1 (a value that is not a number counts as 0).
  static float ToDecibels(float sliderValue);
  // value / 80 + 1, kept within 0..1 (a level that is not a number shows as 0).
  static float ToSlider(float decibels);

  void Update() override;

 private:
  engine::AudioMixer* Mixer() const;
  void ChangeVolume(const char* parameter, float value, float& member, float& saved, engine::Text* label);
  void ShowSwitches();
  void ShowDataFolder();

  struct Volumes {
    float master = 0, music = 0, sfx = 0;  // dB: m_MasterVolume, m_MusicVolume, m_MasterSFXVolume
  };
  engine::Fresh<Volumes> m_Volumes;
  struct State {
    int32_t closedFrame = -1;
  };
  engine::Fresh<State> m_State;
};
