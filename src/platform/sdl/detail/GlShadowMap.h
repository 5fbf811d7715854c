#pragma once
// The sun's shadow map: a depth texture seen from the sun over a box of the near world, fitted
// to a camera each pass.
//
// The box is a sphere's worth of light space (so it does not change size as the camera
// turns) around the ground a little behind the camera to `distance` units ahead of it, its
// centre snapped to whole texels of the map (so shadow edges do not crawl as the camera
// moves). Receivers sample it with hardware-filtered comparisons (see GlShaderLibrary).

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/GlShadowMap.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace engine {

class GlShadowMap {
 public:
  static constexpr int kSize = 384;  // texels a side (about 8 cm each over the near street)

  GlShadowMap() = default;
  ~GlShadowMap() { Release(); }
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Fits the box: camera at `camPos` looking along `forward`, the sun travelling along
  // `lightTravel` (unit), shadows reaching `distance` units ahead. Pure maths, no GL.
  void Fit(const Vector3& camPos, const Vector3& forward, const Vector3& lightTravel, float distance);
  // Whether world box `b` (as drawn, after the bend the caller grew it by) reaches into the box.
  bool Overlaps(const Bounds& b) const;
  // World to clip space of the map (for drawing casters), and to its [0, 1] cube (receivers).
  const Matrix4x4& viewProj() const { return m_ViewProj; }
  const Matrix4x4& lookup() const { return m_Lookup; }
  // World units one texel covers.
  float texelWorld() const { return m_TexelWorld; }

  // Makes the texture and framebuffer on first use; needs a current context. False when the
  // driver cannot (shadows are then left out).
  bool Ensure();
  GLuint framebuffer() const { return m_Fbo; }
  GLuint texture() const { return m_Texture; }
  void Release();

 private:
  Matrix4x4 m_View{1}, m_ViewProj{1}, m_Lookup{1};
  float m_Radius = 1, m_Depth = 1, m_TexelWorld = 1;
  GLuint m_Fbo = 0, m_Texture = 0;
  bool m_Failed = false;
};

}  // namespace engine
