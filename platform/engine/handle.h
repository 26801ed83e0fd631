#pragma once
// Weak handles: generation-checked ids into slot tables. A handle kept across frames reads as
// empty once its target is destroyed, and a slot reused by a new object never answers an old handle.

#include <compare>
#include <cstdint>
#include <vector>

namespace engine {

struct Id {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool valid() const { return index != 0; }
  friend bool operator==(const Id&, const Id&) = default;
  friend auto operator<=>(const Id&, const Id&) = default;  // usable as a map key
};

// A table of slots; T is the stored (base) type.
template <typename T>
class SlotTable {
 public:
  SlotTable() { slots_.push_back(Slot{}); }

  Id insert(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.item = item;
    return Id{index, slot.generation};
  }

  void erase(Id id) {
    if (get(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.item = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
  }

  T* get(Id id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.item : nullptr;
  }

  std::size_t live() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    T* item = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace engine
