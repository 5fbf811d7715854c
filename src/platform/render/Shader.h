#pragma once
// Shader kinds and shader values addressed by name.
//
// Shader::PropertyToID turns a property name ("_Color", "_Curvature") into a small integer
// once, so per-frame code sets values without hashing strings. Ids are process-wide and
// stable for the life of the process. Global values (SetGlobalFloat and the like) belong to
// the current engine's RenderSystem; every shader reads them (the world-bending and blinking
// effects set them every frame). Without an engine the calls log an error and do nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {

// What the backend draws a material with.
enum class ShaderKind : uint8_t {
  Lit,        // diffuse lighting from the directional lights plus ambient, fog
  Unlit,      // colour x texture, fog
  Sky,        // drawn behind everything, no depth write, reads "_Rotation" (degrees), "_Tint"
  Sprite,     // colour x texture with alpha blending, no lighting
  Particles,  // additive or alpha blended camera-facing quads
  UI,         // screen-space widgets
};

class Shader {
 public:
  static int PropertyToID(std::string_view name);
  // The name an id was made from; empty for an unknown id.
  static const std::string& IdToName(int id);

  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalFloat(int id, float value);
  // 0 when the value was never set.
  static float GetGlobalFloat(std::string_view name);
  static float GetGlobalFloat(int id);
  static void SetGlobalVector(std::string_view name, const Vector4& value);
  static void SetGlobalVector(int id, const Vector4& value);
  // (0, 0, 0, 0) when never set.
  static Vector4 GetGlobalVector(std::string_view name);
  static Vector4 GetGlobalVector(int id);
  static void SetGlobalColor(std::string_view name, const Color& value);
  static void SetGlobalColor(int id, const Color& value);
  static Color GetGlobalColor(std::string_view name);
  static Color GetGlobalColor(int id);
  static bool HasGlobal(int id);
};

}  // namespace engine
