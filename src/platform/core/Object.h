#pragma once
// Base of everything a scene owns, and the checked weak handle to it.
#include <cstdint>
#include <string>

#include "platform/core/Assert.h"

namespace cc {

class Object;

namespace detail {
/// Slot table that gives every live Object an index and a generation. A handle whose
/// generation no longer matches its slot reads as empty.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slots live in fixed-size chunks that never move, so a handle resolves with two loads and
// no call: handles are resolved many thousand times a frame. The chunk directory is a
// zero-initialised array, ready before any constructor runs.
inline constexpr uint32_t kSlotChunkBits = 12;
inline constexpr uint32_t kSlotChunkSize = 1u << kSlotChunkBits;
inline constexpr uint32_t kSlotChunks = 1u << 12;  // room for 16.7 million live objects
inline ObjectSlot* slotChunks[kSlotChunks] = {};
uint32_t AcquireSlot(Object* object);
void ReleaseSlot(uint32_t index);
/// The slot of a live index (one handed out by AcquireSlot).
inline const ObjectSlot& Slot(uint32_t index) {
  return slotChunks[index >> kSlotChunkBits][index & (kSlotChunkSize - 1)];
}
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  std::string name;

  uint32_t SlotIndex() const { return slotIndex; }
  uint32_t Generation() const { return detail::Slot(slotIndex).generation; }
  /// True once Destroy was called; the object still exists until the end of the frame.
  bool IsDestroying() const { return destroying; }

 protected:
  /// A copy is a new object: its own slot and handles, the same name, not being destroyed.
  Object(const Object& other);

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  uint32_t slotIndex;
  bool destroying = false;
};

/// Weak reference to an Object: empty once the target is destroyed. Resolve at each use.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) {
      index = target->SlotIndex();
      generation = target->Generation();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (generation == 0) return nullptr;
    const detail::ObjectSlot& slot = detail::Slot(index);
    if (slot.generation != generation || !slot.object) return nullptr;
    return static_cast<T*>(slot.object);
  }
  /// Reaching through an empty handle is a programming error: test the handle (or use Get)
  /// where the target may be gone.
  T* operator->() const {
    T* target = Get();
    CC_ASSERT(target, "dereferenced an empty Ref: its object was destroyed or never set");
    return target;
  }
  T& operator*() const {
    T* target = Get();
    CC_ASSERT(target, "dereferenced an empty Ref: its object was destroyed or never set");
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { index = 0, generation = 0; }

 private:
  uint32_t index = 0;
  uint32_t generation = 0;
};

}  // namespace cc
