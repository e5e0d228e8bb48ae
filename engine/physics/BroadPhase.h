#pragma once
// Sweep and prune over axis-aligned boxes: sorts the boxes along the axis on which their centres spread
// most and sweeps once, so a frame with n boxes costs O(n) to O(n log n) plus the pairs that overlap on
// that axis. The sort starts from the last call's order and runs by insertion, so a scene that barely
// moves sorts in linear time. Boxes may carry a class (up to 64) with a table of which classes can
// pair: pairs of classes that cannot are rejected before their boxes are compared. Keeps its buffers
// between calls, so a steady scene allocates nothing per frame.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Geometry.h"

namespace Engine {

class BroadPhase {
public:
    using Pair = std::pair<uint32_t, uint32_t>;
    static constexpr int kClasses = 64;
    /// Bit b of entry a: boxes of classes a and b can pair (the table should be symmetric).
    using ClassTable = std::array<uint64_t, kClasses>;

    /// Replaces `pairs` with every pair of indices (first < second) whose boxes overlap, touching
    /// included. The order of the pairs is unspecified.
    void FindPairs(const std::vector<Aabb>& boxes, std::vector<Pair>& pairs);
    /// The same, limited to pairs whose classes can pair: `classes[i]` (below kClasses) is box i's.
    void FindPairs(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& classes,
                   const ClassTable& canPair, std::vector<Pair>& pairs);

    /// The axis (0 X, 1 Y, 2 Z) the last call swept along.
    int LastAxis() const { return _axis; }

private:
    struct Entry {
        float min;
        float max;
        uint32_t index;
    };
    void Sort(const std::vector<Aabb>& boxes, bool keepOrder);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _order;  // box indices in the last call's sorted order
    std::vector<uint8_t> _allZero;
    int _axis = -1;
};

}  // namespace Engine
