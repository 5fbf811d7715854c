#pragma once
// What the shop and the settings' popups ask of the loadout screen, which lives in the flow
// above the menus: refreshing its choices (after a purchase or a deleted progress) and
// dropping the chosen power-up. The loadout says when it is the top screen (SetOnTop on
// entering, null on leaving), so closing the shop refreshes it only then.

namespace engine {
class Behaviour;
}  // namespace engine

class LoadoutControls {
 public:
  // Re-populates the power-up selector, the character and the theme.
  virtual void Refresh() = 0;
  // No power-up is chosen for the next run any more.
  virtual void UnequipPowerup() = 0;

  // The loadout while it is the top screen; null otherwise (also once it is destroyed).
  static LoadoutControls* onTop();
  // `loadout` is the loadout's behaviour, which must also be a LoadoutControls (anything else
  // counts as none); null: the loadout is not on top.
  static void SetOnTop(engine::Behaviour* loadout);
  // The LoadoutControls of a behaviour; null for null or for a behaviour that is not one.
  static LoadoutControls* Of(engine::Behaviour* behaviour);

 protected:
  LoadoutControls() = default;
  LoadoutControls(const LoadoutControls&) = default;
  LoadoutControls& operator=(const LoadoutControls&) = default;
  ~LoadoutControls() = default;
};
