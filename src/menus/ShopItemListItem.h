#pragma once
// One row of a shop list (the behaviour of the row template): the good's picture, name,
// prices and buy button. The lists fill it in when a row instance is ready; the header rows
// of the accessories list use the same behaviour with only `nameText` set.
//
// The premium price shows in a group of its own (the parent of `premiumText`), hidden when
// the good costs no premium. The buy button's caption is the text on its first child.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ShopItemListItem final : public engine::Component {
  ENGINE_COMPONENT(ShopItemListItem)
 public:
  engine::Handle<engine::Image> icon;         // the good's picture
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> pricetext;     // fishbones
  engine::Handle<engine::Text> premiumText;   // premium; its parent is the premium group
  engine::Handle<engine::Button> buyButton;   // its first child carries the caption
  engine::Handle<engine::Text> countText;     // owned count (power-ups only)
  engine::SpritePtr buyButtonSprite;          // the button's normal picture
  engine::SpritePtr disabledButtonSprite;     // the button's picture once the good is owned
  // Shown on the picture when a good has none: the first letter of its name. May be null.
  engine::Handle<engine::Text> iconLetter;
  engine::Color letterTileColor{0.86f, 0.8f, 0.7f, 1.0f};  // the picture's colour behind the letter

  // The caption text of the buy button (on its first child); null when there is none.
  engine::Text* buyCaption() const;
  // Shows `sprite` as the picture, or, with none, a plain tile with the name's first letter.
  void SetIcon(const engine::SpritePtr& sprite, const std::string& name);
};
