/*
 * Answers time queries straight from the engine's clock; the fixed step is a constant held here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace cc::Time {

namespace {
constexpr float kFixedStep = 0.02f;
}

float deltaTime() {
  auto& c = Engine::Get().clock();
  // In FixedUpdate, code multiplying by deltaTime gets 0.02, whatever the frame's length.
  return c.inFixedStep ? kFixedStep : c.deltaTime;
}
float unscaledDeltaTime() { return Engine::Get().clock().unscaledDeltaTime; }
float fixedDeltaTime() { return kFixedStep; }
double time() { return Engine::Get().clock().time; }
double unscaledTime() { return Engine::Get().clock().unscaledTime; }
double fixedTime() { return Engine::Get().clock().fixedTime; }
int64_t frameCount() { return Engine::Get().clock().frameCount; }
float timeScale() { return Engine::Get().clock().timeScale; }
// A negative scale such as -1 is stored as 0.
void SetTimeScale(float scale) { Engine::Get().clock().timeScale = scale < 0 ? 0 : scale; }
bool InFixedStep() { return Engine::Get().clock().inFixedStep; }

}  // namespace cc::Time
