/*
 * Finds overlapping boxes by sweeping them in order of their lower bound along one axis. Each call
 * picks the axis, sorts the entries, saves the resulting order for the next call, then tests each
 * box against those that start before it ends. The saved order and axis carry over between calls,
 * so an instance works best when fed the same set of boxes each time.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace Engine {

namespace {

bool Less(float minA, uint32_t indexA, float minB, uint32_t indexB) {
    // Breaking ties by index gives one definite order, so insertion and the full sort agree on
    // equal minimums.
    return minA < minB || (minA == minB && indexA < indexB);
}

}  // namespace

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<Pair>& pairs) {
    _allZero.assign(boxes.size(), 0);
    ClassTable table{};
    // Bit 0 of entry 0 lets class 0, which here holds every box, pair with itself.
    table[0] = 1;
    FindPairs(boxes, _allZero, table, pairs);
}

void BroadPhase::Sort(const std::vector<Aabb>& boxes, bool keepOrder) {
    const size_t n = boxes.size();
    const int axis = _axis;
    auto less = [](const Entry& x, const Entry& y) { return Less(x.min, x.index, y.min, y.index); };
    _entries.resize(n);
    // A saved order helps only on the same axis and is a valid list of indices only for the same
    // count.
    if (!keepOrder || _order.size() != n) {
        for (size_t i = 0; i < n; ++i)
            _entries[i] = {boxes[i].min[axis], boxes[i].max[axis], static_cast<uint32_t>(i)};
        std::sort(_entries.begin(), _entries.end(), less);
        return;
    }
    // The same boxes as last time: insertion sort from last call's order; a scene that moved a lot
    // falls back to a full sort.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t b = _order[i];
        _entries[i] = {boxes[b].min[axis], boxes[b].max[axis], b};
    }
    size_t moves = 0;
    // The allowance grows with n: 100 boxes may shift 864 entries before the full sort takes over.
    const size_t budget = 8 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        const Entry e = _entries[i];
        size_t j = i;
        while (j > 0 && less(e, _entries[j - 1])) {
            _entries[j] = _entries[j - 1];
            --j;
            if (++moves > budget) {
                // Put the lifted entry back in the gap first, or the sort would lose it and keep a
                // neighbour twice.
                _entries[j] = e;
                std::sort(_entries.begin(), _entries.end(), less);
                return;
            }
        }
        _entries[j] = e;
    }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& classes,
                           const ClassTable& canPair, std::vector<Pair>& pairs) {
    pairs.clear();
    const size_t n = boxes.size();
    if (n < 2) {
        _order.clear();
        return;
    }

    // The axis of greatest variance of the centres separates the most boxes.
    glm::dvec3 sum(0.0), sum2(0.0);
    for (const Aabb& b : boxes) {
        const glm::dvec3 c = glm::dvec3(b.min + b.max) * 0.5;
        sum += c;
        sum2 += c * c;
    }
    // This is n times the variance; the shared factor does not change which axis wins. Centres at
    // 0 and 10 give 100 - 100 / 2 = 50.
    const glm::dvec3 variance = sum2 - sum * sum / static_cast<double>(n);
    int axis = 0;
    if (variance.y > variance[axis]) axis = 1;
    if (variance.z > variance[axis]) axis = 2;
    const bool keepOrder = axis == _axis;
    _axis = axis;
    Sort(boxes, keepOrder);
    _order.resize(n);
    for (size_t i = 0; i < n; ++i)
        _order[i] = _entries[i].index;

    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = _entries[i];
        const Aabb& bi = boxes[e.index];
        const uint64_t partners = canPair[classes[e.index]];
        // Minimums ascend, so the first one past e.max ends the scan. With e.max at 2, a box
        // starting at 2 is still tested.
        for (size_t j = i + 1; j < n && _entries[j].min <= e.max; ++j) {
            const uint32_t other = _entries[j].index;
            // Only the earlier box's row is read, so an asymmetric table would make results depend
            // on sort order.
            if (!(partners >> classes[other] & 1)) continue;
            const Aabb& bj = boxes[other];
            if (bi.min[a1] > bj.max[a1] || bj.min[a1] > bi.max[a1] || bi.min[a2] > bj.max[a2] ||
                bj.min[a2] > bi.max[a2])
                continue;
            pairs.emplace_back(std::min(e.index, other), std::max(e.index, other));
        }
    }
}

}  // namespace Engine
