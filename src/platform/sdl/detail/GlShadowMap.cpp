#include "platform/sdl/detail/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Debug.h"

namespace engine {

namespace {
// Height of the box above the road: casters up to the eaves of the nearest fronts.
constexpr float kTop = 11.0f;
// The box starts this far behind a camera looking along the ground (the character stands
// ahead of it, but what is just behind casts forward into view when the sun is low behind).
constexpr float kBehind = 4.0f;
// Half the width of the street the box must cover at least.
constexpr float kHalfWidth = 9.0f;
}  // namespace

void GlShadowMap::Fit(const Vector3& camPos, const Vector3& forward, const Vector3& lightTravel, float distance) {
  Vector3 flat(forward.x, 0.0f, forward.z);
  const float fl = glm::length(flat);
  flat = fl > 1e-4f ? flat / fl : Vector3(0, 0, 1);
  const float half = 0.5f * (distance + kBehind);
  // Round the ground the camera looks at (a camera looking down at a table or a board), or
  // from a little behind it to `distance` ahead (a camera looking along a street).
  Vector3 ground = Vector3(camPos.x, 0.0f, camPos.z) + flat * (half - kBehind);
  const Vector3 f = glm::normalize(forward);
  if (f.y < -0.5f && camPos.y > 0) ground = camPos + f * (camPos.y / -f.y);
  const Vector3 centre = Vector3(ground.x, 0.0f, ground.z) + Vector3(0, std::min(kTop, 2.0f * half) * 0.5f, 0);
  // The sphere around the box of the near street: half its length, half its width, half its height.
  // A short reach (a table, a board) keeps the box small and its texels fine.
  const float width = std::min(kHalfWidth, half), top = std::min(kTop, 2.0f * half);
  m_Radius = std::sqrt(half * half + width * width + top * top * 0.25f);
  const Vector3 dir = glm::normalize(lightTravel);
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Look down the light from outside the sphere; snap the centre to whole texels across it.
  m_View = glm::lookAtLH(centre - dir * (m_Radius + 1.0f), centre, up);
  m_TexelWorld = 2.0f * m_Radius / static_cast<float>(kSize);
  Vector4 c = m_View * Vector4(centre, 1.0f);
  const float sx = std::floor(c.x / m_TexelWorld) * m_TexelWorld - c.x;
  const float sy = std::floor(c.y / m_TexelWorld) * m_TexelWorld - c.y;
  m_Depth = 2.0f * m_Radius + 2.0f;
  const Matrix4x4 proj = glm::orthoLH_NO(c.x + sx - m_Radius, c.x + sx + m_Radius, c.y + sy - m_Radius,
                                         c.y + sy + m_Radius, 0.0f, m_Depth);
  m_ViewProj = proj * m_View;
  Matrix4x4 bias(0.5f);
  bias[3] = Vector4(0.5f, 0.5f, 0.5f, 1.0f);
  m_Lookup = bias * m_ViewProj;
}

bool GlShadowMap::Overlaps(const Bounds& b) const {
  // The box in the map's clip space: its centre, and its extents through the absolute matrix.
  const Vector4 c = m_ViewProj * Vector4(b.center, 1.0f);
  for (int i = 0; i < 3; ++i) {
    const float r = std::fabs(m_ViewProj[0][i]) * b.extents.x + std::fabs(m_ViewProj[1][i]) * b.extents.y +
                    std::fabs(m_ViewProj[2][i]) * b.extents.z;
    if (c[i] - r > 1.0f || c[i] + r < -1.0f) return false;
  }
  return true;
}

bool GlShadowMap::Ensure() {
  if (m_Fbo) return true;
  if (m_Failed) return false;
  glGenTextures(1, &m_Texture);
  glBindTexture(GL_TEXTURE_2D, m_Texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &m_Fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_Texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok) {
    Debug::LogWarning("The shadow map's framebuffer is not complete on this driver; drawing without sun shadows.");
    Release();
    m_Failed = true;
    return false;
  }
  return true;
}

void GlShadowMap::Release() {
  if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
  if (m_Texture) glDeleteTextures(1, &m_Texture);
  m_Fbo = m_Texture = 0;
}

}  // namespace engine
