#include "platform/core/Object.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace cc::detail {
namespace {

// Slot 0 is never handed out, so an index of 0 with generation 0 is the empty handle.
struct SlotTable {
  uint32_t used = 1;
  std::vector<uint32_t> freeList;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

ObjectSlot& MutableSlot(uint32_t index) { return slotChunks[index >> kSlotChunkBits][index & (kSlotChunkSize - 1)]; }

}  // namespace

uint32_t AcquireSlot(Object* object) {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = t.used++;
    if ((index >> kSlotChunkBits) >= kSlotChunks) std::abort();  // the table is full
    // The free list can come to hold every slot handed out: it grows here, with the table,
    // so releasing (destroying objects mid-game) never allocates.
    if (t.freeList.capacity() < t.used) t.freeList.reserve(std::max<size_t>(t.freeList.capacity() * 2, kSlotChunkSize));
    ObjectSlot*& chunk = slotChunks[index >> kSlotChunkBits];
    if (!chunk) chunk = new ObjectSlot[kSlotChunkSize];
  }
  MutableSlot(index).object = object;
  return index;
}

void ReleaseSlot(uint32_t index) {
  CC_ASSERT(index > 0 && index < Table().used, "released an object slot that was never handed out");
  ObjectSlot& slot = MutableSlot(index);
  slot.object = nullptr;
  // Generation 0 is reserved for "never assigned"; skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  Table().freeList.push_back(index);
}

}  // namespace cc::detail

namespace cc {

Object::Object() : slotIndex(detail::AcquireSlot(this)) {}
Object::Object(const Object& other) : name(other.name), slotIndex(detail::AcquireSlot(this)) {}
Object::~Object() { detail::ReleaseSlot(slotIndex); }

}  // namespace cc
