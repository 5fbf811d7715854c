#pragma once
// Small pictures drawn in code: a picture is a function over [-1, 1]² (y up) sampled four
// times a pixel (on a 2 x 2 grid inside it) into a kSize x kSize texture with clamped
// edges, which gives shapes a soft edge one pixel wide. Three ways to say what a sample
// shows:
//   Coverage  one colour where a test holds: the pixel keeps the colour, its alpha is the
//             colour's alpha times the share of samples covered
//   Layers    several colours: the first layer whose test holds paints the sample; the pixel
//             is the mean of the painted samples (weighted by their alpha) in straight
//             colour, with the covered share as alpha
//   Average   a colour for every sample: the pixel is their mean

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

class SpriteArt {
 public:
  static constexpr int kSize = 64;  // pixels a side

  using Covers = std::function<bool(float, float)>;
  struct Layer {
    engine::Color color;
    Covers inside;
  };

  static engine::SpritePtr Coverage(const char* name, const engine::Color& color, const Covers& inside);
  static engine::SpritePtr Layers(const char* name, const std::vector<Layer>& layers);
  static engine::SpritePtr Average(const char* name, const std::function<engine::Color(float, float)>& colour);

 private:
  // The picture whose pixel `pixel` makes from the pixel's four sample points.
  static engine::SpritePtr Rasterise(const char* name,
                                     const std::function<engine::Color(const engine::Vector2 (&samples)[4])>& pixel);
};
