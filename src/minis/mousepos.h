#pragma once
// A picture that follows the pointer on a canvas: every frame the pointer's screen point is
// taken into the canvas's rectangle and the image's pivot is put there.

#include "minis/PointerTrack.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

class mousepos final : public engine::Behaviour {
  ENGINE_COMPONENT(mousepos)
 public:
  engine::Handle<engine::Canvas> parentCanvasOfImageToMove;
  engine::Handle<engine::Image> imageToMove;

  void Update() override;

 private:
  engine::Fresh<PointerTrack> m_Pointer;  // a lifted finger leaves the picture where it was
};
