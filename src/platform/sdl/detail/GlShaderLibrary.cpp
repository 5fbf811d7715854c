#include "platform/sdl/detail/GlShaderLibrary.h"

// Sections: shader sources (world, sky, UI), compiling, uniform lookup.

#include <vector>

namespace engine {

namespace {

// ---- shader sources ----

// Everything but the texture is worked out per vertex (lighting, blinking, fog), so a
// fragment costs one optional texture read and one multiply-add: the software rasteriser
// of a CI machine and a phone's fill rate both pay per pixel. With directional light and
// the faceted shapes the game draws, per-vertex lighting looks the same as per-pixel.
//   final = tex x v_Mul + v_Add, where for colour c, blink b and fog factor f:
//   v_Mul = c x (1 - b) x f and v_Add = b x f + fogColour x (1 - f)
// which is mix(fogColour, mix(tex x c, white, b), f) rearranged.
const char* kWorldVs = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Model0;
layout(location = 5) in vec4 a_Model1;
layout(location = 6) in vec4 a_Model2;
layout(location = 7) in vec4 a_Model3;
layout(location = 8) in vec4 a_Tint;
layout(location = 9) in vec4 a_UvRect;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec4 u_TexST;      // material uv: xy scale, zw offset
uniform vec4 u_Curvature;  // xyz per-axis bend per squared unit of distance
uniform vec4 u_FogParams;  // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform vec3 u_FogColor;
uniform vec4 u_Color;
uniform float u_Blink;      // 0..1: how far towards white this material flashes now
uniform float u_NoFog;      // 1: this material is not fogged (a sky drawn as a mesh)
#ifdef KIND_LIT
uniform vec3 u_LightDir;    // towards the light, unit length
uniform vec3 u_LightColor;  // colour x intensity; black without a light
uniform vec3 u_AmbientSky;     // ambient of a surface facing up (the flat ambient: both the same)
uniform vec3 u_AmbientGround;  // ... facing down
uniform int u_PointCount;      // 0..4 point lights
uniform vec4 u_PointPos[4];    // xyz position, w 1 / range
uniform vec3 u_PointColor[4];  // colour x intensity
#endif
#ifdef SHADOWED
uniform mat4 u_ShadowViewProj;  // world to the shadow map's [0, 1] cube
uniform float u_ShadowBias;     // world units along the normal against self-shadowing
out vec3 v_ShadowPos;
out vec3 v_Sun;  // the sun's share of the colour, which the shadow map takes away
#endif
#ifdef KIND_OUTLINE
uniform vec2 u_ScreenSize;
uniform float u_OutlineWidth;  // pixels
#endif
#ifdef NO_TEXTURE
out vec4 v_Color;  // v_Mul + v_Add: without a texture one varying carries the whole colour
#else
out vec2 v_Uv;
out vec4 v_Mul;
out vec4 v_Add;
#endif
void main() {
  mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
  vec4 world = model * vec4(a_Position, 1.0);
  vec3 flat_ = world.xyz;  // before the bend: where lights and their ranges are
  vec3 rel = world.xyz - u_CameraPos;
  float dist = length(rel);
  float d2 = dot(rel.xz, rel.xz);
  world.xyz -= u_Curvature.xyz * d2;
  gl_Position = u_ViewProj * world;
#ifndef NO_TEXTURE
  vec2 uv = a_Uv * a_UvRect.zw + a_UvRect.xy;
  v_Uv = uv * u_TexST.xy + u_TexST.zw;
#endif
#ifdef KIND_OUTLINE
  // The ink is one colour: the mesh's own vertex colours do not tint it (read here rather
  // than switched off, so the outline's vertex layout is every other draw's).
  vec4 c = u_Color * a_Tint;
#else
  vec4 c = u_Color * a_Color * a_Tint;
#endif
#if defined(KIND_LIT) || defined(KIND_OUTLINE)
  // Inverse-transpose of a rotation-and-scale matrix, without a matrix inverse per vertex.
  vec3 s2 = vec3(dot(a_Model0.xyz, a_Model0.xyz), dot(a_Model1.xyz, a_Model1.xyz),
                 dot(a_Model2.xyz, a_Model2.xyz));
  vec3 n = normalize(mat3(model) * (a_Normal / max(s2, vec3(1e-8))));
#endif
#ifdef KIND_LIT
  // Sky light from above and bounce from below; the sun in two bands with a narrow soft
  // step between them (cel shading); point lights wrap a little round their targets.
  vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
  vec3 sun = u_LightColor * smoothstep(0.0, 0.3, dot(n, u_LightDir));
  for (int i = 0; i < 4; ++i) {
    if (i >= u_PointCount) break;
    vec3 d = u_PointPos[i].xyz - flat_;
    float r = length(d);
    float a = clamp(1.0 - r * u_PointPos[i].w, 0.0, 1.0);
    ambient += u_PointColor[i] * (a * a * (0.35 + 0.65 * max(dot(n, d / max(r, 1e-4)), 0.0)));
  }
#ifdef SHADOWED
  vec3 sunPart = c.rgb * sun;
  c.rgb *= ambient;
  vec4 sp = u_ShadowViewProj * vec4(world.xyz + n * u_ShadowBias, 1.0);
  v_ShadowPos = sp.xyz;
#else
  c.rgb *= ambient + sun;
#endif
#endif
  // One exp for both exponential modes: a software vertex stage runs every side of a branch.
  float d = u_FogParams.y * dist;
  float f = exp(-(u_FogParams.x > 2.5 ? d * d : d));
  if (u_FogParams.x < 1.5) {
    float span = u_FogParams.w - u_FogParams.z;
    f = span > 0.0 ? (u_FogParams.w - dist) / span : (dist < u_FogParams.w ? 1.0 : 0.0);
    if (u_FogParams.x < 0.5) f = 1.0;
  }
  f = max(clamp(f, 0.0, 1.0), u_NoFog);
#ifdef KIND_OUTLINE
  // The shape drawn again inside out, each vertex pushed u_OutlineWidth pixels out along its
  // normal as the screen shows it: only a rim round the silhouette stays visible.
  vec4 tip = u_ViewProj * vec4(world.xyz + n * 0.05, 1.0);
  vec2 dir = tip.xy / tip.w - gl_Position.xy / gl_Position.w;
  float len = length(dir * u_ScreenSize);
  dir = len > 1e-5 ? dir * u_ScreenSize / len : vec2(0.0);
  gl_Position.xy += dir * (2.0 * u_OutlineWidth / u_ScreenSize) * gl_Position.w;
#endif
#ifdef KIND_PARTICLES
  // Particles fade out into the fog (additive ones would otherwise glow through it).
  vec4 mul = vec4(c.rgb * (1.0 - u_Blink), c.a) * f;
  vec4 add = vec4(vec3(u_Blink * f) * c.a, 0.0);
#else
  vec4 mul = vec4(c.rgb * ((1.0 - u_Blink) * f), c.a);
  vec4 add = vec4(vec3(u_Blink * f) + u_FogColor * (1.0 - f), 0.0);
#endif
#ifdef SHADOWED
  v_Sun = sunPart * ((1.0 - u_Blink) * f);
#endif
#ifdef NO_TEXTURE
  // Interpolation is linear, so adding before it gives what adding per fragment would.
  v_Color = mul + add;
#else
  v_Mul = mul;
  v_Add = add;
#endif
}
)";

// Shadowed variants add the sun back where the shadow map sees it: one read of the map's
// filtered comparison (four texels compared and blended: soft edges of a texel's width, 8 cm
// on the near street), lit outside the map's box. One read: a software rasteriser pays for
// every tap on every pixel of the road.
const char* kWorldFs = R"(
out vec4 o_Color;
#ifdef SHADOWED
uniform highp sampler2DShadow u_ShadowMap;
uniform vec4 u_ShadowParams;  // y strength (share of the sun taken)
in vec3 v_ShadowPos;
in vec3 v_Sun;
float Shadow() {
  vec3 p = v_ShadowPos;
  float s = texture(u_ShadowMap, p);
  vec3 q = abs(p - 0.5);
  float inside = step(max(q.x, max(q.y, q.z)), 0.5);
  return 1.0 - u_ShadowParams.y * inside * (1.0 - s);
}
#endif
#ifdef NO_TEXTURE
in vec4 v_Color;
void main() {
#ifdef SHADOWED
  o_Color = v_Color + vec4(v_Sun * Shadow(), 0.0);
#else
  o_Color = v_Color;
#endif
}
#else
in vec2 v_Uv;
in vec4 v_Mul;
in vec4 v_Add;
uniform sampler2D u_MainTex;
void main() {
  vec4 t = texture(u_MainTex, v_Uv);
#ifdef SHADOWED
  o_Color = t * v_Mul + v_Add + vec4(t.rgb * v_Sun * Shadow(), 0.0);
#else
  o_Color = t * v_Mul + v_Add;
#endif
}
#endif
)";

// Depth only, from the sun, bent as the camera sees the world so shadows land where the
// bent shapes are drawn.
const char* kShadowVs = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in vec4 a_Model0;
layout(location = 5) in vec4 a_Model1;
layout(location = 6) in vec4 a_Model2;
layout(location = 7) in vec4 a_Model3;
uniform mat4 u_ViewProj;   // the sun's
uniform vec3 u_CameraPos;  // the camera's, for the bend
uniform vec4 u_Curvature;
void main() {
  vec4 world = mat4(a_Model0, a_Model1, a_Model2, a_Model3) * vec4(a_Position, 1.0);
  vec3 rel = world.xyz - u_CameraPos;
  world.xyz -= u_Curvature.xyz * dot(rel.xz, rel.xz);
  gl_Position = u_ViewProj * world;
}
)";

const char* kShadowFs = R"(
void main() {}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), a
// triangle whose inside covers the whole -1..1 square. Its depth comes out as exactly 1.0, the
// value the depth buffer is cleared to, so the depth function has to let equal values pass.
const char* kSkyVs = R"(
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
out vec3 v_Ray;  // camera to the far-plane point under this pixel, times its w (linear on screen)
void main() {
  // One triangle over the whole viewport, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);
  // far.xyz / far.w - camera, scaled by |far.w|: the direction survives normalising, and the
  // division per pixel is gone.
  v_Ray = (far.xyz - u_CameraPos * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient's up * (2 - up) rises fast near the horizon and levels off: at dir.y 0.5 it is
// already 0.75 of the way to the zenith colour. Below the horizon the ground colour is reached in
// full at dir.y -0.25. The fog blend uses the same factor of 4, so fog colour is pure at dir.y 0
// and gone from 0.25 up or down.
const char* kSkyFs = R"(
in vec3 v_Ray;
uniform float u_Rotation;   // degrees about the vertical axis
uniform vec4 u_Tint;
uniform float u_Exposure;
uniform float u_HasTex;
uniform sampler2D u_MainTex;  // an equirectangular panorama when u_HasTex is 1
uniform vec3 u_FogColor;
uniform vec4 u_FogParams;
out vec4 o_Color;
void main() {
  vec3 dir = normalize(v_Ray);
  vec3 c;
#ifndef NO_TEXTURE
  if (u_HasTex > 0.5) {
    float a = radians(u_Rotation);
    float ca = cos(a), sa = sin(a);
    dir.xz = vec2(ca * dir.x - sa * dir.z, sa * dir.x + ca * dir.z);
    vec2 uv = vec2(atan(dir.z, dir.x) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    c = texture(u_MainTex, uv).rgb * u_Tint.rgb * 2.0;
  } else
#endif
  {
    // A plain gradient: pale at the horizon, deeper towards the zenith, darker below.
    vec3 zenith = u_Tint.rgb * 0.55;
    vec3 horizon = mix(u_Tint.rgb, vec3(1.0), 0.45);
    vec3 ground = u_Tint.rgb * 0.35;
    float up = clamp(dir.y, 0.0, 1.0);
    c = dir.y >= 0.0 ? mix(horizon, zenith, up * (2.0 - up)) : mix(horizon, ground, min(-dir.y * 4.0, 1.0));
  }
  c *= u_Exposure;
  // The fog's colour reaches the horizon so fogged ground meets the sky without a seam.
  if (u_FogParams.x > 0.5) c = mix(u_FogColor, c, clamp(abs(dir.y) * 4.0, 0.0, 1.0));
  o_Color = vec4(c, 1.0);
}
)";

// Maps pixels to clip space: on a 1280 x 720 screen (0, 0) becomes (-1, -1), (640, 360) the centre
// and (1280, 720) becomes (1, 1). u_ScreenSize must therefore be non-zero and in the same units as
// the positions.
const char* kUiVs = R"(
layout(location = 0) in vec3 a_Position;  // pixels, origin bottom-left
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  gl_Position = vec4(a_Position.xy / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
  v_Uv = a_Uv;
  v_Color = a_Color;
}
)";

// Without a texture v_Uv goes unread and the vertex colour is the result; with one, the two are
// multiplied, alpha included.
const char* kUiFs = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() {
#ifdef NO_TEXTURE
  o_Color = v_Color;
#else
  o_Color = texture(u_MainTex, v_Uv) * v_Color;
#endif
}
)";

// ---- compiling ----

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  // Returns a shader object the caller must delete, or 0 after writing the reason to error. On
  // failure the object is deleted here, so there is nothing left to clean up.
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminating zero. At least one zeroed char is kept, so
    // log.data() is a valid empty string when the driver has no log to give.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlShaderLibrary::~GlShaderLibrary() { Release(); }

// Can be called repeatedly: resetting a slot clears its id, so a second call deletes nothing. The
// reset also returns the locations to -1 and the globals stamp to 0, so nothing cached for a
// deleted program carries over to one built later.
void GlShaderLibrary::Release() {
  for (GlProgram& p : m_Programs) {
    if (p.id) glDeleteProgram(p.id);
    p = GlProgram{};
  }
}

GlProgramKind GlShaderLibrary::ForShader(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit: return GlProgramKind::Lit;
    case ShaderKind::Unlit: return GlProgramKind::Unlit;
    case ShaderKind::Sprite: return GlProgramKind::Sprite;
    case ShaderKind::Particles: return GlProgramKind::Particles;
    case ShaderKind::Sky: return GlProgramKind::Unlit;  // a sky-material mesh draws unlit
    case ShaderKind::UI: return GlProgramKind::Sprite;  // UI on a world object: a sprite
  }
  // Reached only by a value outside the enumerators handled above; it falls back to Lit.
  return GlProgramKind::Lit;
}

GlProgramKind GlShaderLibrary::Shadowed(GlProgramKind kind) {
  if (kind == GlProgramKind::Lit) return GlProgramKind::LitShadow;
  if (kind == GlProgramKind::LitPlain) return GlProgramKind::LitPlainShadow;
  return kind;
}

// Sky and UI come back unchanged although they have plain variants: the renderer picks SkyPlain
// itself and hands the UI painter both UI programs. Sprite and Particles have no plain variant and
// sample a white texture instead.
GlProgramKind GlShaderLibrary::Plain(GlProgramKind kind) {
  if (kind == GlProgramKind::Lit) return GlProgramKind::LitPlain;
  if (kind == GlProgramKind::Unlit) return GlProgramKind::UnlitPlain;
  return kind;
}

bool GlShaderLibrary::BuildOne(GlProgramKind kind, const char* defines, const char* vs, const char* fs) {
  const std::string head = std::string("#version 300 es\nprecision highp float;\n") + defines;
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs, m_Error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, m_Error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    m_Error = std::string("link: ") + log;
    glDeleteProgram(prog);
    return false;
  }
  // ---- uniform lookup ----
  GlProgram& p = m_Programs[static_cast<int>(kind)];
  p.id = prog;
  auto loc = [&](const char* n) { return glGetUniformLocation(prog, n); };
  p.viewProj = loc("u_ViewProj");
  p.cameraPos = loc("u_CameraPos");
  p.texST = loc("u_TexST");
  p.curvature = loc("u_Curvature");
  p.fogParams = loc("u_FogParams");
  p.fogColor = loc("u_FogColor");
  p.color = loc("u_Color");
  p.mainTex = loc("u_MainTex");
  p.lightDir = loc("u_LightDir");
  p.lightColor = loc("u_LightColor");
  p.ambient = loc("u_Ambient");
  p.blink = loc("u_Blink");
  p.noFog = loc("u_NoFog");
  p.invViewProj = loc("u_InvViewProj");
  p.skyRotation = loc("u_Rotation");
  p.skyTint = loc("u_Tint");
  p.skyExposure = loc("u_Exposure");
  p.skyHasTex = loc("u_HasTex");
  p.screenSize = loc("u_ScreenSize");
  p.ambientSky = loc("u_AmbientSky");
  p.ambientGround = loc("u_AmbientGround");
  p.pointCount = loc("u_PointCount");
  p.pointPos = loc("u_PointPos");
  p.pointColor = loc("u_PointColor");
  p.shadowViewProj = loc("u_ShadowViewProj");
  p.shadowBias = loc("u_ShadowBias");
  p.shadowParams = loc("u_ShadowParams");
  p.shadowMap = loc("u_ShadowMap");
  p.outlineWidth = loc("u_OutlineWidth");
  glUseProgram(prog);
  if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, kShadowMapUnit);
  return true;
}

bool GlShaderLibrary::Build() {
  Release();
  return BuildOne(GlProgramKind::Lit, "#define KIND_LIT\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::Unlit, "#define KIND_UNLIT\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::LitPlain, "#define KIND_LIT\n#define NO_TEXTURE\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::UnlitPlain, "#define KIND_UNLIT\n#define NO_TEXTURE\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::Sprite, "#define KIND_SPRITE\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::Particles, "#define KIND_PARTICLES\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::Sky, "", kSkyVs, kSkyFs) &&
         BuildOne(GlProgramKind::SkyPlain, "#define NO_TEXTURE\n", kSkyVs, kSkyFs) &&
         BuildOne(GlProgramKind::LitShadow, "#define KIND_LIT\n#define SHADOWED\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::LitPlainShadow, "#define KIND_LIT\n#define SHADOWED\n#define NO_TEXTURE\n", kWorldVs,
                  kWorldFs) &&
         BuildOne(GlProgramKind::Outline, "#define KIND_OUTLINE\n#define NO_TEXTURE\n", kWorldVs, kWorldFs) &&
         BuildOne(GlProgramKind::ShadowCaster, "", kShadowVs, kShadowFs) &&
         BuildOne(GlProgramKind::UI, "", kUiVs, kUiFs) &&
         BuildOne(GlProgramKind::UIPlain, "#define NO_TEXTURE\n", kUiVs, kUiFs);
}

}  // namespace engine
