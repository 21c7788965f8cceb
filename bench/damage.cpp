// Cost of car damage, each side measured in the same run:
// - one impact of magnitude 100 on the densest car with its deformable vertices scaled to
//   20,000: the game's deformation pass (meshes culled by their bounds against the reach,
//   squared distance before the power) against a straightforward pass over every vertex of
//   every mesh with a power per vertex. Reports µs for each and `ratio` = reference ÷ game,
//   and fails if any vertex differs by more than 1e-5 m;
// - the finalisation's cost per frame for the largest mesh (write-back, normals, bounds; the
//   upload size) and the rebuild of one collision piece;
// - 12 police wrecks and the player's car all deformed in one frame: allocations made by the
//   damage path (deformation and mesh write-back), which must be none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "content/cars/CarTable.h"
#include "content/cars/VehicleContent.h"
#include "flow/Tags.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "vehicle/VehicleDamage.h"

namespace {

using cc::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kVertices = 20000;
constexpr float kMagnitude = 100;

int DeformableVertices(const VehicleDamage& damage) {
  size_t n = 0;
  for (const vehicle::meshVerts& m : damage.meshVertices) n += m.verts.size();
  for (const vehicle::meshVerts& m : damage.colVertices) n += m.verts.size();
  return static_cast<int>(n);
}

// The densest car of the table, as a bare damage model: no glass or parts to push, no
// resistance, so the impact's magnitude is the force's length.
VehicleDamage* DensestCar() {
  VehicleDamage* best = nullptr;
  for (const content::CarSpec& entry : content::kCarTable) {
    cc::GameObject* car = cc::Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + entry.name,
                                                     Vec3(0, 0.6f, 0), cc::kQuatIdentity);
    auto* damage = car->GetComponent<VehicleDamage>();
    if (!best || DeformableVertices(*damage) > DeformableVertices(*best)) {
      if (best) cc::DestroyImmediate(&best->gameObject());
      best = damage;
    } else {
      cc::DestroyImmediate(car);
    }
  }
  best->strength = 0;
  best->displaceParts.clear();
  best->shatterParts_.clear();
  return best;
}

// Every vertex repeated (with a few millimetres of scatter) until the car has kVertices.
void ScaleVertices(VehicleDamage& damage) {
  const int have = DeformableVertices(damage);
  const int copies = (kVertices + have - 1) / have;
  auto scale = [copies](vehicle::meshVerts& m) {
    std::vector<Vec3> dense;
    dense.reserve(m.initialVerts.size() * static_cast<size_t>(copies));
    for (const Vec3& v : m.initialVerts)
      for (int c = 0; c < copies; ++c)
        dense.push_back(v + Vec3(cc::Random::Range(-0.005f, 0.005f), cc::Random::Range(-0.005f, 0.005f),
                                 cc::Random::Range(-0.005f, 0.005f)));
    m = vehicle::meshVerts(dense);
  };
  for (vehicle::meshVerts& m : damage.meshVertices) scale(m);
  for (vehicle::meshVerts& m : damage.colVertices) scale(m);
}

// The straightforward pass: the same dent, every vertex of every mesh, a power each.
struct ReferenceMesh {
  vehicle::meshVerts* verts;
  vehicle::MeshDent dent;
  bool collision;
};

void ReferencePass(const std::vector<ReferenceMesh>& meshes, float k) {
  for (const ReferenceMesh& r : meshes)
    for (Vec3& x : r.verts->verts) {
      const float f = 0.001f * k / std::pow(cc::Distance(x, r.dent.point), k);
      if (!(f > 0.001f)) continue;
      const float w = std::min(0.01f * k, f);
      if (r.collision) {
        x += r.dent.push * (r.dent.scale * w);
        continue;
      }
      Vec3 q(0), source = x;
      if (r.dent.useSeam) {
        source = Vec3(r.dent.meshToSeam * cc::Vec4(x, 1));
        q = cc::Project(r.dent.direction, source);
      } else if (!r.dent.seamless) {
        q = cc::Project(r.dent.direction, x);
      }
      const float n = r.dent.perlin ? 1 + cc::PerlinNoise(source.x * 100, source.y * 100) : 1;
      x += (r.dent.push - q * n) * (r.dent.scale * w);
    }
}

// The dents the game's pass makes for this impact, mesh by mesh (as VehicleDamage::Deform).
std::vector<ReferenceMesh> DentsOf(VehicleDamage& damage, const Vec3& point, const Vec3& force, float k) {
  std::vector<ReferenceMesh> out;
  const Vec3 direction = cc::Normalized(force);
  const float surface = vehicle::SurfaceFactor(direction, direction, damage.transform().position(), point);
  auto add = [&](cc::Transform& t, vehicle::meshVerts& m, bool collision) {
    vehicle::MeshDent dent;
    dent.point = t.InverseTransformPoint(point);
    dent.push = cc::ClampMagnitude(t.InverseTransformDirection(force), k);
    dent.direction = direction;
    dent.scale = surface;
    dent.perlin = damage.usePerlinNoise;
    out.push_back({&m, dent, collision});
  };
  for (size_t i = 0; i < damage.deformAbleMeshes.size(); ++i)
    add(damage.deformAbleMeshes[i]->transform(), damage.meshVertices[i], false);
  for (size_t i = 0; i < damage.deformColliders.size(); ++i)
    add(damage.deformColliders[i]->transform(), damage.colVertices[i], true);
  return out;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_OneImpactOnTwentyThousandVertices(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  content::RegisterVehicleContent();
  VehicleDamage* damage = DensestCar();
  ScaleVertices(*damage);
  const cc::Transform& car = damage->transform();
  const Vec3 point = car.TransformPoint(Vec3(0.2f, 0.3f, 2.2f));
  const Vec3 force = -car.forward() * kMagnitude;
  const float k = vehicle::Falloff::K(kMagnitude);

  // Equal results first, from the same starting vertices.
  std::vector<vehicle::meshVerts> start = damage->meshVertices, startCols = damage->colVertices;
  damage->Deform(point, force, kMagnitude, cc::Normalized(force), damage->nullContact, false);
  std::vector<vehicle::meshVerts> game = damage->meshVertices, gameCols = damage->colVertices;
  damage->meshVertices = start;
  damage->colVertices = startCols;
  ReferencePass(DentsOf(*damage, point, force, k), k);
  float worst = 0;
  int moved = 0;
  for (size_t i = 0; i < game.size(); ++i)
    for (size_t v = 0; v < game[i].verts.size(); ++v) {
      worst = std::max(worst, cc::Distance(game[i].verts[v], damage->meshVertices[i].verts[v]));
      moved += game[i].verts[v] != start[i].verts[v];
    }
  for (size_t i = 0; i < gameCols.size(); ++i)
    for (size_t v = 0; v < gameCols[i].verts.size(); ++v)
      worst = std::max(worst, cc::Distance(gameCols[i].verts[v], damage->colVertices[i].verts[v]));
  if (worst > 1e-5f || moved == 0) {
    state.SkipWithError(("game and reference differ by " + std::to_string(worst) + " m").c_str());
    return;
  }
  damage->meshVertices = start;
  damage->colVertices = startCols;

  const std::vector<ReferenceMesh> dents = DentsOf(*damage, point, force, k);
  double gameUs = 0, referenceUs = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    damage->Deform(point, force, kMagnitude, cc::Normalized(force), damage->nullContact, false);
    Clock::time_point t1 = Clock::now();
    ReferencePass(dents, k);
    Clock::time_point t2 = Clock::now();
    gameUs += Micros(t1 - t0);
    referenceUs += Micros(t2 - t1);
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["vertices"] = DeformableVertices(*damage);
  state.counters["moved"] = moved;
  state.counters["max_diff_m"] = worst;
  state.counters["game_us"] = gameUs / n;
  state.counters["reference_us"] = referenceUs / n;
  state.counters["ratio"] = referenceUs / gameUs;
}
BENCHMARK(BM_OneImpactOnTwentyThousandVertices)->Unit(benchmark::kMicrosecond);

void BM_FinalisationFrameAndColliderRebuild(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  content::RegisterVehicleContent();
  VehicleDamage* damage = DensestCar();
  size_t largest = 0;
  for (size_t i = 0; i < damage->tempMeshes.size(); ++i)
    if (damage->tempMeshes[i]->vertexCount() > damage->tempMeshes[largest]->vertexCount()) largest = i;
  cc::Mesh& mesh = *damage->tempMeshes[largest];
  const std::vector<Vec3>& verts = damage->meshVertices[largest].verts;
  auto& collider = *damage->deformColliders.front();
  const auto& shape = damage->tempCols.front();
  engine.Frame(0.02f);
  double writeUs = 0, rebuildUs = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    std::copy(verts.begin(), verts.end(), mesh.vertices.begin());
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.MarkDirty();
    Clock::time_point t1 = Clock::now();
    collider.SetMesh(nullptr);
    collider.SetMesh(shape);
    cc::Physics::SyncTransforms();  // the physics builds the new shape and the car's body
    Clock::time_point t2 = Clock::now();
    writeUs += Micros(t1 - t0);
    rebuildUs += Micros(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["largest_mesh_vertices"] = mesh.vertexCount();
  state.counters["upload_bytes"] = static_cast<double>(mesh.vertexCount()) * 2 * sizeof(Vec3);
  state.counters["writeback_us"] = writeUs / n;
  state.counters["collider_rebuild_us"] = rebuildUs / n;
}
BENCHMARK(BM_FinalisationFrameAndColliderRebuild)->Unit(benchmark::kMicrosecond);

void BM_ThirteenCarsCollidingInOneFrame(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  content::RegisterVehicleContent();
  std::vector<VehicleDamage*> cars;
  for (int i = 0; i < 12; ++i) {
    cc::GameObject* wreck = cc::Resources::Instantiate(content::kPoliceCarWreckPrefab, Vec3(i * 8.0f, 0.6f, 20), cc::kQuatIdentity);
    cars.push_back(wreck->GetComponent<VehicleDamage>());
  }
  cc::GameObject* player = cc::Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + content::kCarTable[0].name,
                                                      Vec3(0, 0.6f, 0), cc::kQuatIdentity);
  cars.push_back(player->GetComponent<VehicleDamage>());
  for (VehicleDamage* d : cars) d->displaceParts.clear();  // parts that come off make new bodies
  engine.Frame(0.02f);
  auto hitAll = [&cars] {
    for (VehicleDamage* d : cars) {
      const cc::Transform& t = d->transform();
      d->Deform(t.TransformPoint(Vec3(0.3f, 0.4f, 2.2f)), -t.forward() * 40.0f, 100, -t.forward(), d->nullContact, false);
    }
  };
  auto writeAll = [&cars] {
    for (VehicleDamage* d : cars)
      for (size_t i = 0; i < d->tempMeshes.size(); ++i) {
        cc::Mesh& mesh = *d->tempMeshes[i];
        const std::vector<Vec3>& verts = d->meshVertices[i].verts;
        std::copy(verts.begin(), verts.end(), mesh.vertices.begin());
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        mesh.MarkDirty();
      }
  };
  // Warm up: the first write-back sizes the normal arrays.
  hitAll();
  writeAll();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = cc::AllocationCount();
    hitAll();
    writeAll();
    allocations += cc::AllocationCount() - before;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError("the damage path allocated");
}
BENCHMARK(BM_ThirteenCarsCollidingInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
