#pragma once
// The start-up side of the outside analytics services: what the game's start-up components
// call before events flow. Events themselves go through the Analytics facade; these calls
// say which services are up.
//
//   Firebase       the dependency check; an event of a service whose dependencies could not
//                  be resolved fails (the caller logs "FireBase Not Initialized")
//   Messaging      token and message notifications (only logged by the game)
//   Facebook       initialisation with a completion callback, app activation
//   GameAnalytics  initialisation; progression events are sent only once it was called
//   Attribution    started with a developer key and an app id (settings of its component)
//
// All of it is process-wide; ResetAll() returns to the state of a fresh launch.
#include <functional>
#include <string>

namespace cc::services {

enum class DependencyStatus { Available, UnavailableMissing };
/// "Available", "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);

namespace Firebase {
/// Checks (and would fix) what the services need: a place to keep the events, that is an
/// installed analytics backend. The result reaches `done` on a later frame, through
/// DeliverPending() (InitFireBase calls it each frame).
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
/// Hands finished checks to their callbacks; called once per frame.
void DeliverPending();
/// Records the outcome of a check. Before any check the service takes events (the SDK keeps
/// what is logged early); after a failed one it refuses them.
void SetDependencyStatus(DependencyStatus status);
bool Unavailable();
}  // namespace Firebase

namespace Messaging {
using TokenHandler = std::function<void(const std::string& token)>;
using MessageHandler = std::function<void(const std::string& from)>;
void SubscribeTokenReceived(TokenHandler handler);
void SubscribeMessageReceived(MessageHandler handler);
bool Subscribed();
/// Called by the messaging backend when the device gets a registration token or a message.
void DeliverToken(const std::string& token);
void DeliverMessage(const std::string& from);
}  // namespace Messaging

namespace Facebook {
/// Initialises the service; `onInitComplete` runs once it is up (at once for the local
/// backend). A second call only runs the callback again.
void Init(std::function<void()> onInitComplete);
bool IsInitialized();
/// Reports that the app became active (an app-activation event).
void ActivateApp();
}  // namespace Facebook

namespace GameAnalytics {
void Initialize();
bool IsInitialized();
}  // namespace GameAnalytics

namespace Attribution {
/// Starts the attribution service; false (and not started) without a developer key or app
/// id. The key is never logged.
bool Start(const std::string& devKey, const std::string& appId);
bool IsStarted();
}  // namespace Attribution

/// Every service back to not started, no subscriptions, no pending checks.
void ResetAll();

}  // namespace cc::services
