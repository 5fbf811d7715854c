#pragma once
// The renderer's GLSL ES 3.00 programs, one per shader kind, compiled from one source with
// a define per kind, and their uniform locations.
//
// Vertex attributes (the same locations for every program):
//   0 position (vec3)   1 normal (vec3)   2 uv (vec2)   3 colour (vec4)
//   4..7 model matrix columns (per instance)   8 tint (vec4, per instance)
//   9 uv rectangle (vec4: offset xy, scale zw; per instance, sprites)
// Attributes a mesh lacks read the constant values the renderer sets (normal up, white).
//
// What every 3D program does (lit, unlit, sprite, particles):
//   bending  world positions drop and slide with the squared horizontal distance d2 from
//            the camera: p -= (_Curvature.xyz + (0, 0.05 * _CurveStrength, 0)) * d2, so the
//            default curvature (0, 0.0005, 0) lowers a point 100 units ahead by 5 units and
//            a strength of 0.01 does the same;
//   fog      the scene fog (linear, exponential, exponential squared) by distance from the
//            camera, as RenderSettings::FogFactor computes it;
//            (materials with the float "_NoFog" at 1 are not fogged: skies drawn as meshes);
//   blinking materials with the float "_Blink" (0..1) flash towards white by
//            0.65 x "_Blink" x the global "_BlinkingValue" (characters while invincible).
// Lit adds one directional light in two bands with a narrow soft step (cel shading), the
// ambient (flat, or sky light from above and bounce from below), and up to 4 point lights
// (per vertex, fading to nothing at their range); texture and vertex colour multiply the
// material colour in every kind. The Shadow variants of Lit take the sun away where the
// sun's shadow map (ShadowCaster, depth only) sees something nearer the sun; Outline draws
// a mesh inside out, pushed a few pixels out along its normals, in one ink colour. Lighting, blinking and fog are
// worked out per vertex so a fragment costs one texture read and one multiply-add (see
// GlShaderLibrary.cpp); the Plain variants skip the texture read for untextured materials.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/GlShaderLibrary.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <string>

#include "platform/render/Shader.h"

namespace engine {

enum GlAttrib : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribColor = 3,
  kAttribModel0 = 4,  // 4..7
  kAttribTint = 8,
  kAttribUvRect = 9,
};

struct GlProgram {
  GLuint id = 0;
  // 3D
  GLint viewProj = -1, cameraPos = -1, texST = -1, curvature = -1, fogParams = -1, fogColor = -1;
  GLint color = -1, mainTex = -1, lightDir = -1, lightColor = -1, ambient = -1, blink = -1, noFog = -1;
  // sky
  GLint invViewProj = -1, skyRotation = -1, skyTint = -1, skyExposure = -1, skyHasTex = -1;
  // UI
  GLint screenSize = -1;
  // light and shadow
  GLint ambientSky = -1, ambientGround = -1, pointCount = -1, pointPos = -1, pointColor = -1;
  GLint shadowViewProj = -1, shadowBias = -1, shadowParams = -1, shadowMap = -1, outlineWidth = -1;
  uint64_t globalsStamp = 0;  // the frame/camera whose globals were last uploaded
};

// LitPlain and UnlitPlain are Lit and Unlit without a texture read, for materials without a
// texture (most of the game's shapes): a software rasteriser pays for every sample.
// SkyPlain is the sky without a panorama: software rasterisers run both sides of a branch,
// so the texture path (atan, asin, a texture read) costs every sky pixel unless compiled out.
// UIPlain is UI for untextured quads (panels, backings, covers): plain vertex colour.
// LitShadow and LitPlainShadow receive the sun's shadow; ShadowCaster writes depth from the
// sun; Outline is the ink rim of outlined materials.
enum class GlProgramKind {
  Lit, Unlit, Sprite, Particles, Sky, UI, LitPlain, UnlitPlain, SkyPlain, UIPlain,
  LitShadow, LitPlainShadow, ShadowCaster, Outline, Count
};

// The texture unit the shadow map stays bound to.
constexpr int kShadowMapUnit = 1;

class GlShaderLibrary {
 public:
  GlShaderLibrary() = default;
  ~GlShaderLibrary();
  GlShaderLibrary(const GlShaderLibrary&) = delete;
  GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

  // Compiles and links every program; false (with error()) when one fails.
  bool Build();
  void Release();
  GlProgram& Get(GlProgramKind kind) { return m_Programs[static_cast<int>(kind)]; }
  static GlProgramKind ForShader(ShaderKind kind);
  // The variant receiving the sun's shadow, for Lit and LitPlain; others unchanged.
  static GlProgramKind Shadowed(GlProgramKind kind);
  // The variant without a texture read, for Lit and Unlit; others unchanged.
  static GlProgramKind Plain(GlProgramKind kind);
  const std::string& error() const { return m_Error; }

 private:
  bool BuildOne(GlProgramKind kind, const char* defines, const char* vs, const char* fs);
  GlProgram m_Programs[static_cast<int>(GlProgramKind::Count)];
  std::string m_Error;
};

}  // namespace engine
