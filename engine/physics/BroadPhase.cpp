#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace Engine {

namespace {

bool Before(float minA, uint32_t indexA, float minB, uint32_t indexB) {
    return minA < minB || (minA == minB && indexA < indexB);
}

}  // namespace

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<Pair>& pairs) {
    _allZero.assign(boxes.size(), 0);
    ClassTable table{};
    table[0] = 1;
    FindPairs(boxes, _allZero, table, pairs);
}

void BroadPhase::SortClass(std::vector<Entry>& list, const std::vector<Aabb>& boxes, bool keepOrder) {
    const int axis = _axis;
    auto less = [](const Entry& x, const Entry& y) { return Before(x.min, x.index, y.min, y.index); };
    if (!keepOrder) {
        for (Entry& e : list)
            e = {boxes[e.index].min[axis], boxes[e.index].max[axis], e.index};
        std::sort(list.begin(), list.end(), less);
        return;
    }
    for (Entry& e : list)
        e = {boxes[e.index].min[axis], boxes[e.index].max[axis], e.index};
    // Insertion sort from last call's order; a scene that moved a lot falls back to a full sort.
    size_t moves = 0;
    const size_t budget = 8 * list.size() + 64;
    for (size_t i = 1; i < list.size(); ++i) {
        const Entry e = list[i];
        size_t j = i;
        while (j > 0 && less(e, list[j - 1])) {
            list[j] = list[j - 1];
            --j;
            if (++moves > budget) {
                list[j] = e;
                std::sort(list.begin(), list.end(), less);
                return;
            }
        }
        list[j] = e;
    }
}

void BroadPhase::SweepOne(const std::vector<Entry>& list, const std::vector<Aabb>& boxes,
                          std::vector<Pair>& pairs) const {
    const int a1 = (_axis + 1) % 3, a2 = (_axis + 2) % 3;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = list[i];
        const Aabb& bi = boxes[e.index];
        for (size_t j = i + 1; j < n && list[j].min <= e.max; ++j) {
            const Aabb& bj = boxes[list[j].index];
            if (bi.min[a1] > bj.max[a1] || bj.min[a1] > bi.max[a1] || bi.min[a2] > bj.max[a2] ||
                bj.min[a2] > bi.max[a2])
                continue;
            const uint32_t x = e.index, y = list[j].index;
            pairs.emplace_back(std::min(x, y), std::max(x, y));
        }
    }
}

void BroadPhase::SweepTwo(const std::vector<Entry>& a, const std::vector<Entry>& b,
                          const std::vector<Aabb>& boxes, std::vector<Pair>& pairs) const {
    const int a1 = (_axis + 1) % 3, a2 = (_axis + 2) % 3;
    // Walk both lists in order of their lower ends; each box is compared with the boxes of the other
    // list that begin within its span (those beginning before it compared with it already).
    auto scan = [&](const Entry& e, const std::vector<Entry>& other, size_t from) {
        const Aabb& bi = boxes[e.index];
        for (size_t k = from; k < other.size() && other[k].min <= e.max; ++k) {
            const Aabb& bj = boxes[other[k].index];
            if (bi.min[a1] > bj.max[a1] || bj.min[a1] > bi.max[a1] || bi.min[a2] > bj.max[a2] ||
                bj.min[a2] > bi.max[a2])
                continue;
            const uint32_t x = e.index, y = other[k].index;
            pairs.emplace_back(std::min(x, y), std::max(x, y));
        }
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Before(a[i].min, a[i].index, b[j].min, b[j].index))
            scan(a[i++], b, j);
        else
            scan(b[j++], a, i);
    }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& classes,
                           const ClassTable& canPair, std::vector<Pair>& pairs) {
    pairs.clear();
    const size_t n = boxes.size();
    if (n < 2) {
        for (auto& list : _lists)
            list.clear();
        return;
    }

    // The axis of greatest variance of the centres separates the most boxes.
    glm::dvec3 sum(0.0), sum2(0.0);
    for (const Aabb& b : boxes) {
        const glm::dvec3 c = glm::dvec3(b.min + b.max) * 0.5;
        sum += c;
        sum2 += c * c;
    }
    const glm::dvec3 variance = sum2 - sum * sum / static_cast<double>(n);
    int axis = 0;
    if (variance.y > variance[axis]) axis = 1;
    if (variance.z > variance[axis]) axis = 2;
    const bool keepOrder = axis == _axis;
    _axis = axis;

    // Each class's list: last call's members that are still in it, in their old order, then newcomers.
    _taken.assign(n, 0);
    uint64_t used = 0;
    for (int c = 0; c < kClasses; ++c) {
        std::vector<Entry>& list = _lists[static_cast<size_t>(c)];
        size_t kept = 0;
        for (const Entry& e : list)
            if (e.index < n && classes[e.index] == c && !_taken[e.index]) {
                _taken[e.index] = 1;
                list[kept++].index = e.index;
            }
        list.resize(kept);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t c = classes[i];
        used |= uint64_t{1} << c;
        if (!_taken[i]) _lists[c].push_back({0.0f, 0.0f, i});
    }
    for (int c = 0; c < kClasses; ++c)
        if (used >> c & 1) SortClass(_lists[static_cast<size_t>(c)], boxes, keepOrder);

    for (int a = 0; a < kClasses; ++a) {
        if (!(used >> a & 1)) continue;
        const uint64_t partners = canPair[static_cast<size_t>(a)] & used;
        if (partners >> a & 1) SweepOne(_lists[static_cast<size_t>(a)], boxes, pairs);
        for (int b = a + 1; b < kClasses; ++b)
            if (partners >> b & 1)
                SweepTwo(_lists[static_cast<size_t>(a)], _lists[static_cast<size_t>(b)], boxes, pairs);
    }
}

}  // namespace Engine
