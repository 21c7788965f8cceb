#include "world/MotionBlur_Effect.h"

#include <algorithm>

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace cc;

namespace {
// The dashboard shows miles per hour; the overlay and blur are tuned on that figure.
constexpr float kMph = 2.23694f;
}  // namespace

void MotionBlur_Effect::Awake() {
  if (!blur_) blur_ = FindObjectOfType<RadialBlur>();
  StartCoroutine(FindMotor());
}

Sequence MotionBlur_Effect::FindMotor() {
  co_await WaitEndOfFrame();
  // The car may come a few frames later than the HUD (after a loading screen): keep looking.
  while (!car_ || !motor_) {
    if (GameObject* car = GameObject::FindWithTag(flow::tags::kCar)) {
      car_ = car->GetComponent<VehicleController>();
      motor_ = car->GetComponentInChildren<Motor>();
    }
    if (car_ && motor_) break;
    co_await WaitEndOfFrame();
  }
}

void MotionBlur_Effect::Update() {
  VehicleController* car = car_.Get();
  const float carSpeed = car ? car->velMag * kMph : 0.0f;
  if (!images_MBlur.empty())
    if (ui::Image* speed = images_MBlur[0].Get()) speed->color = Color(1, 1, 1, OverlayAlpha(carSpeed));

  Motor* motor = motor_.Get();
  const bool held = (car && car->boostButton) || Input::GetKey(KeyCode::B);
  const bool boosting = held && motor && motor->boosting;
  RadialBlur* blur = blur_.Get();
  if (boosting) {
    if (boostTime < 1) boostTime += Time::deltaTime();
    lastBlur = BlurFor(carSpeed);
    if (blur) blur->intensity = std::clamp(lastBlur, 0.0f, kMaxBlur);
  } else if (boostTime >= 0) {
    boostTime -= Time::deltaTime();
    if (blur) blur->intensity = 0;
  }
  if (images_MBlur.size() > 1)
    if (ui::Image* zoom = images_MBlur[1].Get()) {
      if (boostTime > 0) zoom->transform().SetLocalScale(Vec3(2.5f - boostTime));
      // Between boosts the overlay rests zoomed out of view: it is not drawn at all then,
      // which spares a full-screen blend every frame.
      if (zoom->Enabled() != (boostTime > 0)) zoom->SetEnabled(boostTime > 0);
    }
}
