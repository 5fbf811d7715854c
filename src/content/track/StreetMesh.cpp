#include "content/track/StreetMesh.h"

#include <cmath>

#include "content/track/StreetAtlas.h"

using namespace engine;

void StreetMesh::Add(Layer layer, const Vector3 (&p)[4], const Vector3& normal, const Vector2 (&uv)[4],
                     const Color (&c)[4]) {
  const auto base = static_cast<uint32_t>(m_Positions.size());
  for (int i = 0; i < 4; ++i) {
    m_Positions.push_back(p[i]);
    m_Normals.push_back(normal);
    m_Uv.push_back(uv[i]);
    m_Colors.push_back(c[i]);
  }
  // The White tile reads as no texture at all.
  const Vector4 white = StreetAtlas::Uv(StreetAtlas::Tile::White);
  if (uv[0].x >= white.x && uv[0].x <= white.z && uv[2].x >= white.x && uv[2].x <= white.z && uv[0].y >= white.y &&
      uv[0].y <= white.w && uv[2].y >= white.y && uv[2].y <= white.w) {
    if (layer == kLit) layer = kLitPlain;
    if (layer == kGlow) layer = kGlowPlain;
  }
  // Clockwise seen from the front: cross(b - a, c - a) points out of the face.
  std::vector<uint32_t>& t = m_Front ? m_FrontTriangles[layer] : m_Triangles[layer];
  if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) >= 0) {
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

void StreetMesh::Face(Layer layer, const Vector3& centre, const Vector3& normal, const Vector3& up, const Vector2& half,
                      const Vector4& uv, const Color& bottom, const Color& top, bool flipU) {
  // As the face is seen from the front, `right` runs to the viewer's right.
  const Vector3 right = glm::normalize(glm::cross(up, -normal)) * half.x;
  const Vector3 u = up * half.y;
  const Vector3 p[4] = {centre - right - u, centre - right + u, centre + right + u, centre + right - u};
  const float u0 = flipU ? uv.z : uv.x, u1 = flipU ? uv.x : uv.z;
  const Vector2 t[4] = {{u0, uv.y}, {u0, uv.w}, {u1, uv.w}, {u1, uv.y}};
  const Color c[4] = {bottom, top, top, bottom};
  Add(layer, p, normal, t, c);
}

void StreetMesh::Box(Layer layer, const Vector3& centre, const Vector3& size, float yaw, const Vector4& uv,
                     const Color& colour, float footShade, bool withBottom) {
  const Quaternion q = math::Euler(0.0f, yaw, 0.0f);
  const Vector3 ax = q * Vector3(1, 0, 0), ay(0, 1, 0), az = q * Vector3(0, 0, 1);
  const Vector3 h = size * 0.5f;
  const Color foot = colour * footShade;
  const Color full{colour.r, colour.g, colour.b, colour.a};
  const Color low{foot.r, foot.g, foot.b, colour.a};
  Face(layer, centre + az * h.z, az, ay, {h.x, h.y}, uv, low, full);
  Face(layer, centre - az * h.z, -az, ay, {h.x, h.y}, uv, low, full);
  Face(layer, centre + ax * h.x, ax, ay, {h.z, h.y}, uv, low, full);
  Face(layer, centre - ax * h.x, -ax, ay, {h.z, h.y}, uv, low, full);
  Face(layer, centre + ay * h.y, ay, az, {h.x, h.z}, uv, full, full);
  if (withBottom) Face(layer, centre - ay * h.y, -ay, az, {h.x, h.z}, uv, low, low);
}

void StreetMesh::Ground(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                        const Vector4& uv, const Color& ca, const Color& cb, const Color& cc, const Color& cd) {
  const Vector3 p[4] = {a, b, c, d};
  const Vector2 t[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  const Color col[4] = {ca, cb, cc, cd};
  Add(layer, p, Vector3(0, 1, 0), t, col);
}

MeshPtr StreetMesh::Build(std::string name, std::initializer_list<Layer> layers) const {
  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  std::vector<int64_t> remap(m_Positions.size(), -1);
  std::vector<std::vector<uint32_t>> subs;
  for (Layer l : layers) {
    std::vector<uint32_t>& out = subs.emplace_back();
    for (const std::vector<uint32_t>* list : {&m_FrontTriangles[l], &m_Triangles[l]})
      for (uint32_t i : *list) {
        if (remap[i] < 0) {
          remap[i] = static_cast<int64_t>(pos.size());
          pos.push_back(m_Positions[i]);
          nrm.push_back(m_Normals[i]);
          uv.push_back(m_Uv[i]);
          col.push_back(m_Colors[i]);
        }
        out.push_back(static_cast<uint32_t>(remap[i]));
      }
  }
  MeshPtr m = Mesh::Create(std::move(name));
  m->setVertices(pos);
  m->setNormals(nrm);
  m->setUv(uv);
  m->setColors(col);
  m->setSubMeshCount(static_cast<int>(subs.size()));
  for (size_t l = 0; l < subs.size(); ++l) m->SetTriangles(std::span<const uint32_t>(subs[l]), static_cast<int>(l));
  m->RecalculateBounds();
  return m;
}
