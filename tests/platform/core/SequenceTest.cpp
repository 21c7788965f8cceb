// Timed sequences, scheduled calls, the time scale and the fixed step.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/Time.h"
#include "support/AllocationScope.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

struct Runner : Component {
  std::vector<std::string> log;
  bool flag = false;
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }

  Sequence Child() {
    log.push_back("child start");
    co_await WaitFixedStep();
    log.push_back("child after step");
  }
  Sequence Main() {
    log.push_back("start");
    co_await WaitNextFrame();
    log.push_back("next frame");
    co_await WaitEndOfFrame();
    log.push_back("end of frame");
    co_await Child();
    log.push_back("after child");
    co_await WaitUntil([this] { return flag; });
    log.push_back("condition");
    co_await WaitForSeconds(1.0f);
    log.push_back("one second");
  }
  Sequence Forever() {
    for (;;) {
      co_await WaitNextFrame();
      log.push_back("tick");
    }
  }
};

TEST(Sequences, WaitForFramesStepsConditionsAndNestedSequences) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Main());
  EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));  // runs at once to its first wait
  h.Frame();
  // Next frame, then the end of the same frame; the nested sequence starts at once.
  EXPECT_EQ(r->log, (std::vector<std::string>{"start", "next frame", "end of frame", "child start"}));
  h.Frames(3);
  ASSERT_GE(r->log.size(), 6u);
  EXPECT_EQ(r->log[3], "child start");
  EXPECT_EQ(r->log[4], "child after step");
  EXPECT_EQ(r->log[5], "after child");
  h.Frames(10);
  EXPECT_EQ(r->log.size(), 6u);  // waits for the flag
  r->flag = true;
  h.Frame();
  EXPECT_EQ(r->log.back(), "condition");
  h.Seconds(0.9);
  EXPECT_EQ(r->log.back(), "condition");
  h.Seconds(0.2);
  EXPECT_EQ(r->log.back(), "one second");
}

TEST(Sequences, TimeScaleZeroStopsFixedStepsAndTimedWaits) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  h.Frame();
  Time::SetTimeScale(0);
  int steps = r->fixedSteps;
  r->flag = true;
  r->StartCoroutine([](Runner* self) -> Sequence {
    co_await WaitForSeconds(0.5f);
    self->log.push_back("timed");
  }(r));
  double gameTime = Time::time();
  h.Seconds(3);
  EXPECT_EQ(r->fixedSteps, steps);
  EXPECT_TRUE(r->log.empty());
  EXPECT_EQ(Time::time(), gameTime);
  EXPECT_NEAR(Time::unscaledTime(), 3 + 1.0 / 60, 1e-6);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1);
  h.Seconds(0.6);
  EXPECT_EQ(r->log, (std::vector<std::string>{"timed"}));
}

TEST(Sequences, FiftyPhysicsStepsPerSecondOfGameTime) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  h.Frame();  // Start
  int before = r->fixedSteps;
  h.Seconds(2);
  EXPECT_EQ(r->fixedSteps - before, 100);
  Time::SetTimeScale(0.5f);
  before = r->fixedSteps;
  h.Seconds(2);
  EXPECT_EQ(r->fixedSteps - before, 50);
  // Frames exactly one step long run one step each, however many there are.
  Time::SetTimeScale(1);
  before = r->fixedSteps;
  for (int i = 0; i < 1000; ++i) {
    h.engine().Frame(Time::fixedDeltaTime());
    ASSERT_EQ(r->fixedSteps - before, i + 1);
  }
}

TEST(Sequences, StopWhenTheOwnerIsDeactivatedOrDestroyed) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  r->StartCoroutine(r->Forever());
  h.Frames(2);
  EXPECT_EQ(r->log.size(), 2u);
  go->SetActive(false);
  go->SetActive(true);
  h.Frames(2);
  EXPECT_EQ(r->log.size(), 2u);  // deactivation stopped it for good
  // Destroying the owner while a sequence waits frees it without resuming.
  auto* other = GameObject::Create("o")->AddComponent<Runner>();
  other->StartCoroutine(other->Main());
  Destroy(&other->gameObject());
  h.Frames(5);
  SUCCEED();
  // Inactive objects cannot start sequences.
  go->SetActive(false);
  EXPECT_EQ(r->StartCoroutine(r->Forever()).id, 0u);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "inactive"), 1);
}

struct Counter : Component {
  int ticks = 0;
  int bigSum = 0;
  Sequence Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await WaitNextFrame();
      ++ticks;
    }
  }
  Sequence Nested() {
    co_await Tick(2);
    co_await WaitEndOfFrame();
    ++ticks;
  }
  // Its frame is bigger than the largest pooled block: it lives on the heap.
  Sequence Big() {
    std::array<int, 2000> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i % 7);
    co_await WaitNextFrame();
    for (int v : values) bigSum += v;
  }
};

TEST(Sequences, PooledFramesAndRunnersMakeAStartedSequenceAllocateNothing) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  const int inUseBefore = SequenceFramePool::FramesInUse();
  c->StartCoroutine(c->Nested());  // the first start fills the pool
  h.Frames(4);
  ASSERT_EQ(c->ticks, 3);

  test::AllocationScope scope;
  for (int round = 0; round < 3; ++round) {
    // More sequences at once than one round ends, nested ones among them.
    for (int i = 0; i < 20; ++i) c->StartCoroutine(i % 2 ? c->Nested() : c->Tick(1 + i % 3));
    h.Frames(5);
  }
  EXPECT_EQ(scope.Count(), 0u) << scope.Bytes() << " bytes";
  EXPECT_EQ(c->ticks, 3 + 3 * (10 * 3 + (1 + 2 + 3 + 1 + 2 + 3 + 1 + 2 + 3 + 1)));
  EXPECT_EQ(SequenceFramePool::FramesInUse(), inUseBefore) << "every ended frame goes back to the pool";

  // A stopped sequence gives its frame back too, and a frame too big for the pool works.
  c->StartCoroutine(c->Tick(100));
  c->StartCoroutine(c->Big());
  EXPECT_GT(SequenceFramePool::FramesInUse(), inUseBefore);
  h.Frames(2);
  EXPECT_EQ(c->bigSum, (2000 / 7) * 21 + (0 + 1 + 2 + 3 + 4));
  c->StopAllCoroutines();
  h.Frames(1);
  EXPECT_EQ(SequenceFramePool::FramesInUse(), inUseBefore);
}

TEST(ScheduledCalls, OnceRepeatingAndCancel) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  int once = 0, repeat = 0;
  r->OnMessage("WaveReset", [&](const MessageArg&) { ++once; });
  r->Invoke("WaveReset", 1.0f);
  r->InvokeRepeating("Tick", 0.5f, 0.5f, [&] { ++repeat; });
  EXPECT_TRUE(r->IsInvoking("WaveReset"));
  h.Seconds(0.95);
  EXPECT_EQ(once, 0);
  h.Seconds(0.1);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(r->IsInvoking("WaveReset"));
  EXPECT_EQ(repeat, 2);
  r->CancelInvoke("Tick");
  h.Seconds(2);
  EXPECT_EQ(repeat, 2);
}

}  // namespace
}  // namespace cc
