#pragma once
// An axis-aligned box given by its centre and half-size, as renderers report their world extent.

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  ///< half the size on each axis

    Bounds() = default;
    Bounds(const glm::vec3& boxCenter, const glm::vec3& size) : center(boxCenter), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    /// Grows the box to contain `point`.
    void Encapsulate(const glm::vec3& point) {
        *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }
    /// Grows the box to contain `other`.
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
    }
    /// The axis-aligned box around this box transformed by `m`.
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c(m * glm::vec4(center, 1.0f));
        glm::vec3 e(0.0f);
        for (int axis = 0; axis < 3; ++axis)
            e += glm::abs(glm::vec3(m[axis])) * extents[axis];
        return Bounds(c, e * 2.0f);
    }
};

}  // namespace Engine
