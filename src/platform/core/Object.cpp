#include "platform/core/Object.h"

#include <deque>
#include <vector>

namespace cc::detail {
namespace {

// Slot 0 is never handed out, so an index of 0 with generation 0 is the empty handle.
struct SlotTable {
  std::deque<ObjectSlot> slots{ObjectSlot{}};  // deque: references stay valid on growth
  std::vector<uint32_t> freeList;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

uint32_t AcquireSlot(Object* object) {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  return index;
}

void ReleaseSlot(uint32_t index) {
  SlotTable& t = Table();
  CC_ASSERT(index > 0 && index < t.slots.size(), "released an object slot that was never handed out");
  t.slots[index].object = nullptr;
  // Generation 0 is reserved for "never assigned"; skip it on wrap-around.
  if (++t.slots[index].generation == 0) t.slots[index].generation = 1;
  t.freeList.push_back(index);
}

const ObjectSlot& Slot(uint32_t index) { return Table().slots[index]; }

}  // namespace cc::detail

namespace cc {

Object::Object() : slotIndex(detail::AcquireSlot(this)) {}
Object::Object(const Object& other) : name(other.name), slotIndex(detail::AcquireSlot(this)) {}
Object::~Object() { detail::ReleaseSlot(slotIndex); }

}  // namespace cc
