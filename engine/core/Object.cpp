#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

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
    uint32_t baseGeneration = 1;  // the generation of a slot when it is first made

    Handle Allocate(Object* object) {
        uint32_t index;
        if (firstFree != 0) {
            index = firstFree - 1;
            firstFree = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{nullptr, baseGeneration, 0});
        }
        slots[index].object = object;
        ++live;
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

    // Starts the table afresh while nothing is live: slots are handed out again from index 1 in order,
    // with a generation above every one used so far, so no handle kept from before resolves.
    bool Restart() {
        if (live != 0) return false;
        uint32_t highest = baseGeneration;
        for (const Slot& slot : slots)
            highest = std::max(highest, slot.generation);
        if (highest == UINT32_MAX) return false;
        baseGeneration = highest + 1;
        slots.assign(1, Slot{});
        firstFree = 0;
        return true;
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

bool Object::RestartHandles() {
    return Table().Restart();
}

}  // namespace Engine
