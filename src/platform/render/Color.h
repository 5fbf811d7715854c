/*
 * Colour values and their arithmetic. Float operators leave results unclamped, so sums and
 * products may pass 1 and keep their excess until Color32::ToByte cuts them to a byte. Color32
 * blends by converting to Color and back, which puts the rounding in one place. Both conversions
 * are implicit, so either type can be passed where the other is expected.
 */
#pragma once
// Colours. `Color` holds linear channels as floats in [0, 1] (values outside are allowed:
// HDR tints, additive particles); `Color32` is the 8-bit-per-channel form textures store.
// Both convert into each other; a float channel is clamped and rounded to the nearest byte.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

// Declared ahead because each type has a constructor taking the other.
struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Only declared here: Color32 is still incomplete, so its channels can't be read until after its
  // definition.
  constexpr Color(const Color32& c);  // bytes / 255

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }

  // Component-wise interpolation; t is clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return LerpUnclamped(a, b, t);
  }
  // A t outside 0..1 extrapolates: from 0 to 1 at t 1.5 gives 1.5.
  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }

  Vector4 toVector4() const { return {r, g, b, a}; }
  static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

  // These operators treat alpha like the other channels: adding two opaque colours gives alpha 2,
  // and scaling by 0.5 halves opacity too.
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  // Exact float comparison, so colours reached by different arithmetic may differ slightly and
  // compare unequal.
  constexpr bool operator==(const Color&) const = default;
  // Any index other than 0, 1 or 2 reaches alpha; there is no range check.
  float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  static Color32 Lerp(const Color32& a, const Color32& b, float t) {
    // Blending in floats rounds once, at the end: 0 and 255 at t 0.5 give 127.5, stored as 128.
    return Color32(Color::Lerp(Color(a), Color(b), t));
  }
  static uint8_t ToByte(float v) {
    // Clamping comes first because a value such as 1.5 would become 383 and wrap in the cast to a
    // byte.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }
  constexpr bool operator==(const Color32&) const = default;
};

constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color operator*(float s, const Color& c) { return c * s; }

}  // namespace engine
