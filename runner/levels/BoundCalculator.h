#pragma once
// World-space bounds of what scene objects draw, and the scale that fits an object to a given size. Other
// features use it to size props and effects to the models they belong to.

#include <glm/vec3.hpp>
#include <span>

#include "engine/render/Bounds.h"

namespace Engine {
class GameObject;
}

namespace Tools {

class BoundCalculator {
public:
    BoundCalculator() = delete;

    /// The box around the renderers of every child (and the child's descendants) of each of `objects`,
    /// leaving out the objects' own renderers; an empty box at the origin when there is none. Null
    /// entries and inactive children are skipped.
    static Engine::Bounds GetBounds(std::span<Engine::GameObject* const> objects);
    /// The box around the renderers of `obj` itself and all its active descendants; an empty box at the
    /// origin when there is none.
    static Engine::Bounds GetBounds(const Engine::GameObject& obj);
    /// The local scale that makes `obj`'s bounds `x` wide and `z` deep: (rx·sx, f·sy, rz·sz) with
    /// rx = x / width, rz = z / depth and f = `y`, or the smaller of rx and rz when `y` is −1. A flat
    /// axis (no width or depth) keeps its scale factor at 1, logged.
    static glm::vec3 SetUnitScale(const Engine::GameObject& obj, float x, float y, float z);
};

}  // namespace Tools
