#include "platform/core/DrawnPoses.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cc {
namespace {

// After the physics world (0) in every phase, before audio (100) hears the cameras and the
// renderer (100) draws.
constexpr int kDrawnPosesOrder = 50;

// Identity and change counters of the transforms from `t` to the root: equal stamps mean
// nothing on that chain was moved or re-parented in between.
uint64_t ChainStamp(const Transform& t) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (const Transform* a = &t; a; a = a->parent()) {
    mix(reinterpret_cast<uintptr_t>(a));
    mix(a->ChangeCount());
  }
  return h;
}

}  // namespace

DrawnPoses& DrawnPoses::Get() {
  Engine& engine = Engine::Get();
  if (DrawnPoses* p = engine.GetSystem<DrawnPoses>()) return *p;
  return *engine.AddSystem(std::make_unique<DrawnPoses>(), kDrawnPosesOrder);
}

DrawnPoses* DrawnPoses::Find() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<DrawnPoses>();
}

void DrawnPoses::BeginStep() {
  moved.clear();
  byKey.clear();
  refreshedFrame = -1;
}

void DrawnPoses::AddMoved(const Transform& body, const Vec3& fromPosition, const Quat& fromRotation,
                          const Vec3& toPosition, const Quat& toRotation) {
  Moved m;
  m.transform = const_cast<Transform*>(&body);
  m.key = &body;
  m.fromPosition = fromPosition;
  m.fromRotation = fromRotation;
  m.toPosition = toPosition;
  m.toRotation = toRotation;
  m.stamp = ChainStamp(body);
  moved.push_back(m);
  refreshedFrame = -1;
}

float DrawnPoses::fraction() const {
  if (!Engine::Exists()) return 1.0f;
  const double step = static_cast<double>(Time::fixedDeltaTime());
  const double f = Engine::Get().clock().accumulator / step;
  return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

void DrawnPoses::Refresh() {
  const int64_t frame = Time::frameCount();
  if (refreshedFrame == frame) return;
  refreshedFrame = frame;
  byKey.clear();
  if (moved.empty()) return;
  const float f = fraction();
  for (Moved& m : moved) {
    const Transform* t = m.transform.Get();
    m.live = t && t == m.key && t->gameObject().activeInHierarchy() && ChainStamp(*t) == m.stamp;
    if (!m.live) continue;
    const Vec3 drawnPosition = LerpVec(m.fromPosition, m.toPosition, f);
    const Quat drawnRotation = Slerp(m.fromRotation, m.toRotation, f);
    // The transform holds the end of the step; the correction carries it, and everything
    // below it, back to the blended pose.
    const Vec3 physicsPosition = t->position();
    const Quat physicsRotation = t->rotation();
    m.turn = glm::normalize(drawnRotation * Inverse(physicsRotation));
    m.shift = drawnPosition - m.turn * physicsPosition;
    m.matrix = glm::translate(Mat4(1), m.shift) * glm::mat4_cast(m.turn);
    byKey.emplace_back(m.key, &m);
  }
  std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const DrawnPoses::Moved* DrawnPoses::CarrierOf(const Transform& t) {
  // Inside a physics step the list is half written; nothing there draws anyway.
  if (moved.empty() || Time::InFixedStep()) return nullptr;
  Refresh();
  if (byKey.empty()) return nullptr;
  for (const Transform* a = &t; a; a = a->parent()) {
    auto it = std::lower_bound(byKey.begin(), byKey.end(), a,
                               [](const auto& entry, const Transform* key) { return entry.first < key; });
    if (it == byKey.end() || it->first != a) continue;
    const Moved* m = it->second;
    // Moved since the correction was worked out (a respawn in LateUpdate): drawn as set.
    if (m->transform.Get() != a || ChainStamp(*a) != m->stamp) return nullptr;
    return m;
  }
  return nullptr;
}

Mat4 DrawnPoses::Matrix(const Transform& t) {
  const Moved* m = CarrierOf(t);
  return m ? m->matrix * t.localToWorldMatrix() : t.localToWorldMatrix();
}

void DrawnPoses::Pose(const Transform& t, Vec3& position, Quat& rotation) {
  const Moved* m = CarrierOf(t);
  position = t.position();
  rotation = t.rotation();
  if (!m) return;
  position = m->turn * position + m->shift;
  rotation = glm::normalize(m->turn * rotation);
}

Vec3 DrawnPoses::Point(const Transform& carrier, const Vec3& worldPoint) {
  const Moved* m = CarrierOf(carrier);
  return m ? m->turn * worldPoint + m->shift : worldPoint;
}

Mat4 DrawnPoses::DrawnMatrix(const Transform& t) {
  DrawnPoses* p = Find();
  return p ? p->Matrix(t) : t.localToWorldMatrix();
}

Vec3 DrawnPoses::DrawnPosition(const Transform& t) {
  DrawnPoses* p = Find();
  if (!p) return t.position();
  Vec3 position;
  Quat rotation;
  p->Pose(t, position, rotation);
  return position;
}

Quat DrawnPoses::DrawnRotation(const Transform& t) {
  DrawnPoses* p = Find();
  if (!p) return t.rotation();
  Vec3 position;
  Quat rotation;
  p->Pose(t, position, rotation);
  return rotation;
}

Vec3 DrawnPoses::DrawnPoint(const Transform& carrier, const Vec3& worldPoint) {
  DrawnPoses* p = Find();
  return p ? p->Point(carrier, worldPoint) : worldPoint;
}

void DrawnPoses::AddFollower(Component& owner, std::function<void()> call) {
  for (Follower& f : followers)
    if (f.owner.Get() == &owner) {
      f.call = std::move(call);
      return;
    }
  for (Follower& f : pendingFollowers)
    if (f.owner.Get() == &owner) {
      f.call = std::move(call);
      return;
    }
  // A follower added while the followers run joins after them, so the list being walked
  // never moves under the call that is running.
  (runningFollowers ? pendingFollowers : followers).push_back(Follower{Ref<Component>(&owner), std::move(call)});
}

void DrawnPoses::RemoveFollower(const Component& owner) {
  auto matches = [&](const Follower& f) { return f.owner.Get() == &owner; };
  std::erase_if(pendingFollowers, matches);
  if (runningFollowers) {
    // The call may be the one running: empty the entry now, drop it after the walk.
    for (Follower& f : followers)
      if (matches(f)) f.owner.Reset();
    return;
  }
  std::erase_if(followers, matches);
}

void DrawnPoses::LateFrame() {
  Refresh();
  runningFollowers = true;
  for (size_t i = 0; i < followers.size(); ++i) {
    Component* c = followers[i].owner.Get();
    if (!c || c->IsDestroying() || !c->HasStarted() || !c->IsActiveAndEnabled()) continue;
    followers[i].call();
  }
  runningFollowers = false;
  std::erase_if(followers, [](const Follower& f) { return !f.owner; });
  for (Follower& f : pendingFollowers) followers.push_back(std::move(f));
  pendingFollowers.clear();
}

}  // namespace cc
