#pragma once
// Collects the faces of a piece of street by layer: lit surfaces, glowing ones (lit windows,
// neon, lamp heads: drawn unlit), light pools (added over what is below), the ground (plain
// colours, the one layer that takes the sun's shadow) and the shadow's stand-ins (simple
// boxes drawn only into the shadow map). Faces carry uv into the street atlas and vertex
// colours that hold their tint and the shade baked into them (ambient occlusion), so a piece
// draws with one texture and needs no light of its own beyond the sun and the sky.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

class StreetMesh {
 public:
  // kLitPlain and kGlowPlain are kLit and kGlow without a texture read: faces given the
  // atlas's White tile in those layers go there (a software rasteriser pays for every texel).
  enum Layer { kLit = 0, kGlow = 1, kPool = 2, kGround = 3, kShadow = 4, kLitPlain = 5, kGlowPlain = 6, kLayers = 7 };

  // Faces added while `front` is set are drawn before the rest of their layer: details
  // standing just in front of a wall (windows, doors, signs) hide the wall behind them from
  // the pixel shading instead of being shaded over it.
  void SetFront(bool front) { m_Front = front; }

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
  // A mesh of the given layers, one sub-mesh each in that order, holding only the vertices
  // they use.
  engine::MeshPtr Build(std::string name, std::initializer_list<Layer> layers) const;

 private:
  void Add(Layer layer, const engine::Vector3 (&p)[4], const engine::Vector3& normal, const engine::Vector2 (&uv)[4],
           const engine::Color (&c)[4]);
  std::vector<engine::Vector3> m_Positions, m_Normals;
  std::vector<engine::Vector2> m_Uv;
  std::vector<engine::Color> m_Colors;
  std::vector<uint32_t> m_Triangles[kLayers];
  std::vector<uint32_t> m_FrontTriangles[kLayers];
  bool m_Front = false;
};
