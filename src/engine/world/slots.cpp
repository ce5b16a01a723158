/*
 * Gives objects handles that stop resolving once the object is released, even when its slot is
 * used again. adopt binds an object to a slot, release frees the slot, and resolve compares the
 * generation in the handle with the slot's.
 */
#include "host/handle.h"

#include <vector>

namespace host {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

std::vector<Slot>& table() {
    static std::vector<Slot> slots(1); // slot 0 is never handed out
    return slots;
}

std::vector<std::uint32_t>& freeList() {
    static std::vector<std::uint32_t> free;
    return free;
}

} // namespace

Object::~Object() { Slots::release(*this); }

void Slots::adopt(Object& object) {
    // Generation 0 means no handle, so a second adoption keeps the first one.
    if (object.handle_.generation != 0) return;
    auto& slots = table();
    auto& free = freeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = &object;
    object.handle_ = {index, slots[index].generation};
}

void Slots::release(Object& object) {
    const Handle h = object.handle_;
    if (h.generation == 0) return;
    auto& slots = table();
    if (h.index < slots.size() && slots[h.index].generation == h.generation) {
        slots[h.index].object = nullptr;
        // Outdates the handles still held: one with generation 1 fails once the slot is at 2. A
        // wrap to 0 is skipped because 0 means no handle.
        if (++slots[h.index].generation == 0) slots[h.index].generation = 1;
        freeList().push_back(h.index);
    }
    object.handle_ = {};
}

Object* Slots::resolve(Handle h) {
    if (h.generation == 0) return nullptr;
    const auto& slots = table();
    if (h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

} // namespace host
