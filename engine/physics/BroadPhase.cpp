/*
 * Finds overlapping boxes by sorting their intervals along one axis and testing the other two axes
 * only for boxes whose intervals meet. The axis is chosen afresh on each call that has at least
 * two boxes.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace Engine {

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<Pair>& pairs) {
    pairs.clear();
    const size_t n = boxes.size();
    if (n < 2) return;

    // The axis of greatest variance of the centres separates the most boxes.
    glm::dvec3 sum(0.0), sum2(0.0);
    for (const Aabb& b : boxes) {
        const glm::dvec3 c = glm::dvec3(b.min + b.max) * 0.5;
        sum += c;
        sum2 += c * c;
    }
    // This is n times the variance; the common factor does not change which axis is largest.
    const glm::dvec3 variance = sum2 - sum * sum / static_cast<double>(n);
    _axis = 0;
    if (variance.y > variance[_axis]) _axis = 1;
    if (variance.z > variance[_axis]) _axis = 2;
    const int a1 = (_axis + 1) % 3, a2 = (_axis + 2) % 3;

    _entries.resize(n);
    for (size_t i = 0; i < n; ++i)
        _entries[i] = {boxes[i].min[_axis], boxes[i].max[_axis], static_cast<uint32_t>(i)};
    std::sort(_entries.begin(), _entries.end(), [](const Entry& x, const Entry& y) {
        return x.min < y.min || (x.min == y.min && x.index < y.index);
    });

    for (size_t i = 0; i < n; ++i) {
        const Entry& e = _entries[i];
        const Aabb& bi = boxes[e.index];
        // Entries are sorted by min, so the first one starting past e.max ends the scan. With
        // [0,2], [1,3] and [2.5,4], the first box is tested against the second only.
        for (size_t j = i + 1; j < n && _entries[j].min <= e.max; ++j) {
            const Aabb& bj = boxes[_entries[j].index];
            if (bi.min[a1] > bj.max[a1] || bj.min[a1] > bi.max[a1] || bi.min[a2] > bj.max[a2] ||
                bj.min[a2] > bi.max[a2])
                continue;
            const uint32_t x = e.index, y = _entries[j].index;
            pairs.emplace_back(std::min(x, y), std::max(x, y));
        }
    }
}

}  // namespace Engine
