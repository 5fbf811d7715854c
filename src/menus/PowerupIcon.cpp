#include "menus/PowerupIcon.h"

#include "character/Consumable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

void PowerupIcon::Start() {
  if (engine::Image* img = icon.get())
    if (Consumable* c = linkedConsumable.get()) img->sprite = c->icon;
}

void PowerupIcon::Update() {
  Consumable* c = linkedConsumable.get();
  engine::Slider* s = slider.get();
  if (!c || !s) return;
  // A power-up without a duration has no time to show: the slider reads empty.
  const float left = c->duration > 0.0f ? 1.0f - c->timeActive() / c->duration : 0.0f;
  s->SetValueWithoutNotify(left);
}
