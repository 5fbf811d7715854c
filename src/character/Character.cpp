/*
 * Switches a character's accessory objects on or off by list index.
 */
#include "character/Character.h"

#include "platform/core/GameObject.h"

void Character::SetupAccesory(int accessory) {
  for (size_t i = 0; i < accessories.size(); ++i) {
    CharacterAccessories* a = accessories[i].get();
    if (!a) continue;  // an accessory destroyed with its object
    // With accessory 1 of three, this passes false, true, false.
    a->gameObject()->SetActive(static_cast<int>(i) == accessory);
  }
}
