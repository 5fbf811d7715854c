// Mesh effects: the blade's cut beside CGAL's clip, the cut as the game runs it, and the
// physics of a shattered block.
//   BM_Cut/N             the blade's cut (MeshCut) of a closed UV sphere of N triangles
//                        (1k, 10k, 100k) by a tilted plane near its centre, both pieces built
//                        as mesh streams with their caps: milliseconds per cut
//   BM_CgalClip/N        CGAL 5.5's Polygon_mesh_processing::clip on the same sphere and
//                        plane, twice (once per side, clip_volume: closed pieces); the copy
//                        of the input each clip works on is not timed. Only when CGAL was
//                        found at build time
//   BM_SliceInGame/N     the slicer behaviour cutting a fruit of N triangles (1k, 10k) in an
//                        engine: the cut, both pieces' meshes, objects, convex volumes and
//                        bodies (what runs inside the collision moment), then the physics
//                        step after it
//   BM_Shatter/R         a block of R x R x R cubes (R = 5: 125, R = 10: 1,000) blown apart
//                        on a floor: explode() itself, then the frames (1/30 s, physics steps
//                        of 0.02 s) of the next five seconds: the first frame, the means of
//                        the first, third and fifth seconds, the slowest frame, and the
//                        bodies still awake at the end
// The closing note lists the cut against CGAL per size (with the ratio) and the growth from
// 1k to 100k triangles.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "content/shapes/UvSphere.h"
#include "mesh/Explosion.h"
#include "mesh/MeshCut.h"
#include "mesh/Slicer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

#if ALLEY_WITH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>
#endif

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Spheres of 1,000, 10,000 and 100,000 triangles (see UvSphere).
MeshPtr Sphere(int triangles) {
  static std::map<int, MeshPtr> made;
  MeshPtr& m = made[triangles];
  if (!m) {
    switch (triangles) {
      case 1000: m = UvSphere::Build(25, 21); break;
      case 10000: m = UvSphere::Build(100, 51); break;
      default: m = UvSphere::Build(250, 201); break;
    }
  }
  return m;
}

// Tilted, a little off the centre: it meets no vertex exactly.
MeshCut::Plane TestPlane() {
  MeshCut::Plane p;
  p.normal = glm::normalize(Vector3(0.31f, 1.0f, 0.17f));
  p.d = -0.0137f;
  return p;
}

std::map<int, double> g_OursMs, g_CgalMs;

void BM_Cut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const MeshPtr mesh = Sphere(n);
  const std::vector<uint32_t> indices = mesh->triangles();
  const MeshCut::Plane plane = TestPlane();
  MeshCut cut;
  std::vector<Vector3> va, vb;
  std::vector<uint32_t> ia, ib;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    cut.Cut(mesh->vertices(), indices, Matrix4x4(1.0f), plane);
    MeshCut::BuildPiece(cut.sideA(), va, ia);
    MeshCut::BuildPiece(cut.sideB(), vb, ib);
    benchmark::DoNotOptimize(va.data());
    benchmark::DoNotOptimize(vb.data());
    const auto t1 = Clock::now();
    seconds += Seconds(t0, t1);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double ms = seconds * 1e3 / static_cast<double>(state.iterations());
  g_OursMs[n] = ms;
  state.counters["triangles"] = n;
  state.counters["ms_per_cut"] = ms;
  state.counters["ns_per_triangle"] = ms * 1e6 / n;
  state.counters["pieceA_triangles"] = static_cast<double>(cut.sideA().size());
  state.counters["pieceB_triangles"] = static_cast<double>(cut.sideB().size());
  state.counters["cap_triangles"] = cut.capTriangles();
}
BENCHMARK(BM_Cut)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

#if ALLEY_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

SurfaceMesh ToSurfaceMesh(const Mesh& m) {
  SurfaceMesh sm;
  std::vector<SurfaceMesh::Vertex_index> v;
  v.reserve(m.vertices().size());
  for (const Vector3& p : m.vertices()) v.push_back(sm.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
  const std::vector<uint32_t> idx = m.triangles();
  for (size_t i = 0; i < idx.size(); i += 3) sm.add_face(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
  if (!PMP::is_outward_oriented(sm)) PMP::reverse_face_orientations(sm);
  return sm;
}

void BM_CgalClip(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const SurfaceMesh source = ToSurfaceMesh(*Sphere(n));
  const MeshCut::Plane p = TestPlane();
  // CGAL keeps the side opposite the plane's normal: the plane gives side B, its opposite
  // side A.
  const Kernel::Plane_3 plane(p.normal.x, p.normal.y, p.normal.z, p.d);
  double seconds = 0;
  size_t facesA = 0, facesB = 0;
  bool closed = true;
  for (auto _ : state) {
    SurfaceMesh a = source, b = source;
    const auto t0 = Clock::now();
    PMP::clip(a, plane.opposite(), CGAL::parameters::clip_volume(true));
    PMP::clip(b, plane, CGAL::parameters::clip_volume(true));
    const auto t1 = Clock::now();
    seconds += Seconds(t0, t1);
    state.SetIterationTime(Seconds(t0, t1));
    facesA = a.number_of_faces();
    facesB = b.number_of_faces();
    closed = closed && CGAL::is_closed(a) && CGAL::is_closed(b);
  }
  const double ms = seconds * 1e3 / static_cast<double>(state.iterations());
  g_CgalMs[n] = ms;
  state.counters["triangles"] = n;
  state.counters["ms_per_cut"] = ms;
  state.counters["pieceA_faces"] = static_cast<double>(facesA);
  state.counters["pieceB_faces"] = static_cast<double>(facesB);
  state.counters["closed"] = closed ? 1 : 0;
}
BENCHMARK(BM_CgalClip)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

void BM_SliceInGame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const MeshPtr mesh = Sphere(n);
  double sliceSeconds = 0, stepSeconds = 0;
  for (auto _ : state) {
    Engine e;
    GameObject* fruit = GameObject::Create("Fruit");
    fruit->setTag("Slicable");
    fruit->transform()->setPosition({0, 1, 0});
    fruit->AddComponent<MeshFilter>(mesh);
    fruit->AddComponent<MeshRenderer>();
    fruit->AddComponent<MeshCollider>(mesh);
    fruit->AddComponent<Rigidbody>();
    GameObject* bladeObj = GameObject::Create("Blade");
    bladeObj->transform()->SetPositionAndRotation({0.05f, 1, 0}, math::Euler(0, 80, 10));
    bladeObj->AddComponent<BoxCollider>()->setSize({2, 2, 0.05f});
    bladeObj->AddComponent<Rigidbody>()->setIsKinematic(true);
    Slicer* blade = bladeObj->AddComponent<Slicer>();
    e.Frame(0.02f);
    Collision hit;
    hit.gameObject = fruit;
    hit.transform = fruit->transform();
    hit.collider = fruit->GetComponent<Collider>();
    const auto t0 = Clock::now();
    blade->slice(hit);
    const auto t1 = Clock::now();
    e.System<PhysicsWorld>().FixedStep(0.02f);
    const auto t2 = Clock::now();
    sliceSeconds += Seconds(t0, t1);
    stepSeconds += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t2));
    if (blade->lastOutcome() != MeshCut::Outcome::Cut) state.SkipWithError("the fruit was not cut");
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["triangles"] = n;
  state.counters["slice_ms"] = sliceSeconds * 1e3 / it;
  state.counters["next_step_ms"] = stepSeconds * 1e3 / it;
}
BENCHMARK(BM_SliceInGame)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Shatter(benchmark::State& state) {
  const int row = static_cast<int>(state.range(0));
  constexpr int kFrames = 150;  // five seconds at 30 frames a second
  double explodeMs = 0, firstMs = 0, firstSecondMs = 0, thirdSecondMs = 0, fifthSecondMs = 0, worstMs = 0, awake = 0;
  for (auto _ : state) {
    Engine e;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({60, 1, 60});
    GameObject* crate = GameObject::Create("Crate");
    const float half = 0.1f * static_cast<float>(row);  // the block rests on the floor
    crate->transform()->setPosition({0, half + 0.1f, 0});
    crate->AddComponent<BoxCollider>()->setIsTrigger(true);
    Explosion* ex = crate->AddComponent<Explosion>();
    ex->cubesInRow = row;
    e.Frame(1.0f / 30);
    const auto start = Clock::now();
    auto t0 = Clock::now();
    ex->explode();
    auto t1 = Clock::now();
    explodeMs += Seconds(t0, t1) * 1e3;
    double first = 0, one = 0, three = 0, five = 0, worst = 0;
    for (int f = 0; f < kFrames; ++f) {
      t0 = Clock::now();
      e.Frame(1.0f / 30);
      t1 = Clock::now();
      const double ms = Seconds(t0, t1) * 1e3;
      if (f == 0) first = ms;
      if (f < 30) one += ms / 30;
      if (f >= 60 && f < 90) three += ms / 30;
      if (f >= 120) five += ms / 30;
      worst = std::max(worst, ms);
    }
    firstMs += first;
    firstSecondMs += one;
    thirdSecondMs += three;
    fifthSecondMs += five;
    worstMs = std::max(worstMs, worst);
    state.SetIterationTime(Seconds(start, Clock::now()));
    int live = 0;
    for (const auto& s : e.loadedScenes())
      for (size_t i = 0; i < s->objectCount(); ++i)
        if (Rigidbody* rb = s->objectAt(i)->GetComponent<Rigidbody>()) live += !rb->IsSleeping();
    awake += live;
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["pieces"] = row * row * row;
  state.counters["explode_ms"] = explodeMs / it;
  state.counters["first_frame_ms"] = firstMs / it;
  state.counters["mean_frame_ms_1st_s"] = firstSecondMs / it;
  state.counters["mean_frame_ms_3rd_s"] = thirdSecondMs / it;
  state.counters["mean_frame_ms_5th_s"] = fifthSecondMs / it;
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["awake_after_5s"] = awake / it;
}
BENCHMARK(BM_Shatter)->Arg(5)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void ClosingNote() {
  std::printf("\nThe blade's cut beside CGAL's clip (two clips, closed pieces), milliseconds per cut:\n");
  std::printf("  %10s %12s %12s %10s\n", "triangles", "blade cut", "CGAL clip", "CGAL/cut");
  for (const auto& [n, ms] : g_OursMs) {
    auto c = g_CgalMs.find(n);
    if (c == g_CgalMs.end())
      std::printf("  %10d %12.4f %12s %10s\n", n, ms, "-", "-");
    else
      std::printf("  %10d %12.4f %12.3f %9.1fx\n", n, ms, c->second, c->second / ms);
  }
#if !ALLEY_WITH_CGAL
  std::printf("  CGAL was not found when this program was built: the comparison is skipped\n"
              "  (install libcgal-dev and configure again).\n");
#endif
  if (g_OursMs.count(1000) && g_OursMs.count(100000))
    std::printf("  growth from 1k to 100k triangles: %.1fx the time for 100x the triangles\n",
                g_OursMs[100000] / g_OursMs[1000]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ClosingNote();
  return 0;
}
