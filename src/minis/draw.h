#pragma once
// A scratch-off sprite: holding the primary pointer over it erases its pixels to
// transparent along the pointer's path with a round brush of radius `erSize` pixels.
//
// Before the first frame the sprite's texture is copied into an editable texture (the
// source is never changed) and the renderer shows a sprite over the copy, pivot centred.
// Every frame the pointer is held over a 2D volume, the brush erases the capsule between
// the stroke's position in the previous frame and this one (a disc on a stroke's first
// frame), so a fast stroke leaves no gaps. A stroke that leaves the sprite and comes back
// goes on from where it left. Only pixels inside the texture are ever written, and a frame
// that changes no pixel uploads nothing.
//
// Pixel coordinates: x right, y up from the texture's lower-left corner; the pointer's hit
// maps across the hit volume's world box onto the whole texture.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class draw final : public engine::Behaviour {
  ENGINE_COMPONENT(draw)
 public:
  engine::Color zeroAlpha{0, 0, 0, 0};  // what the brush writes
  int erSize = 20;                      // brush radius, pixels

  // Run-time state (a copy starts without any).
  engine::Fresh<engine::RaycastHit2D> hit;          // the last hit under the pointer
  engine::Fresh<engine::SpriteRenderer*> spriteRend; // own renderer, found before the first frame
  engine::Fresh<glm::ivec2> lastPos;                 // brush pixel in the stroke's last frame
  engine::Fresh<bool> Drawing;                       // a stroke is in progress

  void Start() override;
  void Update() override;
  // Erases along the segment from `lastPos` to the pixel under `hit`.
  void UpdateTexture();

  // The editable texture (null before the first frame or when there was no sprite) and the
  // working pixels (index x + width·y, bottom row first).
  const engine::TexturePtr& texture() const { return *m_Texture; }
  const std::vector<engine::Color>& colors() const { return *m_Colors; }
  // Pixels erased so far.
  int64_t erasedPixels() const { return *m_Erased; }

 private:
  engine::Fresh<engine::TexturePtr> m_Texture;
  engine::Fresh<std::vector<engine::Color>> m_Colors;
  engine::Fresh<engine::SpritePtr> m_Sprite;  // the sprite over m_Texture
  engine::Fresh<int64_t> m_Erased;
};
