#include "content/freemode/ParkAutopilot.h"

#include <algorithm>
#include <limits>

#include "chase/FollowAI.h"
#include "content/freemode/ParkScene.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/RunTapes.h"
#include "flow/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "world/RandomboxCollect.h"

namespace content::freemode {

using namespace cc;

namespace {
// Metres the car has to get from a spot before it counts as going somewhere.
constexpr float kClearOfSpot = 5;
// Points across the hazard field, visited once the gifts are done (or all given up).
const Vec3 kFieldRoute[] = {{160, 0, -60}, {250, 0, -60}, {340, 0, -20}, {250, 0, 40}, {160, 0, 80}, {60, 0, 0}};
}  // namespace

void ParkTally::Start() {
  // Room for every gift the park places, so counting them never allocates mid-run.
  seen.reserve(64);
  startCoins = flow::keys::Coins.Get();
  startGems = flow::keys::Gems.Get();
}

void ParkTally::Update() {
  // Count gifts as they are collected (a collected gift goes at the end of its frame).
  for (RandomboxCollect* gift : RandomboxCollect::Enabled())
    if (std::none_of(seen.begin(), seen.end(), [gift](const Seen& s) { return s.gift.Get() == gift; }))
      seen.push_back({gift, false});
  for (Seen& s : seen)
    if (RandomboxCollect* gift = s.gift.Get()) {
      if (gift->IsTriggered() && !s.triggered) {
        s.triggered = true;
        ++gifts;
        Log::Info("free mode: collected a gift ({} so far)", gifts);
      }
    }
}

void ParkTally::Report() {
  if (reported) return;
  reported = true;
  int score = 0;
  if (GameObject* car = GameObject::FindWithTag(flow::tags::kCar))
    if (auto* detector = car->GetComponentInChildren<StuntDetector>(true)) score = static_cast<int>(detector->score);
  Log::Info("result: free mode gifts {} coins {} gems {} stunt-score {}", gifts, flow::keys::Coins.Get() - startCoins,
            flow::keys::Gems.Get() - startGems, score);
}

void ParkTally::OnDestroy() { Report(); }

void ParkAutopilot::Start() {
  goal = &GameObject::Create("AutopilotGoal")->transform();
  givenUp.reserve(64);
}

int ParkAutopilot::giftsCollected() const {
  const ParkTally* tally = FindObjectOfType<ParkTally>();
  return tally ? tally->giftsCollected() : 0;
}

RandomboxCollect* ParkAutopilot::PickGift(const Vec3& from) {
  RandomboxCollect* best = nullptr;
  float bestD2 = std::numeric_limits<float>::max();
  for (RandomboxCollect* gift : RandomboxCollect::Enabled()) {
    if (gift->IsTriggered()) continue;
    if (std::any_of(givenUp.begin(), givenUp.end(), [gift](const Ref<RandomboxCollect>& g) { return g.Get() == gift; }))
      continue;
    // Gifts up on the raised track and the platforms cost a climb: count their height twice.
    const Vec3 at = gift->transform().position();
    const float d2 = SqrMagnitude(Vec3(at.x - from.x, 0, at.z - from.z)) + 4 * at.y * at.y;
    if (d2 < bestD2) bestD2 = d2, best = gift;
  }
  return best;
}

void ParkAutopilot::Update() {
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  Transform* target = goal.Get();
  if (!car || !target) return;
  sinceStart += Time::deltaTime();
  if (!announced && sinceStart > 1) {
    // The gift slots are filled one a frame: by now every box has placed its gifts.
    announced = true;
    Log::Info("autoplay: {} gifts in the park to collect", RandomboxCollect::Enabled().size());
  }
  auto* driver = car->GetComponent<FollowAI>();
  if (!driver) {
    driver = car->AddComponent<FollowAI>();
    driver->resetReverseCount = -1;  // the scripted player never teleports
    if (auto* controller = car->GetComponent<VehicleController>()) controller->brakeIsReverse = true;
    if (auto* gears = car->GetComponentInChildren<Transmission>()) gears->automatic = true;
    driver->Follow(target);
  }
  const Vec3 at = car->transform().position();

  RandomboxCollect* gift = heading.Get();
  if (!gift || gift->IsTriggered()) {
    gift = PickGift(at);
    heading = gift;
    onThisGift = 0;
  }
  onThisGift += Time::deltaTime();
  if (gift && onThisGift > giveUpAfter) {
    Log::Info("autoplay: gave up on the gift at {:.0f}, {:.0f}", gift->transform().position().x,
              gift->transform().position().z);
    givenUp.emplace_back(gift);
    heading = nullptr;
    return;
  }
  if (gift) {
    target->SetPosition(gift->transform().position());
  } else {
    // Gifts done: a lap of the hazard field.
    const Vec3 point = kFieldRoute[fieldPoint % std::size(kFieldRoute)];
    if (SqrMagnitude(Vec3(point.x - at.x, 0, point.z - at.z)) < 12 * 12) ++fieldPoint;
    target->SetPosition(point);
  }
  if (driver->target.Get() != target) driver->Follow(target);

  // Stuck for good against a wall: the player presses reset, as on the HUD. Stuck is
  // going nowhere, however the wheels spin: a car rocking between a wall and reverse
  // moves now and then but never gets clear of the spot.
  if (SqrMagnitude(at - stuckAt) > kClearOfSpot * kClearOfSpot) {
    stuckAt = at;
    stuckFor = 0;
  }
  stuckFor += Time::deltaTime();
  if (stuckFor > 6) {
    stuckFor = 0;
    if (auto* tools = flow::Access<flow::CarTools>::Get()) {
      flow::ReportPress(flow::RunPress::Reset);  // on the run's tape, as the HUD's button puts it
      tools->Reset(*car);
      Log::Info("autoplay: reset the car off a wall");
    }
  }
}

}  // namespace content::freemode
