#pragma once
// Where moving things are drawn. Physics runs in fixed steps of 0.02 s while frames come at
// the display's rate (60 a second, and in slow motion a step only every third frame or so),
// so drawing a body at the pose of its last step would show the same pose on several frames
// in a row. After every step the physics world hands over each body that moved, with where
// it started and where it ended the step; each frame this system blends the two by the part
// of the next step that has already elapsed, so what is drawn moves every frame. The drawn
// pose trails the physics pose by up to one step.
//
// Game code and physics never read these poses: transforms keep the pose of the last step.
// A body whose transform was set after its step (a teleport, a respawn) is drawn where it
// was put. Objects below a body (wheels, panels, lights) are drawn carried by the body's
// drawn pose. Sleeping and static bodies are not in the list and cost nothing.
//
// Drawing helpers that follow drawn poses (cameras, skid marks) register a call that runs
// once a frame after LateUpdate, before audio and drawing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace cc {

class DrawnPoses : public EngineSystem {
 public:
  /// The running engine's system, created on first use.
  static DrawnPoses& Get();
  /// The running engine's system if it exists.
  static DrawnPoses* Find();

  // --- From the physics world, after each step -----------------------------------------
  /// Forgets the bodies of the previous step: the step that just ran moved only those
  /// passed to AddMoved next.
  void BeginStep();
  /// `body` moved in this step from `fromPosition`, `fromRotation` to its transform's
  /// current world pose `toPosition`, `toRotation`. Call after every transform of the step
  /// has been written.
  void AddMoved(const Transform& body, const Vec3& fromPosition, const Quat& fromRotation,
                const Vec3& toPosition, const Quat& toRotation);
  /// Bodies moved by the last step.
  size_t movedCount() const { return moved.size(); }

  // --- For drawing ---------------------------------------------------------------------
  /// Part of the next physics step that has elapsed, 0..1.
  float fraction() const;
  /// World matrix of `t` as drawn this frame.
  Mat4 Matrix(const Transform& t);
  /// World position and rotation of `t` as drawn this frame.
  void Pose(const Transform& t, Vec3& position, Quat& rotation);
  /// Where a world point that rides on `carrier` (a wheel's ground contact) is drawn.
  Vec3 Point(const Transform& carrier, const Vec3& worldPoint);

  /// The same through the running engine's system; the transform's own pose without one.
  static Mat4 DrawnMatrix(const Transform& t);
  static Vec3 DrawnPosition(const Transform& t);
  static Quat DrawnRotation(const Transform& t);
  static Vec3 DrawnPoint(const Transform& carrier, const Vec3& worldPoint);

  // --- Followers -----------------------------------------------------------------------
  /// Calls `call` once a frame, after the drawn poses are known, while `owner` is enabled
  /// on an active object and has started. One call per owner; a second replaces the first.
  void AddFollower(Component& owner, std::function<void()> call);
  void RemoveFollower(const Component& owner);

  /// Works out the frame's drawn poses and runs the followers.
  void LateFrame() override;

 private:
  struct Moved {
    Ref<Transform> transform;
    const Transform* key = nullptr;  // identity only, for the lookup
    Vec3 fromPosition, toPosition;
    Quat fromRotation, toRotation;
    uint64_t stamp = 0;  // the transform chain at the end of the step
    // This frame's correction from the physics pose to the drawn pose: drawn = rotate by
    // `turn`, then add `shift`.
    Quat turn{1, 0, 0, 0};
    Vec3 shift{0, 0, 0};
    Mat4 matrix{1};
    bool live = false;
  };
  struct Follower {
    Ref<Component> owner;
    std::function<void()> call;
  };

  /// Computes the corrections once per frame (and again after a step replaced the list).
  void Refresh();
  /// The correction that carries `t` this frame, or null when it is drawn as it stands.
  const Moved* CarrierOf(const Transform& t);

  std::vector<Moved> moved;
  // (transform, its entry), sorted by address: a lookup reads one contiguous array.
  std::vector<std::pair<const Transform*, const Moved*>> byKey;
  std::vector<Follower> followers;
  std::vector<Follower> pendingFollowers;  // added while the followers ran
  bool runningFollowers = false;
  int64_t refreshedFrame = -1;
};

}  // namespace cc
