/*
 * Drives three special cameras: a slow-motion shot of a wreck, a one-time view at a hurdle and a
 * shot facing the car. The stunt camera changes the global time scale and sound pitch in Awake,
 * moves through a follower registered in Start, and undoes all three in OnDestroy. The other two
 * work from engine callbacks: a trigger entry that fires once, and a LateUpdate that idles until
 * FindCar has run.
 */
#include "chase/ChaseCameras.h"

#include "flow/Tags.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DrawnPoses.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

using namespace cc;

namespace {
void SetSoundSpeed(float scale) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->pitchScale = scale;
}
}  // namespace

void StuntCamera::Awake() {
  Time::SetTimeScale(kSlowMotion);
  SetSoundSpeed(kSlowMotion);
}

void StuntCamera::Start() {
  // The shot follows the car where it is drawn, so the slow motion shows every frame.
  DrawnPoses::Get().AddFollower(*this, [this] { Follow(); });
}

void StuntCamera::OnDestroy() {
  // The registered callback captures this component, so it must be removed before the component is
  // gone.
  if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
  Time::SetTimeScale(1);
  SetSoundSpeed(1);
}

void StuntCamera::Follow() {
  GameObject* car = followTarget.Get();
  if (!car) {
    Log::Error("Follow Target not Assigned Or Not Found ");
    return;
  }
  // Turn first, from where the camera stands, then move: the aim trails the move by a frame.
  transform().LookAt(lookTarget);
  transform().SetPosition(DrawnPoses::DrawnPosition(car->transform()) + Vec3(0, 5, 5));
}

void HurdleCamera::OnTriggerEnter(Collider& other) {
  Log::Info("Hurdle Triggered");
  Transform* root = other.transform().root();
  // The tag is tested on the root because the collider that enters may belong to a child part of
  // the car.
  if (!root || !root->gameObject().CompareTag(flow::tags::kCar) || triggered) return;
  Log::Info("Hurdle Camera instantiated");
  Transform* view = hurdleCameraTransform.Get();
  const Vec3 at = view ? view->position() : transform().position();
  const Quat rotation = view ? view->rotation() : transform().rotation();
  GameObject* copy = Resources::Instantiate(flow::names::kHurdleCameraPrefab, at, rotation);
  hurdleCamera = copy;
  if (copy) Destroy(copy, kViewSeconds);
  triggered = true;
}

void CinematicCamera::Awake() {
  if (pivot) return;
  GameObject* made = GameObject::Create("Pivot", &transform());
  made->transform().SetLocalPosition(Vec3(0));
  made->transform().SetLocalRotation(kQuatIdentity);
  pivot = made;
}

Sequence CinematicCamera::FindCar() {
  co_await WaitEndOfFrame();
  // This marks that the search has run, not that it succeeded; LateUpdate checks the car
  // separately.
  carFound = true;
  if (GameObject* car = GameObject::FindWithTag(flow::tags::kCar)) car_ = car->GetComponent<VehicleController>();
}

void CinematicCamera::LateUpdate() {
  if (!carFound) return;
  VehicleController* car = car_.Get();
  if (!car) return;
  const Vec3 angles = transform().eulerAngles();
  // Only the yaw is taken from the car: a car heading 90 gives a wanted yaw of 270, so the camera
  // faces it.
  const Quat wanted = Euler(angles.x, car->transform().eulerAngles().y + 180, angles.z);
  transform().SetRotation(Slerp(transform().rotation(), wanted, Time::deltaTime() * 3));
  // The place follows from the camera's own smoothed rotation, so it swings round on a 10 m circle
  // and ends ahead of the car once the yaw has settled.
  targetPosition = car->transform().position() - (transform().rotation() * kVecForward) * 10.0f;
  transform().SetPosition(targetPosition);
}
