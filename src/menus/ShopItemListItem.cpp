/*
 * Finds a row's buy caption and fills its picture area, with either the good's sprite or a
 * coloured tile bearing the first letter of its name.
 */
#include "menus/ShopItemListItem.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

Text* ShopItemListItem::buyCaption() const {
  Button* b = buyButton.get();
  if (!b || b->transform()->childCount() == 0) return nullptr;
  return b->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
}

void ShopItemListItem::SetIcon(const SpritePtr& sprite, const std::string& name) {
  if (Image* img = icon.get()) {
    img->sprite = sprite;
    // White leaves the sprite's own colours unchanged.
    img->color = sprite ? Color::white() : letterTileColor;
  }
  if (Text* letter = iconLetter.get()) {
    // The first character of the name, whole (a name may start with a multi-byte letter).
    size_t n = name.empty() ? 0 : 1;
    while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    // Cleared when there is a sprite, so no letter covers it. A first letter of two bytes gives n
    // = 2 and stays whole.
    letter->text = sprite ? std::string() : name.substr(0, n);
  }
}
