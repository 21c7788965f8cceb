/*
 * Passes a component's enabling, sequences and timed calls on to the running engine, which keeps
 * their queues; only the table of named handlers lives here. A call scheduled by name alone comes
 * back through HandleMessage when it falls due, so its handler is looked up then, not when it is
 * scheduled. An engine must be running for this, as Engine::Get asserts.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {

void Component::SetEnabled(bool value) {
  if (enabled != value) Engine::Get().SetComponentEnabled(*this, value);  // lights flip this per frame
}

bool Component::IsActiveAndEnabled() const {
  return enabled && owner && owner->activeInHierarchy() && !IsDestroying();
}

Coroutine Component::StartCoroutine(Sequence sequence) {
  return Engine::Get().StartSequence(*this, std::move(sequence));
}
void Component::StopCoroutine(Coroutine coroutine) { Engine::Get().StopSequence(coroutine.id); }
void Component::StopAllCoroutines() { Engine::Get().StopSequencesOf(*this); }

void Component::OnMessage(std::string messageName, Handler handler) {
  // Registering a name again replaces its handler, so names in the list are unique and
  // HandleMessage can stop at the first match.
  for (auto& [n, h] : handlers)
    if (n == messageName) {
      h = std::move(handler);
      return;
    }
  handlers.emplace_back(std::move(messageName), std::move(handler));
}

bool Component::HandleMessage(const std::string& messageName, const MessageArg& arg) {
  for (auto& [n, h] : handlers)
    if (n == messageName) {
      Handler copy = h;  // the handler may replace itself
      copy(arg);
      return true;
    }
  return false;
}

void Component::Invoke(const std::string& methodName, float delay) {
  // A rate of 0 makes a one-shot: the engine repeats only calls whose rate is above 0.
  InvokeRepeating(methodName, delay, 0);
}

void Component::Invoke(const std::string& methodName, float delay, std::function<void()> call) {
  Engine::Get().ScheduleCall(*this, methodName, delay, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float rate) {
  // Holding a Ref lets the call do nothing if the component is gone; the error is for a live one
  // without such a handler.
  Ref<Component> self(this);
  InvokeRepeating(methodName, delay, rate, [self, methodName] {
    if (Component* c = self.Get(); c && !c->HandleMessage(methodName, {}))
      Log::Error("Trying to Invoke method: {} couldn't be called.", methodName);
  });
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float rate,
                                std::function<void()> call) {
  Engine::Get().ScheduleCall(*this, methodName, delay, rate, std::move(call));
}

void Component::CancelInvoke(const std::string& methodName) {
  Engine::Get().CancelCalls(this, &methodName);
}
void Component::CancelInvoke() { Engine::Get().CancelCalls(this, nullptr); }
bool Component::IsInvoking(const std::string& methodName) const {
  return Engine::Get().HasCall(*this, methodName);
}

}  // namespace cc
