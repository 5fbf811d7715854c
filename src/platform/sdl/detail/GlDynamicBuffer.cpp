/*
 * Collects quads in a CPU vector, sends them to one GL vertex buffer and draws any run of them
 * with a fixed index pattern. Init comes first, with a context current; then each batch is filled
 * through AddQuad or vertices(), sent by Upload and drawn by DrawQuads. Upload doesn't empty the
 * vector, so Clear must run before the next batch.
 */
#include "platform/sdl/detail/GlDynamicBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/detail/GlShaderLibrary.h"

namespace engine {

GlDynamicBuffer::~GlDynamicBuffer() { Release(); }

void GlDynamicBuffer::Init() {
  if (m_Vao) return;
  glGenVertexArrays(1, &m_Vao);
  glGenVertexArrays(1, &m_EmptyVao);
  glGenBuffers(1, &m_Vbo);
  glGenBuffers(1, &m_Ibo);
  glBindVertexArray(m_Vao);
  std::vector<uint32_t> idx(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
  // Two triangles share the diagonal from corner 0 to corner 2: quad 1 uses vertices 4 to 7 and
  // gets 4, 5, 6 and 4, 6, 7.
  for (uint32_t q = 0; q < static_cast<uint32_t>(kMaxQuadsPerDraw); ++q) {
    const uint32_t v = q * 4;
    uint32_t* o = &idx[q * 6];
    o[0] = v; o[1] = v + 1; o[2] = v + 2;
    o[3] = v; o[4] = v + 2; o[5] = v + 3;
  }
  // The index buffer binding is recorded in the bound vertex array, so this must happen while
  // m_Vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  glEnableVertexAttribArray(kAttribPosition);
  glEnableVertexAttribArray(kAttribUv);
  glEnableVertexAttribArray(kAttribColor);
  glBindVertexArray(0);
  m_Vertices.reserve(4096);
}

void GlDynamicBuffer::Release() {
  if (!m_Vao) return;
  glDeleteVertexArrays(1, &m_Vao);
  glDeleteVertexArrays(1, &m_EmptyVao);
  glDeleteBuffers(1, &m_Vbo);
  glDeleteBuffers(1, &m_Ibo);
  // Zero names let Init run again, and a zero capacity makes the next Upload size the new buffer
  // afresh.
  m_Vao = m_Vbo = m_Ibo = m_EmptyVao = 0;
  m_Capacity = 0;
}

void GlDynamicBuffer::AddQuad(const DynVertex& a, const DynVertex& b, const DynVertex& c, const DynVertex& d) {
  m_Vertices.push_back(a);
  m_Vertices.push_back(b);
  m_Vertices.push_back(c);
  m_Vertices.push_back(d);
}

void GlDynamicBuffer::Upload() {
  if (m_Vertices.empty()) return;
  const size_t bytes = m_Vertices.size() * sizeof(DynVertex);
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  // Grows at least twofold: with 1000 bytes held, a need of 1500 allocates 2000. It never shrinks
  // before Release.
  if (bytes > m_Capacity) m_Capacity = std::max(bytes, m_Capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);  // orphan
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Vertices.data());
}

int GlDynamicBuffer::DrawQuads(int firstQuad, int count) {
  if (count <= 0) return 0;
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  // Attributes this geometry lacks read constants: facing the camera, no instance transform.
  glVertexAttrib3f(kAttribNormal, 0, 0, -1);
  // Constant attribute values belong to the context, not to the vertex array, so other draws may
  // have changed them; they are set again on each call.
  glVertexAttrib4f(kAttribModel0 + 0, 1, 0, 0, 0);
  glVertexAttrib4f(kAttribModel0 + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kAttribModel0 + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kAttribModel0 + 3, 0, 0, 0, 1);
  glVertexAttrib4f(kAttribTint, 1, 1, 1, 1);
  glVertexAttrib4f(kAttribUvRect, 0, 0, 1, 1);
  int calls = 0;
  while (count > 0) {
    const int n = std::min(count, kMaxQuadsPerDraw);
    // The indices start at 0 in every chunk, so the attribute pointers move instead. A run of
    // 40000 quads goes out as 16384, 16384 and 7232, in three calls.
    const size_t base = static_cast<size_t>(firstQuad) * 4 * sizeof(DynVertex);
    const GLsizei stride = sizeof(DynVertex);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(DynVertex, position)));
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(DynVertex, uv)));
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(DynVertex, color)));
    glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT, nullptr);
    ++calls;
    firstQuad += n;
    count -= n;
  }
  return calls;
}

}  // namespace engine
