#pragma once
// Sweep and prune over axis-aligned boxes: sorts the boxes along the axis on which their centres spread
// most and sweeps once, so a frame with n boxes costs O(n log n) plus the pairs that overlap on that
// axis. Keeps its buffers between calls, so a steady scene allocates nothing per frame.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Geometry.h"

namespace Engine {

class BroadPhase {
public:
    using Pair = std::pair<uint32_t, uint32_t>;

    /// Replaces `pairs` with every pair of indices (first < second) whose boxes overlap, touching
    /// included. The order of the pairs is unspecified.
    void FindPairs(const std::vector<Aabb>& boxes, std::vector<Pair>& pairs);

    /// The axis (0 X, 1 Y, 2 Z) the last call swept along.
    int LastAxis() const { return _axis; }

private:
    struct Entry {
        float min;
        float max;
        uint32_t index;
    };
    std::vector<Entry> _entries;
    int _axis = 0;
};

}  // namespace Engine
