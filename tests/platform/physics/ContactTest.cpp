/*
 * Checks which collision and trigger callbacks reach which objects, what data they carry, and when
 * they must stay silent. A test builds a small scene, gives the objects it cares about a
 * ContactRecorder that appends to the fixture's shared event list, advances the physics with
 * Simulate (seconds) or Step (single steps), then reads the list. Objects without a recorder leave
 * no trace there, so an empty list says nothing about them. Tests interested in one phase clear
 * the list just before it. Start positions and speeds are chosen so that simple motion formulas
 * give the expected result.
 */
#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"

namespace cc::test {
namespace {

using ContactTest = PhysicsTest;

/// Two balls without gravity flying at each other along x.
struct HeadOn {
  GameObject* left;
  GameObject* right;
};
// The centres start 4 m apart and each radius is 0.5 m, so a gap of 3 m closes at twice the given
// speed. At speed 5 the balls touch after about 0.3 s, well within the one second the callers
// simulate. The list is held by pointer in the recorders, so it has to outlive both objects.
HeadOn MakeHeadOn(std::vector<ContactEvent>& events, float speed) {
  HeadOn h;
  h.left = GameObject::Create("left");
  h.right = GameObject::Create("right");
  h.left->transform().SetPosition({-2, 5, 0});
  h.right->transform().SetPosition({2, 5, 0});
  for (auto [o, v] : {std::pair{h.left, speed}, std::pair{h.right, -speed}}) {
    o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({v, 0, 0});
    o->AddComponent<ContactRecorder>(&events);
  }
  return h;
}

TEST_F(ContactTest, HeadOnAtFiveMetresPerSecondEachMeetsAtTen) {
  HeadOn h = MakeHeadOn(events, 5);
  Simulate(1);
  ASSERT_EQ(Count("left", "CollisionEnter"), 1);
  ASSERT_EQ(Count("right", "CollisionEnter"), 1);
  // Both pointers are dereferenced below without a check. The two asserts above make that valid:
  // each side has exactly one enter event, so the loop sets each pointer once.
  const ContactEvent* left = nullptr;
  const ContactEvent* right = nullptr;
  for (const ContactEvent& e : events) {
    if (e.kind != "CollisionEnter") continue;
    (e.receiver == "left" ? left : right) = &e;
  }
  // Velocities are those before the step that found the contact, not the bounced ones.
  EXPECT_NEAR(Magnitude(left->collision.relativeVelocity), 10.0f, 1e-3f);
  // The left ball moves at +5 and the right at -5, so the left one sees -5 - 5 = -10 and the right
  // one 5 - (-5) = 10. The magnitude alone would not catch swapped operands.
  EXPECT_NEAR(left->collision.relativeVelocity.x, -10.0f, 1e-3f) << "other minus this";
  EXPECT_NEAR(right->collision.relativeVelocity.x, 10.0f, 1e-3f);

  const Collision& c = left->collision;
  EXPECT_EQ(c.gameObject.Get(), h.right);
  EXPECT_EQ(c.rigidbody.Get(), h.right->GetComponent<Rigidbody>());
  EXPECT_EQ(c.collider.Get(), h.right->GetComponent<Collider>());
  EXPECT_EQ(c.transform.Get(), &h.right->transform());
  ASSERT_GE(c.contactCount(), 1);
  const ContactPoint& p = c.GetContact(0);
  EXPECT_EQ(p.thisCollider.Get(), h.left->GetComponent<Collider>());
  EXPECT_EQ(p.otherCollider.Get(), h.right->GetComponent<Collider>());
  EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f) << "points from the other collider towards this one";
  EXPECT_NEAR(p.point.x, 0.0f, 0.2f);
  EXPECT_NEAR(p.point.y, 5.0f, 1e-3f);
  EXPECT_LE(p.separation, 0.01f);
  EXPECT_NEAR(right->collision.GetContact(0).normal.x, 1.0f, 1e-3f);
  EXPECT_GT(Magnitude(c.impulse), 0.0f);
}

// The upper box starts 0.1 m above the lower one, lands and rests, and is then carried upwards so
// that the pair has to separate.
TEST_F(ContactTest, TwoBodiesGoThroughEnterStayExit) {
  // A box dropped onto a resting one stays a while, then is lifted away.
  Ground();
  GameObject* lower = Box("lower", {0, 0.5f, 0});
  GameObject* upper = Box("upper", {0, 1.6f, 0});
  lower->AddComponent<ContactRecorder>(&events);
  upper->AddComponent<ContactRecorder>(&events);
  Simulate(1);
  // Made kinematic so that MovePosition alone decides its height, without gravity pulling it back.
  // The targets rise from 1.6 m at i = 1 to 4.0 m at i = 25, far clear of the lower box.
  upper->GetComponent<Rigidbody>()->SetKinematic(true);
  for (int i = 1; i <= 25; ++i) {
    upper->GetComponent<Rigidbody>()->MovePosition({0, 1.5f + 0.1f * i, 0});
    Step();
  }
  // Lists the kinds one receiver heard about one other object, with runs of the same kind folded
  // into one: Enter, Stay, Stay, Exit gives three entries. Filtering by the other object matters
  // because the lower box also touches the ground. A lost and regained contact would show up as
  // extra entries.
  auto only = [this](const std::string& receiver, const std::string& other) {
    std::vector<std::string> out;
    for (const ContactEvent& e : events)
      if (e.receiver == receiver && e.other == other && (out.empty() || out.back() != e.kind))
        out.push_back(e.kind);
    return out;
  };
  std::vector<std::string> expected = {"CollisionEnter", "CollisionStay", "CollisionExit"};
  EXPECT_EQ(only("upper", "lower"), expected);
  EXPECT_EQ(only("lower", "upper"), expected);
  // Needed besides the sequences, because folding would hide two exits in a row.
  EXPECT_EQ(Count("upper", "CollisionExit"), 1);
  for (const ContactEvent& e : events) {
    if (e.kind == "CollisionExit") {
      EXPECT_EQ(e.collision.contactCount(), 0);
    }
  }
}

// The zone spans heights 4 to 6 m and the ball starts at 8 m. There is no ground, so after 2 s its
// centre is near 8 - 19.6 = -11.6 m, long past the zone.
TEST_F(ContactTest, BodyFallsThroughATriggerWithEnterStayExitAndNoPush) {
  GameObject* zone = GameObject::Create("zone");
  zone->transform().SetPosition({0, 5, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({4, 2, 4});
  box->SetTrigger(true);
  zone->AddComponent<ContactRecorder>(&events);
  GameObject* ball = Ball("ball", {0, 8, 0});
  ball->AddComponent<ContactRecorder>(&events);
  Simulate(2);

  std::vector<std::string> expected = {"TriggerEnter", "TriggerStay", "TriggerExit"};
  EXPECT_EQ(Sequence("zone"), expected) << "the trigger's own object hears the ball";
  EXPECT_EQ(Sequence("ball"), expected);
  EXPECT_EQ(Count("zone", "TriggerEnter"), 1);
  for (const ContactEvent& e : events) {
    // With a start position of 0, rfind returns 0 just when the string begins with "Trigger", so
    // any collision callback fails here.
    EXPECT_EQ(e.kind.rfind("Trigger", 0), 0u) << e.kind;
  }
  // Free fall for 2 s from 8 m: nothing held it up.
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->velocity().y, -9.81f * 2, 0.01f);
}

// The car has the body but no collider of its own; the collider sits on its child. Both objects
// must hear the contact, while the ground must be told the body's object as the other party and
// the child's box as the collider.
TEST_F(ContactTest, ContactsReachTheBodyObjectOfAChildCollider) {
  Ground();
  GameObject* car = GameObject::Create("car");
  car->transform().SetPosition({0, 2, 0});
  GameObject* bumper = GameObject::Create("bumper", &car->transform());
  bumper->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 1});
  car->AddComponent<Rigidbody>();
  car->AddComponent<ContactRecorder>(&events);
  bumper->AddComponent<ContactRecorder>(&events);
  GameObject* ground = GameObject::Find("ground");
  ground->AddComponent<ContactRecorder>(&events);
  Simulate(1.5f);
  EXPECT_EQ(Count("car", "CollisionEnter"), 1);
  EXPECT_EQ(Count("bumper", "CollisionEnter"), 1);
  ASSERT_EQ(Count("ground", "CollisionEnter"), 1);
  for (const ContactEvent& e : events) {
    if (e.receiver != "ground" || e.kind != "CollisionEnter") continue;
    EXPECT_EQ(e.collision.gameObject.Get(), car) << "the other party is the body's object";
    EXPECT_EQ(e.collision.collider.Get(), bumper->GetComponent<Collider>());
    EXPECT_EQ(e.collision.GetContact(0).otherCollider.Get(), bumper->GetComponent<Collider>());
  }
  // The last stay is used because by then the box has settled; the first touch may have fewer
  // points.
  const ContactEvent* lastStay = nullptr;
  for (const ContactEvent& e : events)
    if (e.receiver == "ground" && e.kind == "CollisionStay") lastStay = &e;
  ASSERT_TRUE(lastStay);
  EXPECT_GE(lastStay->collision.contactCount(), 3) << "a box lying flat touches at its corners";
}

/// Destroys, deactivates or disables things from inside a contact callback.
class Wrecker : public Component {
 public:
  enum class Act { DestroyOther, DeactivateOther, DeactivateSelf, DestroySelf, DisableOtherCollider };
  Wrecker(Act a, std::vector<ContactEvent>* sink) : act(a), events(sink) {}
  // Records before acting, so the event is in the list whatever the act then does to either
  // object.
  void OnCollisionEnter(const Collision& c) override {
    events->push_back({gameObject().name, "CollisionEnter", c.gameObject->name, c});
    GameObject* other = c.gameObject.Get();
    switch (act) {
      case Act::DestroyOther: Destroy(other); break;
      case Act::DeactivateOther: other->SetActive(false); break;
      case Act::DeactivateSelf: gameObject().SetActive(false); break;
      case Act::DestroySelf: Destroy(&gameObject()); break;
      case Act::DisableOtherCollider: c.collider->SetEnabled(false); break;
    }
  }
  // Stay and exit are recorded so that a call sent after the act shows up in the list and fails
  // the test.
  void OnCollisionStay(const Collision& c) override {
    events->push_back({gameObject().name, "CollisionStay", c.gameObject->name, c});
  }
  void OnCollisionExit(const Collision& c) override {
    // Writes "?" instead of reading the other object's name, so this does not depend on that
    // object still existing.
    events->push_back({gameObject().name, "CollisionExit", "?", c});
  }
  Act act;
  std::vector<ContactEvent>* events;
};

TEST_F(ContactTest, ChangingObjectsInsideACallbackIsSafeAndSendsNoStaleCalls) {
  using Act = Wrecker::Act;
  for (Act act : {Act::DestroyOther, Act::DeactivateOther, Act::DeactivateSelf, Act::DestroySelf,
                  Act::DisableOtherCollider}) {
    SCOPED_TRACE(static_cast<int>(act));
    Restart();
    HeadOn h = MakeHeadOn(events, 5);
    h.left->AddComponent<Wrecker>(act, &events);
    Simulate(1);
    // The recorder from MakeHeadOn and the Wrecker sit on the same object and log under the same
    // name. Both must be called even when the act takes down that very object.
    EXPECT_EQ(Count("left", "CollisionEnter"), 2) << "recorder and wrecker";
    for (const ContactEvent& e : events) {
      EXPECT_TRUE(e.kind == "CollisionEnter") << e.receiver << " got " << e.kind;
    }
    bool otherGone = act == Act::DestroyOther || act == Act::DeactivateOther ||
                     act == Act::DisableOtherCollider;
    bool selfGone = act == Act::DeactivateSelf || act == Act::DestroySelf;
    // The right ball hears the enter unless the left one's callback removed it first.
    EXPECT_EQ(Count("right", "CollisionEnter"), otherGone ? 0 : 1);
    if (selfGone) {
      EXPECT_EQ(Count("right", "CollisionEnter"), 1);
    }
  }
}

TEST_F(ContactTest, RemovingAColliderSendsNoExit) {
  Ground();
  GameObject* box = Box("box", {0, 0.5f, 0});
  box->AddComponent<ContactRecorder>(&events);
  GameObject::Find("ground")->AddComponent<ContactRecorder>(&events);
  Simulate(0.5f);
  ASSERT_GT(Count("box", "CollisionStay"), 0);
  Destroy(box->GetComponent<BoxCollider>());
  // Cleared after the Destroy call, so the check covers what the following steps send.
  events.clear();
  Simulate(0.5f);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(events.empty()) << events.front().receiver << " " << events.front().kind;
  EXPECT_LT(box->transform().position().y, 0.0f) << "without its collider the box falls";
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
  constexpr int kProps = 8, kTrack = 9;
  Physics::IgnoreLayerCollision(kProps, kTrack);
  // Asks with the layers swapped, since the setting must hold in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kTrack, kProps));
  GameObject* ground = Ground();
  ground->layer = kTrack;
  GameObject* prop = Box("prop", {0, 2, 0});
  prop->layer = kProps;
  // The control: it stays on its default layer and must land on the ground the prop falls through.
  // It has no recorder, so its landing does not disturb the empty-list check.
  GameObject* crate = Box("crate", {5, 2, 0});
  prop->AddComponent<ContactRecorder>(&events);
  Simulate(1.5f);
  EXPECT_LT(prop->transform().position().y, -1.0f);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "layer 0 still meets layer 9";
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Physics::GetLayerCollisionMask(kProps) & (1u << kTrack), 0u);
}

TEST_F(ContactTest, ChangingALayerWhileTouchingEndsTheContact) {
  Ground();
  GameObject* box = Box("box", {0, 0.5f, 0});
  box->AddComponent<ContactRecorder>(&events);
  Simulate(0.5f);
  // The box is still on layer 0 here, so this alone does not part it from the ground; the layer
  // change on the next line does. Unlike a removed collider, this must send an exit.
  Physics::IgnoreLayerCollision(0, 12);
  box->layer = 12;
  Simulate(1);
  EXPECT_EQ(Sequence("box").back(), "CollisionExit");
  EXPECT_LT(box->transform().position().y, -1.0f);
}

TEST_F(ContactTest, IgnoreCollisionBetweenTwoColliders) {
  Ground();
  GameObject* a = Box("a", {0, 0.5f, 0});
  GameObject* b = Box("b", {0, 2, 0});
  // If the pair still collided, b would come to rest on top of a at about 1.5 m instead of 0.5 m.
  Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
  Simulate(1.5f);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f) << "b sinks into a onto the ground";
}

TEST_F(ContactTest, SleepingPairsSendNoStay) {
  Ground();
  GameObject* box = Box("box", {0, 0.5f, 0});
  box->AddComponent<ContactRecorder>(&events);
  Simulate(5);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  events.clear();
  Simulate(1);
  EXPECT_TRUE(events.empty());
  // The impulse wakes the box without lifting it, so each of the two steps must send one stay.
  box->GetComponent<Rigidbody>()->AddForce({0, 0, 1}, ForceMode::Impulse);
  Step(2);
  EXPECT_EQ(Count("box", "CollisionStay"), 2) << "awake again, still touching";
}

// A pair asleep keeps the points it had; once its box is woken and has slid away, the
// stays it hears give the points where it touches now, under it, not where it lay.
TEST_F(ContactTest, AWokenPairReportsWhereItTouchesNowNotWhereItSlept) {
  Ground();
  GameObject* box = Box("box", {0, 0.5f, 0});
  box->AddComponent<ContactRecorder>(&events);
  Simulate(5);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  box->transform().SetPosition({6, 0.5f, 0});
  // Gives the moved box a few steps to touch down at its new place; clearing afterwards leaves
  // just the one stay of the next step to examine.
  Step(3);
  events.clear();
  Step(1);
  ASSERT_EQ(Count("box", "CollisionStay"), 1);
  const Collision& stay = events.back().collision;
  ASSERT_FALSE(stay.contacts.empty());
  for (const ContactPoint& c : stay.contacts) {
    // The box reaches 0.5 m to each side, so valid points lie between 5.5 and 6.5. Points kept
    // from the old spot would be near 0.
    EXPECT_NEAR(c.point.x, 6, 0.6f) << "a point of the spot it slept on";
    EXPECT_NEAR(c.point.y, 0, 0.05f);
  }
}

// The sensor rides 2 m above the car, at the ring's height, and passes it after 1 s. The car
// itself goes by underneath, so what it hears comes from the sensor. At 5 m/s for 2 s it must end
// at -5 + 10 = 5.
TEST_F(ContactTest, TriggerOnAChildOfABodyRidesWithIt) {
  // A pickup sensor on a car: the trigger moves with the body and both objects hear it.
  GameObject* car = Ball("car", {-5, 1, 0});
  Rigidbody* body = car->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({5, 0, 0});
  GameObject* sensor = GameObject::Create("sensor", &car->transform());
  sensor->transform().SetLocalPosition({0, 2, 0});
  auto* box = sensor->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  car->AddComponent<ContactRecorder>(&events);
  sensor->AddComponent<ContactRecorder>(&events);
  GameObject* ring = GameObject::Create("ring");
  ring->transform().SetPosition({0, 3, 0});
  ring->AddComponent<SphereCollider>()->SetRadius(0.3f);
  ring->AddComponent<ContactRecorder>(&events);
  Simulate(2);
  std::vector<std::string> expected = {"TriggerEnter", "TriggerStay", "TriggerExit"};
  EXPECT_EQ(Sequence("sensor"), expected);
  EXPECT_EQ(Sequence("car"), expected) << "the body's object hears its child's trigger";
  EXPECT_EQ(Sequence("ring"), expected);
  EXPECT_NEAR(car->transform().position().x, 5.0f, 0.01f) << "triggers add no mass or push";
  EXPECT_EQ(box->attachedRigidbody(), body);
}

TEST_F(ContactTest, KinematicTriggerReportsADynamicBodyEnteringIt) {
  // A brick of a breakable wall: kinematic, its box a trigger until the car hits.
  GameObject* brick = Box("brick", {0, 1, 0});
  brick->GetComponent<Rigidbody>()->SetKinematic(true);
  brick->GetComponent<BoxCollider>()->SetTrigger(true);
  brick->AddComponent<ContactRecorder>(&events);
  GameObject* car = Ball("car", {-3, 1, 0});
  car->GetComponent<Rigidbody>()->SetUseGravity(false);
  car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  // The car covers 2.5 m and its centre reaches x = -0.5, the near face of the brick, so the two
  // overlap when the brick turns solid.
  Simulate(0.5f);
  ASSERT_EQ(Count("brick", "TriggerEnter"), 1);
  // Collapse: solid and dynamic from now on, hit by the car while overlapping.
  brick->GetComponent<BoxCollider>()->SetTrigger(false);
  brick->GetComponent<Rigidbody>()->SetKinematic(false);
  Simulate(0.5f);
  // Turning the trigger solid during the overlap must close the trigger pair with an exit and open
  // a collision. The enter count is only a lower bound, since the two may touch again after the
  // first hit.
  EXPECT_EQ(Count("brick", "TriggerExit"), 1);
  EXPECT_GE(Count("brick", "CollisionEnter"), 1);
}

}  // namespace
}  // namespace cc::test
