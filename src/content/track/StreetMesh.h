#pragma once
// Collects the faces of a piece of street into one mesh of three sub-meshes: lit surfaces,
// glowing ones (lit windows, neon, lamp heads: drawn unlit) and light pools (added over what
// is below). Every face carries uv into the street atlas and vertex colours that hold its
// tint and the shade baked into it (ambient occlusion), so the whole piece draws with one
// texture and needs no light of its own beyond the sun and the sky.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

class StreetMesh {
 public:
  enum Layer { kLit = 0, kGlow = 1, kPool = 2, kLayers = 3 };

  // A rectangle centred on `centre` facing `normal` (unit), `up` its upright direction (unit,
  // across the normal), half sizes `half` (x across, y up); its uv box (min xy, max zw)
  // runs left to right and bottom to top as the face is seen from the front; `bottom` and
  // `top` colour its lower and upper edges. Uv may be flipped left to right (`flipU`).
  void Face(Layer layer, const engine::Vector3& centre, const engine::Vector3& normal, const engine::Vector3& up,
            const engine::Vector2& half, const engine::Vector4& uv, const engine::Color& bottom,
            const engine::Color& top, bool flipU = false);
  // A box at `centre` of `size` (x, y, z before the turn) turned `yaw` degrees about up, the
  // same tile on every face; the sides shade from `footShade` x colour at the bottom to the
  // colour at the top (1 for none); the bottom face only when `withBottom`.
  void Box(Layer layer, const engine::Vector3& centre, const engine::Vector3& size, float yaw,
           const engine::Vector4& uv, const engine::Color& colour, float footShade = 1.0f, bool withBottom = false);
  // A flat rectangle on the ground (facing up) with corners a, b, c, d going round.
  void Ground(Layer layer, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, const engine::Vector4& uv, const engine::Color& ca, const engine::Color& cb,
              const engine::Color& cc, const engine::Color& cd);

  int vertexCount() const { return static_cast<int>(m_Positions.size()); }
  bool empty() const { return m_Positions.empty(); }
  engine::MeshPtr Build(std::string name) const;

 private:
  void Add(Layer layer, const engine::Vector3 (&p)[4], const engine::Vector3& normal, const engine::Vector2 (&uv)[4],
           const engine::Color (&c)[4]);
  std::vector<engine::Vector3> m_Positions, m_Normals;
  std::vector<engine::Vector2> m_Uv;
  std::vector<engine::Color> m_Colors;
  std::vector<uint32_t> m_Triangles[kLayers];
};
