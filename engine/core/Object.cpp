/*
 * Maps handles to live objects through one table of slots. Constructing an Object takes a slot,
 * and destroying it gives the slot back with a new generation, so handles made before then stop
 * matching. Freed slots are chained through the table and reused, the last freed first.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;  // index + 1 of the next free slot, 0 for none
};

// Game logic runs on the main thread only, so the table needs no lock.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: handle 0 means "none"
    uint32_t firstFree = 0;
    size_t live = 0;

    Handle Allocate(Object* object) {
        uint32_t index;
        if (firstFree != 0) {
            index = firstFree - 1;
            firstFree = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = object;
        ++live;
        // Slot 5 at generation 2 gives 0x0000000200000005.
        return (static_cast<Handle>(slots[index].generation) << 32) | index;
    }

    void Release(Handle handle) {
        uint32_t index = static_cast<uint32_t>(handle & 0xffffffffu);
        Slot& slot = slots[index];
        slot.object = nullptr;
        ++slot.generation;
        // After 0xffffffff the count goes on at 1, so generation 0 is never issued.
        if (slot.generation == 0) slot.generation = 1;
        slot.nextFree = firstFree;
        // Freeing slot 5 stores 6, which Allocate turns back into 5.
        firstFree = index + 1;
        --live;
    }

    Object* Resolve(Handle handle) const {
        uint32_t index = static_cast<uint32_t>(handle & 0xffffffffu);
        if (index == 0 || index >= slots.size()) return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == static_cast<uint32_t>(handle >> 32) ? slot.object : nullptr;
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() : _handle(Table().Allocate(this)) {}

// Runs after the derived destructors, so the handle still resolves while they execute.
Object::~Object() {
    Table().Release(_handle);
}

const std::string& Object::Name() const {
    static const std::string empty;
    return empty;
}

Object* Object::Resolve(Handle handle) {
    return Table().Resolve(handle);
}

size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace Engine
