#pragma once
// GPU copies of meshes and textures, keyed by the asset's generational id, so an asset that
// is destroyed and a new one at the same address never share a copy.
//
// A mesh or texture is uploaded the first time it is drawn and again whenever its version()
// differs from the one uploaded (a mesh rebuilt by the slicer, a texture painted every
// frame); a texture sends only the box of pixels written since its last upload. Copies of
// assets that no longer exist are freed by Collect(), which the renderer calls every few
// seconds.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/GlResourceCache.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Mesh;
class Texture2D;

// Floats per vertex of an uploaded mesh: position, normal, uv and colour, interleaved.
constexpr int kMeshVertexFloats = 12;

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t version = 0;
  struct Range {
    GLsizei count = 0;
    size_t offset = 0;  // bytes into the index buffer
  };
  std::vector<Range> subMeshes;
  bool hasNormals = false, hasUv = false, hasColors = false;
  uint32_t lastUsedFrame = 0;
};

struct GlTexture {
  GLuint id = 0;
  uint32_t version = 0;
  int width = 0, height = 0;
};

class GlResourceCache {
 public:
  GlResourceCache() = default;
  ~GlResourceCache();
  GlResourceCache(const GlResourceCache&) = delete;
  GlResourceCache& operator=(const GlResourceCache&) = delete;

  // The uploaded mesh (uploads or re-uploads as needed). Null for an empty mesh.
  GlMesh* Mesh(const engine::Mesh& mesh);
  // The uploaded texture; `fallback` (a white pixel) when `tex` is null.
  GLuint Texture(const Texture2D* tex);
  GLuint whiteTexture() const { return m_White; }

  // Frees copies whose assets are gone.
  void Collect();
  void Release();
  size_t meshCount() const { return m_Meshes.size(); }
  size_t textureCount() const { return m_Textures.size(); }
  // Uploads since construction (tests check that unchanged assets are not re-sent).
  uint64_t meshUploads() const { return m_MeshUploads; }
  uint64_t textureUploads() const { return m_TextureUploads; }
  // Texture pixels sent since construction (a painted box counts its own pixels only).
  uint64_t texturePixelsUploaded() const { return m_TexturePixels; }

  // Creates the white fallback; needs a current context.
  void Init();

 private:
  void Upload(const engine::Mesh& mesh, GlMesh& gm);
  void Upload(const Texture2D& tex, GlTexture& gt);
  std::unordered_map<ObjectId, GlMesh, ObjectIdHash> m_Meshes;
  std::unordered_map<ObjectId, GlTexture, ObjectIdHash> m_Textures;
  std::vector<float> m_Scratch;
  std::vector<uint32_t> m_Indices;
  GLuint m_White = 0;
  uint64_t m_MeshUploads = 0, m_TextureUploads = 0, m_TexturePixels = 0;
};

}  // namespace engine
