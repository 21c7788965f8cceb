/*
 * Turns the facade calls into events and delivers them. A call fills a ScratchEvent, lent from a
 * small per-thread pool, and passes it to Deliver, which numbers it, stamps the game time, copies
 * it to the live captures and then hands it to the installed services. The services, captures and
 * sequence counter are process-wide and sit behind S(). A service may log another event from
 * inside its Record, so both the pool and the service loop are built to be re-entered.
 */
#include "platform/services/Analytics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/services/AnalyticsServices.h"

namespace cc {
namespace {

struct State {
  std::vector<std::shared_ptr<IAnalytics>> services;
  std::vector<Analytics::Capture*> captures;
  uint64_t sequence = 0;
};
// Built on first use, so a service or capture created during static initialisation of another file
// finds it ready.
State& S() {
  static State s;
  return s;
}

// Events built by the calls below reuse one event per nesting depth (a service may send an
// event while it records one), so an event of short names allocates nothing.
constexpr int kEventDepths = 4;
thread_local std::array<AnalyticsEvent, kEventDepths> tEvents = [] {
  std::array<AnalyticsEvent, kEventDepths> events;
  for (AnalyticsEvent& e : events) e.params.Reserve(8);
  return events;
}();
thread_local int tEventDepth = 0;

// Lends out the event of the current nesting depth, cleared but with its storage kept. Depths 0 to
// 3 use the thread's pool and a fifth nested event falls back to `own`. An event sent from inside
// a service's Record gets the next slot, so the outer event is not overwritten while other
// services still have to read it. Instances must end in reverse order of creation, which local
// variables do.
class ScratchEvent {
 public:
  explicit ScratchEvent(AnalyticsKind kind) {
    event = tEventDepth < kEventDepths ? &tEvents[static_cast<size_t>(tEventDepth)] : &own;
    ++tEventDepth;
    event->kind = kind;
    event->name.clear();
    event->params.Clear();
    event->campaign.clear();
  }
  ~ScratchEvent() { --tEventDepth; }
  ScratchEvent(const ScratchEvent&) = delete;
  ScratchEvent& operator=(const ScratchEvent&) = delete;
  AnalyticsEvent& operator*() { return *event; }
  AnalyticsEvent* operator->() { return event; }

 private:
  AnalyticsEvent own;
  AnalyticsEvent* event;
};

}  // namespace

const std::string& AnalyticsValue::AsString() const {
  static const std::string empty;
  const std::string* s = std::get_if<std::string>(&value);
  return s ? *s : empty;
}

// A real is cut towards zero (-2.7 gives -2). The clamp keeps it just inside the int64_t range,
// because converting a larger double is undefined; NaN and infinities give 0.
int64_t AnalyticsValue::AsInteger() const {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) return 0;
    return static_cast<int64_t>(std::clamp(*d, -9.2e18, 9.2e18));
  }
  return 0;
}

double AnalyticsValue::AsReal() const {
  if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value)) return *d;
  return 0;
}

std::string AnalyticsValue::ToString() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  // Text and integer are ruled out by now, so the get cannot throw. The value is narrowed to
  // float, so only about seven significant digits survive.
  return FormatFloat(static_cast<float>(std::get<double>(value)));
}

AnalyticsParams::AnalyticsParams(const std::map<std::string, std::string>& map) {
  for (auto& [k, v] : map) list.emplace_back(k, AnalyticsValue(v));
}

AnalyticsParams::AnalyticsParams(const std::map<std::string, AnalyticsValue>& map) {
  for (auto& [k, v] : map) list.emplace_back(k, v);
}

// A replaced parameter keeps its old position: setting a, b and then a again leaves the order a,
// b.
void AnalyticsParams::Set(const std::string& name, AnalyticsValue value) {
  for (auto& e : list)
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  list.emplace_back(name, std::move(value));
}

// The pointer leads into the vector, so it is good only until the parameters are next changed.
// Assign and the list constructor do not merge repeated names; the first one is found then.
const AnalyticsValue* AnalyticsParams::Find(const std::string& name) const {
  for (auto& e : list)
    if (e.first == name) return &e.second;
  return nullptr;
}

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a value outside the enum.
  return "Start";
}

const char* AnalyticsKindName(AnalyticsKind kind) {
  switch (kind) {
    case AnalyticsKind::Event: return "event";
    case AnalyticsKind::AppEvent: return "app_event";
    case AnalyticsKind::Progression: return "progression";
    case AnalyticsKind::AttributionOpenStore: return "attribution_open_store";
    case AnalyticsKind::AttributionImpression: return "attribution_impression";
    case AnalyticsKind::AppActivation: return "app_activation";
  }
  return "event";
}

AnalyticsService ServiceOf(AnalyticsKind kind) {
  switch (kind) {
    case AnalyticsKind::Event: return AnalyticsService::Firebase;
    case AnalyticsKind::AppEvent:
    case AnalyticsKind::AppActivation: return AnalyticsService::Facebook;
    case AnalyticsKind::Progression: return AnalyticsService::GameAnalytics;
    case AnalyticsKind::AttributionOpenStore:
    case AnalyticsKind::AttributionImpression: return AnalyticsService::Attribution;
  }
  return AnalyticsService::Firebase;
}

const char* AnalyticsServiceName(AnalyticsService service) {
  switch (service) {
    case AnalyticsService::Firebase: return "firebase";
    case AnalyticsService::Facebook: return "facebook";
    case AnalyticsService::GameAnalytics: return "gameanalytics";
    case AnalyticsService::Attribution: return "appsflyer";
  }
  return "firebase";
}

namespace Analytics {

const std::string& RunId() {
  static const std::string id = [] {
    std::random_device device;
    const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    // 16 hex digits and the terminator. The zero padding in the format keeps the id the same
    // length for small values too.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return std::string(text);
  }();
  return id;
}

void EventId(const AnalyticsEvent& event, std::string& out) {
  out.clear();
  out += RunId();
  out += '-';
  // A uint64_t has at most 20 digits, so to_chars cannot run out of room. Sequence 7 gives the run
  // id followed by "-7".
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, event.sequence).ptr;
  out.append(digits, end);
}

// Stamps the event and hands it to the captures and the installed services.
bool Deliver(AnalyticsEvent& event) {
  State& s = S();
  // A Firebase event whose dependencies could not be resolved fails like the SDK call does.
  if (ServiceOf(event.kind) == AnalyticsService::Firebase && services::Firebase::Unavailable()) return false;
  // Counted only after the check above, so a refused event uses up no number. The first event sent
  // gets 1.
  event.sequence = ++s.sequence;
  // Rounded to whole milliseconds: 12.3456 s becomes 12346. Without an engine the time is 0.
  event.gameTimeMs = Engine::Exists() ? static_cast<int64_t>(std::llround(Time::unscaledTime() * 1000.0)) : 0;
  // Captures come before the services, so an event that a service sends while recording this one
  // is captured after it.
  for (Capture* c : s.captures) c->events.push_back(event);
  // A copy: a service may install or remove services while it records. A few services fit
  // on the stack.
  constexpr size_t kOnStack = 8;
  const size_t n = s.services.size();
  if (n > kOnStack) {
    // The copied pointers also keep each service alive to the end of the loop if one of them calls
    // RemoveAllServices.
    std::vector<std::shared_ptr<IAnalytics>> services = s.services;
    for (auto& service : services) service->Record(event);
    return true;
  }
  std::array<std::shared_ptr<IAnalytics>, kOnStack> services;
  std::copy(s.services.begin(), s.services.end(), services.begin());
  for (size_t i = 0; i < n; ++i) services[i]->Record(event);
  // Captures do not count: with a capture but no service the event is recorded there and the
  // result is still false.
  return n > 0;
}

// Sends a copy, because Deliver writes the sequence and time into its event; any stamps on the
// argument are ignored and new ones given. A service may pass on the very event it is recording,
// since the copy goes into a deeper slot.
bool Record(const AnalyticsEvent& event) {
  ScratchEvent e(event.kind);
  e->name = event.name;
  e->params = event.params;
  e->campaign = event.campaign;
  return Deliver(*e);
}

static bool Single(const std::string& name, const std::string& parameterName, AnalyticsValue value) {
  ScratchEvent e(AnalyticsKind::Event);
  e->name = name;
  e->params.Set(parameterName, std::move(value));
  return Deliver(*e);
}

bool LogEvent(const std::string& name) {
  ScratchEvent e(AnalyticsKind::Event);
  e->name = name;
  return Deliver(*e);
}
bool LogEvent(const std::string& name, const std::string& p, const std::string& v) { return Single(name, p, v); }
// A null `v` ends up as empty text through AnalyticsValue's pointer constructor.
bool LogEvent(const std::string& name, const std::string& p, const char* v) { return Single(name, p, v); }
bool LogEvent(const std::string& name, const std::string& p, int v) { return Single(name, p, v); }
bool LogEvent(const std::string& name, const std::string& p, int64_t v) {
  // int64_t is long on some platforms and long long on others; the cast picks the same
  // AnalyticsValue constructor on both.
  return Single(name, p, static_cast<long long>(v));
}
bool LogEvent(const std::string& name, const std::string& p, float v) { return Single(name, p, v); }
bool LogEvent(const std::string& name, const std::string& p, double v) { return Single(name, p, v); }

bool LogAppEvent(const std::string& name, const AnalyticsParams& params) {
  ScratchEvent e(AnalyticsKind::AppEvent);
  e->name = name;
  e->params = params;
  return Deliver(*e);
}

bool LogAppEvent(const std::string& name, std::initializer_list<AnalyticsParams::Entry> params) {
  ScratchEvent e(AnalyticsKind::AppEvent);
  e->name = name;
  // Up to eight parameters fit the storage reserved for a pooled event, so the list itself does
  // not grow.
  e->params.Assign(params);
  return Deliver(*e);
}

bool ProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2, const std::string& p3) {
  ScratchEvent e(AnalyticsKind::Progression);
  e->name = ProgressionStatusName(status);
  // The first level is written even when empty. The other two are tested separately, so a third
  // without a second is sent as given.
  e->params.Set("progression01", p1);
  if (!p2.empty()) e->params.Set("progression02", p2);
  if (!p3.empty()) e->params.Set("progression03", p3);
  return Deliver(*e);
}

static bool Attribution(AnalyticsKind kind, const std::string& appId, const std::string& campaign,
                        const AnalyticsParams& params) {
  ScratchEvent e(kind);
  e->name = appId;
  e->campaign = campaign;
  e->params = params;
  return Deliver(*e);
}

bool AttributionOpenStore(const std::string& appId, const std::string& campaign, const AnalyticsParams& params) {
  return Attribution(AnalyticsKind::AttributionOpenStore, appId, campaign, params);
}

bool AttributionImpression(const std::string& appId, const std::string& campaign, const AnalyticsParams& params) {
  return Attribution(AnalyticsKind::AttributionImpression, appId, campaign, params);
}

void AddService(std::shared_ptr<IAnalytics> service) {
  // Null is dropped here, which lets Deliver call each entry unchecked. A service added twice
  // records each event twice.
  if (service) S().services.push_back(std::move(service));
}
void RemoveAllServices() { S().services.clear(); }
bool HasServices() { return !S().services.empty(); }

// Registers its own address, which holds because captures cannot be copied or moved. The
// destructor removes it by value, so captures may end in any order.
Capture::Capture() { S().captures.push_back(this); }
Capture::~Capture() { std::erase(S().captures, this); }

// Compares kind and exact name only; parameters and campaign play no part.
int Capture::Count(AnalyticsKind kind, const std::string& name) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) { return e.kind == kind && e.name == name; }));
}

}  // namespace Analytics
}  // namespace cc
