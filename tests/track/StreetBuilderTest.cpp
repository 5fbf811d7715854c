// The street around the road: nothing of it stands where the character runs, every piece of
// street is built the same way each time and its looks differ, a mirrored segment shows its
// street over its own (mirrored) road with the signs reading the right way, and the night's
// lamps are lights.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/track/StreetBuilder.h"
#include "content/track/StreetDresser.h"
#include "content/track/StreetMesh.h"
#include "content/track/TrackContent.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

using Look = StreetBuilder::Look;

// A straight path of `length` along +z, or a bend shifting sideways by `shift`.
std::vector<Vector3> PathOf(float length, float shift) {
  std::vector<Vector3> p;
  const int n = static_cast<int>(std::lround(length / 2.5f));
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    p.push_back({shift * (0.5f - 0.5f * std::cos(3.14159265f * t)), 0.0f, length * t});
  }
  return p;
}

// Sideways distance of `v` from the path (its nearest point's x, the path running along z).
float Sideways(const std::vector<Vector3>& path, const Vector3& v) {
  float best = 1e9f, x = 0;
  for (const Vector3& p : path)
    if (std::fabs(p.z - v.z) < best) {
      best = std::fabs(p.z - v.z);
      x = v.x - p.x;
    }
  return std::fabs(x);
}

struct LookCase {
  const char* name;
  Look look;
  float shift;
};
const LookCase kLooks[] = {{"alley", Look::Alley, 0}, {"alley bend", Look::Alley, 3},
                           {"market", Look::Market, 0}, {"market bend", Look::Market, 4},
                           {"tutorial", Look::Tutorial, 0}, {"night", Look::Night, -3},
                           {"night market", Look::NightMarket, 0}};

TEST(StreetBuilderTest, NothingOfTheStreetStandsInTheRoadBelowTheLampsAndCables) {
  Engine e;
  // The road is 3.4 wide; the character (with a jump) keeps below 2.6 units. Lamp heads,
  // their arms and the cables across reach over the road higher than that.
  const float half = StreetBuilder::kRoadWidth * 0.5f;
  for (const LookCase& c : kLooks)
    for (int variant = 0; variant < StreetLooks::kVariants; ++variant) {
      const std::vector<Vector3> path = PathOf(30, c.shift);
      const StreetBuilder::Result r = StreetBuilder::Build(std::string("Street ") + c.name, variant, c.look, path);
      ASSERT_GT(r.mesh->vertexCount(), 0) << c.name;
      int inRoad = 0;
      // Every sub-mesh but the light pools (flat glows laid over the road at night).
      for (int sub = 0; sub < r.mesh->subMeshCount(); ++sub) {
        if (sub == StreetMesh::kPool) continue;
        for (uint32_t i : r.mesh->GetTriangles(sub)) {
          const Vector3& v = r.mesh->vertices()[i];
          if (v.y > 0.01f && v.y < 2.6f && Sideways(path, v) < half - 0.05f) ++inRoad;
        }
      }
      for (const Vector3& v : r.shadow->vertices())
        if (v.y > 0.01f && v.y < 2.6f && Sideways(path, v) < half - 0.05f) ++inRoad;
      EXPECT_EQ(inRoad, 0) << c.name << " variant " << variant << ": corners of fronts or props in the lanes";
      // The ground is the road and its pavements, no higher than the kerb.
      for (const Vector3& v : r.ground->vertices()) ASSERT_LE(v.y, StreetBuilder::kKerbHeight + 0.01f) << c.name;
    }
}

TEST(StreetBuilderTest, APieceOfStreetIsBuiltTheSameEachTimeAndItsLooksDiffer) {
  Engine e;
  const std::vector<Vector3> path = PathOf(30, 0);
  const auto a = StreetBuilder::Build("Same", 0, Look::Alley, path);
  const auto b = StreetBuilder::Build("Same", 0, Look::Alley, path);
  ASSERT_EQ(a.mesh->vertices().size(), b.mesh->vertices().size());
  EXPECT_EQ(a.mesh->vertices(), b.mesh->vertices());
  EXPECT_EQ(a.mesh->triangles(), b.mesh->triangles());
  const auto other = StreetBuilder::Build("Same", 1, Look::Alley, path);
  EXPECT_NE(a.mesh->vertices(), other.mesh->vertices()) << "the second look is the first again";
  const auto renamed = StreetBuilder::Build("Other", 0, Look::Alley, path);
  EXPECT_NE(a.mesh->vertices(), renamed.mesh->vertices()) << "two templates share one street";
  // Neighbours standing at different places take looks from where they stand, and a look is
  // always one of those built.
  int seen[StreetLooks::kVariants] = {};
  for (int i = 0; i < 40; ++i) {
    const int v = StreetDresser::VariantAt({0, 0, 25.0f * static_cast<float>(i) + 0.37f});
    ASSERT_GE(v, 0);
    ASSERT_LT(v, StreetLooks::kVariants);
    ++seen[v];
  }
  for (int v = 0; v < StreetLooks::kVariants; ++v) EXPECT_GT(seen[v], 5) << "look " << v << " is rare";
}

TEST(StreetBuilderTest, AMirroredSegmentShowsItsStreetOverItsOwnRoadUnmirrored) {
  Engine e;
  engine::Debug::SetEchoToStderr(false);
  TrackContent::Register();
  auto* tmpl = dynamic_cast<GameObject*>(Addressables::Peek("AlleyBend20"));
  ASSERT_NE(tmpl, nullptr);
  for (bool mirrored : {false, true}) {
    GameObject* seg = Instantiate(tmpl, Vector3(0, 0, 40), math::Identity());
    seg->transform()->setLocalScale({mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
    e.Frame(1.0f / 30);  // Start: the look is chosen
    auto* segment = seg->GetComponent<TrackSegment>();
    auto* dresser = seg->GetComponent<StreetDresser>();
    ASSERT_NE(dresser, nullptr);
    Transform* holder = dresser->street.get();
    ASSERT_NE(holder, nullptr);
    // The holder's own frame is never mirrored in the world: text reads the right way.
    EXPECT_GT(glm::determinant(glm::mat3(holder->localToWorldMatrix())), 0) << "mirrored " << mirrored;
    // The ground's middle line lies on the segment's path, wherever the bend leads.
    const Mesh* ground = holder->GetChild(1)->gameObject()->GetComponent<MeshFilter>()->mesh().get();
    ASSERT_NE(ground, nullptr);
    for (float t : {0.25f, 0.5f, 0.75f}) {
      Vector3 pos;
      Quaternion rot;
      segment->GetPointAt(t, pos, rot);
      // The nearest ground vertex at road level: within the road's middle strip.
      float best = 1e9f;
      const Matrix4x4 m = holder->localToWorldMatrix();
      for (const Vector3& v : ground->vertices()) {
        const Vector3 w(m * Vector4(v, 1.0f));
        if (w.y > 0.05f) continue;
        best = std::min(best, glm::length(Vector3(w.x - pos.x, 0, w.z - pos.z)));
      }
      EXPECT_LT(best, 1.0f) << "mirrored " << mirrored << ": the road is not under the path at t " << t;
    }
    Object::Destroy(seg);
    e.Frame(1.0f / 30);
  }
}

TEST(StreetBuilderTest, TheNightsLampsBecomeLightsAndTheDaysDoNot) {
  Engine e;
  const std::vector<Vector3> path = PathOf(30, 0);
  struct Case {
    Look look;
    bool lamps;
  };
  for (const Case c : {Case{Look::Alley, false}, Case{Look::Night, true}, Case{Look::NightMarket, true}}) {
    auto looks = std::make_shared<StreetLooks>("Lamps", c.look, path);
    GameObject* seg = GameObject::Create("Segment");
    const StreetBuilder::Result& first = looks->Get(0, false);
    GameObject* holder = StreetDresser::MakeHolder(seg->transform(), first);
    auto* d = seg->AddComponent<StreetDresser>();
    d->looks = looks;
    d->street = holder->transform();
    e.Frame(1.0f / 30);
    std::vector<Light*> lights;
    seg->GetComponentsInChildren(lights, true);
    EXPECT_EQ(!lights.empty(), c.lamps) << static_cast<int>(c.look);
    for (Light* l : lights) EXPECT_EQ(l->type, LightType::Point);
    Object::Destroy(seg);
    e.Frame(1.0f / 30);
  }
}

}  // namespace
