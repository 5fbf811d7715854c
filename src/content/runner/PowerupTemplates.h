#pragma once
// The four power-ups as they appear on the track and in the registry, built from simple
// shapes, nearly a lane wide: each template floats 0.7 units over the road on the power-up layer (10) with a
// trigger box, turns slowly over a glowing disc, and carries its power-up behaviour with
// its authored values (duration, icon, sound while active, activation effect). Register()
// puts the templates and their effects in the catalog under their own names and the
// registry ("ConsumableDatabase") listing the four.
//
//   "PowerupMagnet"      CoinMagnet        a red horseshoe magnet with silver tips   15 s
//   "PowerupDoubler"     Score2Multiplier  a lime-green "x2"                          15 s
//   "PowerupInvincible"  Invincibility     a gold star                                 8 s
//   "PowerupLife"        ExtraLife         a pink heart with a white plus              1 s
//
// The activation effects: "MagnetEffect" (red and silver sparks round the body, looping),
// "DoublerEffect" (green sparkles rising, looping), "InvincibleEffect" (gold glitter,
// looping) and "LifeEffect" (a burst of pink hearts, once: it removes itself).

class PowerupTemplates {
 public:
  static constexpr const char* kMagnet = "PowerupMagnet";
  static constexpr const char* kDoubler = "PowerupDoubler";
  static constexpr const char* kInvincible = "PowerupInvincible";
  static constexpr const char* kLife = "PowerupLife";

  static constexpr float kMagnetDuration = 15.0f;      // seconds
  static constexpr float kDoublerDuration = 15.0f;
  static constexpr float kInvincibleDuration = 8.0f;
  static constexpr float kLifeDuration = 1.0f;         // the icon shows while the jingle plays

  // Builds the templates, their effects and the registry and registers them (again).
  static void Register();
};
