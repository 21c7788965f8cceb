#pragma once
// The analytics services the game reports to: single-parameter events, app events with a
// parameter dictionary, progression events of career levels, and attribution calls of the
// cross-promotion widgets. Game code calls the Analytics facade; whatever services are
// installed (the local JSON-lines file, a capture in tests) receive each call. Analytics
// never changes the game's flow: every call returns, and nothing it does can fail the game.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cc {

/// A parameter value: text, a whole number or a real number.
class AnalyticsValue {
 public:
  AnalyticsValue() : value(std::string()) {}
  AnalyticsValue(const char* s) : value(std::string(s ? s : "")) {}  // NOLINT: implicit
  AnalyticsValue(std::string s) : value(std::move(s)) {}             // NOLINT
  AnalyticsValue(int v) : value(static_cast<int64_t>(v)) {}          // NOLINT
  AnalyticsValue(long v) : value(static_cast<int64_t>(v)) {}         // NOLINT
  AnalyticsValue(long long v) : value(static_cast<int64_t>(v)) {}    // NOLINT
  AnalyticsValue(float v) : value(static_cast<double>(v)) {}         // NOLINT
  AnalyticsValue(double v) : value(v) {}                             // NOLINT

  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(value); }
  bool IsReal() const { return std::holds_alternative<double>(value); }
  const std::string& AsString() const;  // empty unless IsString()
  int64_t AsInteger() const;            // 0 unless a number (reals truncated)
  double AsReal() const;                // 0 unless a number
  /// The value as text ("4", "0.5", "CareerMode").
  std::string ToString() const;
  bool operator==(const AnalyticsValue&) const = default;

 private:
  std::variant<std::string, int64_t, double> value;
};

/// Parameters in the order given (a std::map argument comes sorted by name).
class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;
  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries) : list(entries) {}
  AnalyticsParams(const std::map<std::string, std::string>& map);     // NOLINT: implicit
  AnalyticsParams(const std::map<std::string, AnalyticsValue>& map);  // NOLINT: implicit

  void Set(const std::string& name, AnalyticsValue value);  // replaces a present name
  /// Replaces every parameter, keeping the storage already held.
  void Assign(std::initializer_list<Entry> entries) { list.assign(entries); }
  void Clear() { list.clear(); }
  void Reserve(size_t count) { list.reserve(count); }
  const AnalyticsValue* Find(const std::string& name) const;
  const std::vector<Entry>& entries() const { return list; }
  size_t size() const { return list.size(); }
  bool operator==(const AnalyticsParams&) const = default;

 private:
  std::vector<Entry> list;
};

enum class ProgressionStatus { Start, Complete, Fail };

enum class AnalyticsKind {
  /// A named event with at most one parameter ("LevelStarted", "CareerMode" = "4").
  Event,
  /// An app event with a parameter dictionary ("GameMode" with ModeName / ModeStatus...).
  AppEvent,
  /// A progression event: `name` is "Start", "Complete" or "Fail"; the params hold
  /// "progression01".. "progression03".
  Progression,
  /// A store-link opening attributed to a campaign: `name` is the promoted app's id.
  AttributionOpenStore,
  /// An impression of a cross-promotion: `name` is the promoted app's id.
  AttributionImpression,
  /// The app became active (started, or back from a pause) for the app-event service.
  AppActivation,
};

/// The outside service an event is meant for.
enum class AnalyticsService { Firebase, Facebook, GameAnalytics, Attribution };
AnalyticsService ServiceOf(AnalyticsKind kind);
/// "firebase", "facebook", "gameanalytics", "appsflyer": the "service" of a log line.
const char* AnalyticsServiceName(AnalyticsService service);

struct AnalyticsEvent {
  AnalyticsKind kind = AnalyticsKind::Event;
  std::string name;
  AnalyticsParams params;
  /// Campaign of attribution calls, empty otherwise.
  std::string campaign;
  /// Stamped when the event is sent: its number in this run (with the run's id it makes the
  /// event's id, the same in the log, the outbox and every resend) and the game time then.
  uint64_t sequence = 0;
  int64_t gameTimeMs = 0;
  /// Events are the same when they say the same thing, whenever they were sent.
  bool operator==(const AnalyticsEvent& o) const {
    return kind == o.kind && name == o.name && params == o.params && campaign == o.campaign;
  }
};

const char* ProgressionStatusName(ProgressionStatus status);  // "Start", "Complete", "Fail"
const char* AnalyticsKindName(AnalyticsKind kind);  // "event", "app_event", "progression", ...

/// An analytics service. Implementations must not throw and must not block for long.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void Record(const AnalyticsEvent& event) = 0;
  virtual const char* Name() const = 0;
};

namespace Analytics {

/// This run's random id (16 hex digits), the first half of every event id.
const std::string& RunId();
/// "<run id>-<sequence>", written into `out` (cleared first).
void EventId(const AnalyticsEvent& event, std::string& out);

/// Every call returns true when at least one service took the event, false when none is
/// installed (the game's wrappers log their own line then).
bool LogEvent(const std::string& name);
bool LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
bool LogEvent(const std::string& name, const std::string& parameterName, const char* value);
bool LogEvent(const std::string& name, const std::string& parameterName, int value);
bool LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
bool LogEvent(const std::string& name, const std::string& parameterName, float value);
bool LogEvent(const std::string& name, const std::string& parameterName, double value);
bool LogAppEvent(const std::string& name, const AnalyticsParams& params = {});
/// The same from a braced list of parameters, which stays on the caller's stack.
bool LogAppEvent(const std::string& name, std::initializer_list<AnalyticsParams::Entry> params);
bool ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                      const std::string& progression02 = "", const std::string& progression03 = "");
/// Attribution of a store-page opening (promoted app id, campaign, user parameters).
bool AttributionOpenStore(const std::string& promotedAppId, const std::string& campaign,
                          const AnalyticsParams& params);
bool AttributionImpression(const std::string& promotedAppId, const std::string& campaign,
                           const AnalyticsParams& params);
bool Record(const AnalyticsEvent& event);
/// Stamps `event` (sequence, game time) and hands it to the captures and the services; the
/// calls above end here. False when the event's service refused it or none is installed.
bool Deliver(AnalyticsEvent& event);

/// Adds a service (process-wide; lives until RemoveAllServices).
void AddService(std::shared_ptr<IAnalytics> service);
void RemoveAllServices();
bool HasServices();

/// Records every event sent while it lives, whether or not a service is installed.
/// Captures nest.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<AnalyticsEvent>& Events() const { return events; }
  /// Events of `kind` named `name`.
  int Count(AnalyticsKind kind, const std::string& name) const;
  void Clear() { events.clear(); }

 private:
  friend bool Deliver(AnalyticsEvent&);
  std::vector<AnalyticsEvent> events;
};

}  // namespace Analytics
}  // namespace cc
