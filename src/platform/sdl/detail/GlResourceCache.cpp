#include "platform/sdl/detail/GlResourceCache.h"

#include <cstring>

#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/detail/GlShaderLibrary.h"

namespace engine {

GlResourceCache::~GlResourceCache() { Release(); }

void GlResourceCache::Init() {
  if (m_White) return;
  glGenTextures(1, &m_White);
  glBindTexture(GL_TEXTURE_2D, m_White);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlResourceCache::Release() {
  for (auto& [id, m] : m_Meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  m_Meshes.clear();
  for (auto& [id, t] : m_Textures) glDeleteTextures(1, &t.id);
  m_Textures.clear();
  if (m_White) glDeleteTextures(1, &m_White);
  // Zero lets Init create the pixel again after a Release. The upload counters carry on.
  m_White = 0;
}

// ---- meshes ----

GlMesh* GlResourceCache::Mesh(const engine::Mesh& mesh) {
  if (mesh.vertexCount() == 0) return nullptr;
  // A new entry starts at version 0 with no GL names. The pointer returned stays good while other
  // meshes are added, until Collect or Release removes the entry.
  GlMesh& gm = m_Meshes[mesh.id()];
  if (gm.version != mesh.version()) Upload(mesh, gm);
  // A mesh with vertices but no submeshes also gives null, so a caller that gets a pointer has at
  // least one range, though its count may be 0.
  return gm.subMeshes.empty() ? nullptr : &gm;
}

void GlResourceCache::Upload(const engine::Mesh& mesh, GlMesh& gm) {
  ++m_MeshUploads;
  gm.version = mesh.version();
  if (!gm.vao) {
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
  }
  const size_t n = static_cast<size_t>(mesh.vertexCount());
  // Streams of another length than the positions are ignored (see Mesh.h).
  gm.hasNormals = mesh.normals().size() == n;
  gm.hasUv = mesh.uv().size() == n;
  gm.hasColors = mesh.colors().size() == n;
  // Every mesh in one interleaved layout with all four streams, a missing one filled with
  // what the shaders would otherwise read (normal up, uv 0, colour white): the vertex layout
  // is then the same for every mesh, so a driver that builds its vertex code per layout
  // (Mesa's llvmpipe) builds it once per program, not once for each new kind of mesh.
  static_assert(kMeshVertexFloats == 12, "position 3, normal 3, uv 2, colour 4");
  m_Scratch.resize(n * kMeshVertexFloats);
  const auto& pos = mesh.vertices();
  for (size_t v = 0; v < n; ++v) {
    const Vector3 nrm = gm.hasNormals ? mesh.normals()[v] : Vector3(0, 1, 0);
    const Vector2 uv = gm.hasUv ? mesh.uv()[v] : Vector2(0, 0);
    const Color col = gm.hasColors ? mesh.colors()[v] : Color(1, 1, 1, 1);
    const float vertex[kMeshVertexFloats] = {pos[v].x, pos[v].y, pos[v].z, nrm.x, nrm.y, nrm.z,
                                             uv.x,     uv.y,     col.r,    col.g, col.b, col.a};
    std::memcpy(&m_Scratch[v * kMeshVertexFloats], vertex, sizeof vertex);
  }
  glBindVertexArray(gm.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * sizeof(float)), m_Scratch.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kMeshVertexFloats * sizeof(float);
  const struct {
    GLuint attrib;
    GLint comps;
    size_t offset;  // floats
  } streams[] = {{kAttribPosition, 3, 0}, {kAttribNormal, 3, 3}, {kAttribUv, 2, 6}, {kAttribColor, 4, 8}};
  for (const auto& s : streams) {
    glEnableVertexAttribArray(s.attrib);
    glVertexAttribPointer(s.attrib, s.comps, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(s.offset * sizeof(float)));
  }
  // The per-instance attributes live in the renderer's instance buffer; their pointers are
  // set per draw, their divisors here.
  for (GLuint a = kAttribModel0; a <= kAttribUvRect; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  m_Indices.clear();
  gm.subMeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& tri = mesh.GetTriangles(s);
    GlMesh::Range r;
    r.offset = m_Indices.size() * sizeof(uint32_t);
    r.count = static_cast<GLsizei>(tri.size());
    m_Indices.insert(m_Indices.end(), tri.begin(), tri.end());
    gm.subMeshes.push_back(r);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Indices.size() * sizeof(uint32_t)),
               m_Indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// ---- textures ----

namespace {
GLint Wrap(TextureWrapMode m) {
  switch (m) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}
}  // namespace

GLuint GlResourceCache::Texture(const Texture2D* tex) {
  if (!tex) return m_White;
  // A new entry has size 0 x 0, so the first upload of a texture with pixels takes the full-image
  // path.
  GlTexture& gt = m_Textures[tex->id()];
  if (gt.version != tex->version()) Upload(*tex, gt);
  return gt.id;
}

void GlResourceCache::Upload(const Texture2D& tex, GlTexture& gt) {
  ++m_TextureUploads;
  if (!gt.id) glGenTextures(1, &gt.id);
  glBindTexture(GL_TEXTURE_2D, gt.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Pixels are stored bottom row first, which is the order GL expects.
  if (gt.width != tex.width() || gt.height != tex.height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex.rawData());
    gt.width = tex.width();
    gt.height = tex.height();
    m_TexturePixels += static_cast<uint64_t>(tex.width()) * static_cast<uint64_t>(tex.height());
  } else {
    // Only the box painted since the copy on the GPU was made: a brush stroke on a canvas
    // sends its own few rows, not the whole image.
    const Texture2D::Region r = tex.ChangedSince(gt.version);
    if (!r.empty()) {
      const bool whole = r.width == tex.width() && r.height == tex.height();
      if (!whole) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, tex.width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, tex.rawData());
      if (!whole) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
      }
      m_TexturePixels += static_cast<uint64_t>(r.width) * static_cast<uint64_t>(r.height);
    }
  }
  tex.MarkUploaded();
  const bool mip = tex.filterMode == FilterMode::Trilinear || (tex.mipChain && tex.filterMode == FilterMode::Bilinear);
  if (mip) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = tex.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = !mip ? mag : tex.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(tex.wrapMode));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(tex.wrapMode));
  gt.version = tex.version();
}

// ---- collection ----

void GlResourceCache::Collect() {
  for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
    // An id that no longer resolves means that the asset is gone, and nothing can ask for this
    // copy again.
    if (ObjectRegistry::Resolve(it->first)) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    // erase returns the next entry, so the loop steps forward itself only when it keeps one.
    it = m_Meshes.erase(it);
  }
  for (auto it = m_Textures.begin(); it != m_Textures.end();) {
    if (ObjectRegistry::Resolve(it->first)) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = m_Textures.erase(it);
  }
}

}  // namespace engine
