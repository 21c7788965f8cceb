#pragma once
// A list of callbacks a widget raises (a button's click, a slider's new value). Scenes bind
// component methods to them; listeners capture Ref<T> handles, never raw pointers.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cc::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; the returned id removes it again.
  uint64_t AddListener(Listener listener) {
    listeners.push_back({nextId, std::move(listener)});
    return nextId++;
  }
  void RemoveListener(uint64_t id) {
    std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners.size()); }

  /// Calls every listener in the order added. A listener may add or remove listeners;
  /// the call in progress still reaches the ones present when it began.
  void Invoke(Args... args) const {
    std::vector<Entry> copy = listeners;
    for (auto& e : copy) e.call(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    Listener call;
  };
  std::vector<Entry> listeners;
  uint64_t nextId = 1;
};

}  // namespace cc::ui
