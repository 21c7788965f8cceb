/*
 * Holds the start-up state of the analytics services in one process-wide record, which the
 * functions below set and query. Dependency checks are queued and answered later by
 * DeliverPending(), while token and message handlers stay subscribed and run on each delivery.
 * Nothing here takes a lock, so calls must not overlap across threads.
 */
#include "platform/services/AnalyticsServices.h"

#include <utility>
#include <vector>

#include "platform/services/Analytics.h"

namespace cc::services {
namespace {

// Unchecked is kept apart from Unavailable so that Unavailable() stays false until a failed check
// is recorded.
enum class FirebaseState { Unchecked, Available, Unavailable };

struct State {
  FirebaseState firebase = FirebaseState::Unchecked;
  std::vector<std::function<void(DependencyStatus)>> pendingChecks;
  std::vector<Messaging::TokenHandler> tokenHandlers;
  std::vector<Messaging::MessageHandler> messageHandlers;
  bool facebook = false;
  bool gameAnalytics = false;
  bool attribution = false;
};
State& S() {
  // Built on first use, so a call made during static initialisation still finds it ready.
  static State s;
  return s;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  return status == DependencyStatus::Available ? "Available" : "UnavailableMissing";
}

namespace Firebase {

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (done) S().pendingChecks.push_back(std::move(done));
}

void DeliverPending() {
  if (S().pendingChecks.empty()) return;
  // Taken out of the shared state before any callback runs: a callback that asks for another check
  // joins a new list, answered by the next call.
  auto checks = std::move(S().pendingChecks);
  S().pendingChecks.clear();
  // Decided at delivery, not at request, and only reported: Unavailable() changes once
  // SetDependencyStatus() is called.
  const DependencyStatus status =
      Analytics::HasServices() ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  for (auto& done : checks) done(status);
}

void SetDependencyStatus(DependencyStatus status) {
  S().firebase = status == DependencyStatus::Available ? FirebaseState::Available : FirebaseState::Unavailable;
}

bool Unavailable() { return S().firebase == FirebaseState::Unavailable; }

}  // namespace Firebase

namespace Messaging {

void SubscribeTokenReceived(TokenHandler handler) {
  if (handler) S().tokenHandlers.push_back(std::move(handler));
}
void SubscribeMessageReceived(MessageHandler handler) {
  if (handler) S().messageHandlers.push_back(std::move(handler));
}
bool Subscribed() { return !S().tokenHandlers.empty() || !S().messageHandlers.empty(); }

void DeliverToken(const std::string& token) {
  auto handlers = S().tokenHandlers;  // a handler may subscribe more
  for (auto& h : handlers) h(token);
}
void DeliverMessage(const std::string& from) {
  // The copy means a handler added during delivery first hears the next message.
  auto handlers = S().messageHandlers;
  for (auto& h : handlers) h(from);
}

}  // namespace Messaging

namespace Facebook {

void Init(std::function<void()> onInitComplete) {
  S().facebook = true;
  if (onInitComplete) onInitComplete();
}
bool IsInitialized() { return S().facebook; }

void ActivateApp() {
  AnalyticsEvent e;
  e.kind = AnalyticsKind::AppActivation;
  e.name = "ActivateApp";
  Analytics::Deliver(e);
}

}  // namespace Facebook

namespace GameAnalytics {
void Initialize() { S().gameAnalytics = true; }
bool IsInitialized() { return S().gameAnalytics; }
}  // namespace GameAnalytics

namespace Attribution {
bool Start(const std::string& devKey, const std::string& appId) {
  // A later call with an empty argument turns a started service off again.
  S().attribution = !devKey.empty() && !appId.empty();
  return S().attribution;
}
bool IsStarted() { return S().attribution; }
}  // namespace Attribution

// A delivery under way still finishes, since it loops over its own list.
void ResetAll() { S() = State(); }

}  // namespace cc::services
