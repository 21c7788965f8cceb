// Copying live objects: the subtree, field values, lifecycle on the copy, what cannot be
// copied, and engine state (physics bodies, renderers, sounds) made afresh for the copy.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// A behaviour with plain fields, a message handler and a journal of its callbacks.
struct Spinner : Component {
  float rate = 0;
  std::string label;
  std::vector<int> steps;
  // Copied as a plain pointer, so an original and its copy write to the same list. Null means the
  // callbacks go unrecorded.
  std::vector<std::string>* journal = nullptr;
  int pings = 0;
  // An entry reads object name, label, callback, as in "crate/crate:Awake". Name and label are
  // read when the callback runs, so entries from a copy also show that its fields were filled in
  // before Awake.
  void Note(const char* what) {
    if (journal) journal->push_back(gameObject().name + "/" + label + ":" + what);
  }
  void Awake() override {
    Note("Awake");
    // The handler captures this instance, so a registration taken over from the original would
    // count pings on the wrong object. Each Spinner therefore registers its own.
    OnMessage("Ping", [this](const MessageArg&) { ++pings; });
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
};

// Owns something that cannot be shared between two objects.
struct Locker : Component {
  // A unique_ptr member deletes the implicit copy constructor, which is what makes Locker
  // impossible to copy.
  std::unique_ptr<int> key = std::make_unique<int>(7);
};

class InstantiateTest : public ::testing::Test {
 protected:
  test::GameHarness harness{test::HarnessOptions::Bare()};
  std::vector<std::string> journal;

  // crate ─┬─ lid (inactive)
  //        └─ side ── bolt
  GameObject* BuildCrate() {
    GameObject* crate = GameObject::Create("crate");
    crate->tag = "Prop";
    crate->layer = 9;
    crate->transform().SetPositionAndRotation({4, 1, -2}, Euler({0, 30, 0}));
    // With the root turned and doubled in size, local and world poses differ: side's offset of 0.5
    // is 1 m in the world. A copy that confused the two would end up elsewhere.
    crate->transform().SetLocalScale({2, 2, 2});
    auto* s = crate->AddComponent<Spinner>();
    s->rate = 2.5f, s->label = "crate", s->steps = {1, 2, 3}, s->journal = &journal;
    GameObject* lid = GameObject::Create("lid", &crate->transform());
    lid->transform().SetLocalPosition({0, 0.5f, 0});
    lid->AddComponent<Spinner>()->label = "lid";
    lid->GetComponent<Spinner>()->journal = &journal;
    // The lid is switched off only after its Spinner was added and given the journal, so the copy
    // has an inactive child whose callbacks can be watched.
    lid->SetActive(false);
    GameObject* side = GameObject::Create("side", &crate->transform());
    side->transform().SetLocalPosition({0.5f, 0, 0});
    GameObject* bolt = GameObject::Create("bolt", &side->transform());
    bolt->transform().SetLocalRotation(Euler({90, 0, 0}));
    return crate;
  }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(InstantiateTest, CopiesTheSubtreeWithFieldsAndAHierarchyOfItsOwn) {
  GameObject* crate = BuildCrate();
  // Building the crate may already have written entries, and the list is later compared as a
  // whole.
  journal.clear();

  GameObject* copy = Instantiate(crate);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, crate);
  EXPECT_EQ(copy->name, "crate");
  EXPECT_EQ(copy->tag, "Prop");
  EXPECT_EQ(copy->layer, 9);
  EXPECT_EQ(copy->transform().parent(), nullptr);
  ExpectNear(copy->transform().position(), crate->transform().position());
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 means
  // the same rotation.
  EXPECT_NEAR(glm::dot(copy->transform().rotation(), crate->transform().rotation()), 1.0f, 1e-5f);
  ExpectNear(copy->transform().localScale(), {2, 2, 2});

  auto* spinner = copy->GetComponent<Spinner>();
  ASSERT_TRUE(spinner);
  EXPECT_NE(spinner, crate->GetComponent<Spinner>());
  EXPECT_EQ(spinner->rate, 2.5f);
  EXPECT_EQ(spinner->steps, (std::vector<int>{1, 2, 3}));

  // The copied transforms form the same tree among themselves, in the same child order.
  ASSERT_EQ(copy->transform().childCount(), 2);
  Transform* lid = copy->transform().GetChild(0);
  Transform* side = copy->transform().GetChild(1);
  EXPECT_EQ(lid->gameObject().name, "lid");
  EXPECT_EQ(side->gameObject().name, "side");
  EXPECT_EQ(lid->parent(), &copy->transform());
  EXPECT_FALSE(lid->gameObject().activeSelf());
  ExpectNear(lid->localPosition(), {0, 0.5f, 0});
  Transform* bolt = side->Find("bolt");
  ASSERT_TRUE(bolt);
  EXPECT_NE(bolt, crate->transform().Find("side/bolt"));
  // The bolt's world position passes through side and the scaled root, so it matches only if every
  // link of the copied chain kept its local pose.
  ExpectNear(bolt->position(), crate->transform().Find("side/bolt")->position());
  // The original is untouched.
  EXPECT_EQ(crate->transform().childCount(), 2);
  EXPECT_EQ(crate->transform().GetChild(0)->gameObject().activeSelf(), false);

  // Lifecycle runs on the copy once it is whole; the inactive lid waits for activation.
  EXPECT_EQ(journal, (std::vector<std::string>{"crate/crate:Awake", "crate/crate:OnEnable"}));
  // Start is not part of Instantiate: the list above ends at OnEnable, and Start follows in the
  // next frame.
  harness.Frame();
  EXPECT_EQ(journal.back(), "crate/crate:Start");
  lid->gameObject().SetActive(true);
  // Activation writes Awake and then OnEnable, which puts Awake second from the end.
  EXPECT_EQ(journal[journal.size() - 2], "lid/lid:Awake");

  // The copy answers messages itself: its handler was registered by its own Awake.
  copy->SendMessage("Ping");
  EXPECT_EQ(spinner->pings, 1);
  EXPECT_EQ(crate->GetComponent<Spinner>()->pings, 0);

  // Destroying the original leaves the copy whole.
  DestroyImmediate(crate);
  EXPECT_EQ(copy->transform().childCount(), 2);
  EXPECT_EQ(spinner->label, "crate");
}

TEST_F(InstantiateTest, PlacementForms) {
  GameObject* crate = BuildCrate();
  GameObject* shelf = GameObject::Create("shelf");
  shelf->transform().SetPosition({0, 10, 0});

  GameObject* placed = Instantiate(crate, Vec3(1, 2, 3), Euler({0, 90, 0}), &shelf->transform());
  EXPECT_EQ(placed->transform().parent(), &shelf->transform());
  ExpectNear(placed->transform().position(), {1, 2, 3});
  // The given position is in world space even with a parent: under a shelf at y = 10, a world
  // height of 2 becomes a local height of 2 - 10 = -8.
  ExpectNear(placed->transform().localPosition(), {1, -8, 3});

  // With only a parent given, the local pose is kept and the world pose shifts: local (4, 1, -2)
  // ends up at world (4, 11, -2).
  GameObject* local = Instantiate(crate, &shelf->transform());
  ExpectNear(local->transform().localPosition(), crate->transform().localPosition());

  // Here the world pose is kept instead, so the copy stays at (4, 1, -2) and its local height
  // becomes -9.
  GameObject* world = Instantiate(crate, &shelf->transform(), /*worldPositionStays=*/true);
  ExpectNear(world->transform().position(), crate->transform().position());

  // Copying a component copies its object and hands back the copy's counterpart.
  Transform* bolt = crate->transform().Find("side/bolt");
  Transform* boltCopy = Instantiate(bolt);
  ASSERT_TRUE(boltCopy);
  EXPECT_NE(boltCopy, bolt);
  EXPECT_EQ(boltCopy->gameObject().name, "bolt");
  // Copying starts at the bolt's own object and does not reach up to side, so the copy is a root
  // although its source has a parent.
  EXPECT_EQ(boltCopy->parent(), nullptr);
  Spinner* spinnerCopy = Instantiate(crate->GetComponent<Spinner>(), Vec3(0, 0, 50), kQuatIdentity);
  ASSERT_TRUE(spinnerCopy);
  EXPECT_EQ(spinnerCopy->rate, 2.5f);
  ExpectNear(spinnerCopy->transform().position(), {0, 0, 50});

  Log::Capture log;
  // The cast selects the GameObject overload, since a bare nullptr carries no type to choose by.
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Instantiate was given no object to copy"), 1);
}

TEST_F(InstantiateTest, ActiveAndEnabledFlagsCarryOver) {
  GameObject* stored = GameObject::Create("stored");
  auto* spinner = stored->AddComponent<Spinner>();
  spinner->label = "off", spinner->journal = &journal;
  spinner->SetEnabled(false);
  stored->SetActive(false);
  journal.clear();

  GameObject* copy = Instantiate(stored);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(journal.empty()) << "an inactive copy waits for activation";
  copy->SetActive(true);
  // The two flags act separately: activating the object lets Awake run, while the component's own
  // disabled flag still holds back OnEnable.
  EXPECT_EQ(journal, (std::vector<std::string>{"stored/off:Awake"})) << "a disabled copy awakes but is not enabled";
  EXPECT_FALSE(copy->GetComponent<Spinner>()->Enabled());
  EXPECT_FALSE(stored->activeSelf());
}

TEST_F(InstantiateTest, AComponentThatCannotBeCopiedIsLeftOutWithAnError) {
  GameObject* safe = GameObject::Create("safe");
  safe->AddComponent<Locker>();
  // Added after the Locker, so the copy has to carry on past the component it leaves out.
  safe->AddComponent<Spinner>()->rate = 4;
  Log::Capture log;
  GameObject* copy = Instantiate(safe);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetComponent<Locker>(), nullptr);
  ASSERT_TRUE(copy->GetComponent<Spinner>());
  EXPECT_EQ(copy->GetComponent<Spinner>()->rate, 4);
  // Counted before the next call, which asks for the Locker itself and gets null because the copy
  // has no counterpart to return.
  EXPECT_EQ(log.Count(LogLevel::Error, "Locker on 'safe' cannot be copied"), 1);
  EXPECT_EQ(Instantiate(safe->GetComponent<Locker>()), nullptr);
}

TEST_F(InstantiateTest, PhysicsBodiesAreTheCopysOwn) {
  GameObject* ground = GameObject::Create("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  GameObject* barrel = GameObject::Create("barrel");
  barrel->transform().SetPosition({0, 5, 0});
  barrel->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
  auto* body = barrel->AddComponent<Rigidbody>();
  body->SetMass(40);
  body->SetDrag(0.5f);
  // A tenth of a second of falling gives the original a downward velocity for the copy to take
  // over.
  harness.Frames(6);  // the original is falling

  GameObject* copy = Instantiate(barrel, Vec3(10, 5, 0), kQuatIdentity);
  auto* copyBody = copy->GetComponent<Rigidbody>();
  auto* copyBox = copy->GetComponent<BoxCollider>();
  ASSERT_TRUE(copyBody && copyBox);
  // Different state pointers show that the copy has a physics body of its own, while mass, drag
  // and box size come across as values.
  EXPECT_NE(copyBody->State(), body->State());
  EXPECT_EQ(copyBody->mass(), 40);
  EXPECT_EQ(copyBody->drag(), 0.5f);
  EXPECT_EQ(copyBox->size(), Vec3(1, 2, 1));
  EXPECT_LT(copyBody->velocity().y, 0) << "a copy moves as the original did";

  // The copy falls where it was placed and lands on its own; removing the original does not
  // take the copy's body with it.
  DestroyImmediate(barrel);
  harness.Seconds(3);
  // The barrel is 2 m tall, so on ground whose top is at y = 0 its centre rests at y = 1. The
  // tolerance leaves room for how the contact settles.
  ExpectNear(copy->transform().position(), {10, 1, 0}, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, kVecDown, hit));
  // The ray comes down from y = 10 and meets the barrel's top at y = 2 before the ground, so the
  // hit shows that the copy's collider is in the physics world.
  EXPECT_EQ(hit.collider.Get(), copyBox);
}

TEST_F(InstantiateTest, RenderersAndSoundsRegisterForTheCopy) {
  GameObject* cone = GameObject::Create("cone");
  auto mesh = MeshBuilders::Box({1, 1, 1});
  cone->AddComponent<MeshFilter>(mesh);
  auto* renderer = cone->AddComponent<MeshRenderer>(std::make_shared<Material>());
  renderer->material()->SetColor(Color::Red());  // the original's own copy
  auto* sound = cone->AddComponent<AudioSource>();
  sound->volume = 0.25f;
  size_t before = render_detail::Renderers().Size();

  GameObject* copy = Instantiate(cone);
  auto* copyRenderer = copy->GetComponent<MeshRenderer>();
  ASSERT_TRUE(copyRenderer);
  EXPECT_EQ(render_detail::Renderers().Size(), before + 1);
  // Both filters still share one mesh after copying; the copy gets its own only when mesh() is
  // called below.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(copyRenderer->sharedMaterial()->color(), Color::Red());
  // Changing the copy's material never changes the original's.
  copyRenderer->material()->SetColor(Color::Blue());
  EXPECT_EQ(renderer->sharedMaterial()->color(), Color::Red());
  // Asking for mesh() rather than sharedMesh() gives the copy a mesh of its own, so moving this
  // vertex leaves the shared one alone.
  copy->GetComponent<MeshFilter>()->mesh()->vertices[0] = {9, 9, 9};
  EXPECT_NE(mesh->vertices[0], Vec3(9, 9, 9));

  std::vector<AudioSource*> sources;
  AudioSource::EnabledSources(sources);
  auto* copySound = copy->GetComponent<AudioSource>();
  EXPECT_EQ(copySound->volume, 0.25f);
  // Exactly one entry is expected, which catches a copied source that was not registered as well
  // as one registered twice.
  EXPECT_EQ(std::count(sources.begin(), sources.end(), copySound), 1);
  EXPECT_EQ(std::count(sources.begin(), sources.end(), sound), 1);

  DestroyImmediate(copy);
  // The copy's renderer leaves the registry within DestroyImmediate itself, with no frame run in
  // between.
  EXPECT_EQ(render_detail::Renderers().Size(), before);
}

}  // namespace
}  // namespace cc
