#pragma once
// Geometry written by the CPU every frame (particles, lines, UI quads): vertices four per
// quad, drawn through one shared quad index buffer. The vertex buffer is orphaned on each
// upload so the driver never waits for the previous frame's draws.
//
// A draw covers at most kMaxQuadsPerDraw quads (the index buffer's length); DrawQuads
// splits longer runs itself.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/GlDynamicBuffer.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {

struct DynVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

class GlDynamicBuffer {
 public:
  static constexpr int kMaxQuadsPerDraw = 16384;

  GlDynamicBuffer() = default;
  ~GlDynamicBuffer();
  GlDynamicBuffer(const GlDynamicBuffer&) = delete;
  GlDynamicBuffer& operator=(const GlDynamicBuffer&) = delete;

  void Init();
  void Release();

  // The vertices to upload, four per quad in the order lower-left, upper-left, upper-right,
  // lower-right (clockwise seen from the front).
  std::vector<DynVertex>& vertices() { return m_Vertices; }
  int quadCount() const { return static_cast<int>(m_Vertices.size() / 4); }
  void Clear() { m_Vertices.clear(); }
  void AddQuad(const DynVertex& a, const DynVertex& b, const DynVertex& c, const DynVertex& d);

  void Upload();
  // Draws quads [firstQuad, firstQuad + count) with the bound program; returns the number of
  // draw calls made.
  int DrawQuads(int firstQuad, int count);
  // A vertex array with no arrays enabled, for draws that make their vertices from
  // gl_VertexID (the sky).
  GLuint emptyVao() const { return m_EmptyVao; }

 private:
  GLuint m_Vao = 0, m_Vbo = 0, m_Ibo = 0, m_EmptyVao = 0;
  size_t m_Capacity = 0;  // bytes of the vertex buffer
  std::vector<DynVertex> m_Vertices;
};

}  // namespace engine
