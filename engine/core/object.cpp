#include "engine/core/object.h"

#include <vector>

#include "engine/core/record_pool.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

// Slot 0 is never used, so the zero id is none.
struct ObjectTable {
  // Room for more objects and components than a campaign holds at once (a busy level about 9,000
  // with its pools and templates), so a pool growing in battle never grows the table.
  static constexpr std::size_t kSlots = 16384;
  ObjectTable() {
    slots.reserve(kSlots);
    slots.push_back({});
    freeSlots.reserve(kSlots);
  }
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t created = 0;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

void* Object::operator new(std::size_t size) {
  return SizedStorage::Take(size);
}

void Object::operator delete(void* object, std::size_t size) noexcept {
  SizedStorage::Give(object, size);
}

Object::Object() {
  ObjectTable& t = Table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[index];
  s.object = this;
  ++s.generation;
  id_ = {index, s.generation};
  ++t.created;
}

Object::~Object() {
  ObjectTable& t = Table();
  t.slots[id_.index].object = nullptr;
  t.freeSlots.push_back(id_.index);  // only now may another object take the slot
}

void Object::Retire() {
  Table().slots[id_.index].object = nullptr;
}

std::uint64_t Object::CreatedCount() {
  return Table().created;
}

Object* Object::Find(ObjectId id) {
  if (id.index == 0) return nullptr;
  ObjectTable& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
