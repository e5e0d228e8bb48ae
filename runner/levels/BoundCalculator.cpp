/*
 * Grows one box over the bounds of enabled renderers, held in an optional so that the origin
 * enters it only when nothing was found. Both GetBounds overloads feed the same helper, and
 * SetUnitScale divides the wanted size by the box measured for the object.
 */
#include "runner/levels/BoundCalculator.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace Tools {

namespace {

void Enclose(std::optional<Engine::Bounds>& box, const Engine::GameObject& root) {
    for (const Engine::Renderer* renderer : root.GetComponentsInChildren<Engine::Renderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const Engine::Bounds b = renderer->GetBounds();
        if (box)
            box->Encapsulate(b);
        else
            box = b;
    }
}

}  // namespace

Engine::Bounds BoundCalculator::GetBounds(std::span<Engine::GameObject* const> objects) {
    std::optional<Engine::Bounds> box;
    for (const Engine::GameObject* obj : objects) {
        if (!obj) continue;
        for (int i = 0; i < obj->transform->ChildCount(); ++i) {
            const Engine::GameObject* child = obj->transform->GetChild(i)->gameObject;
            if (child->ActiveInHierarchy()) Enclose(box, *child);
        }
    }
    return box.value_or(Engine::Bounds{});
}

Engine::Bounds BoundCalculator::GetBounds(const Engine::GameObject& obj) {
    std::optional<Engine::Bounds> box;
    Enclose(box, obj);
    return box.value_or(Engine::Bounds{});
}

glm::vec3 BoundCalculator::SetUnitScale(const Engine::GameObject& obj, float x, float y, float z) {
    const glm::vec3 extents = GetBounds(obj).extents;
    const glm::vec3 scale = obj.transform->LocalScale();
    auto ratio = [&](float wanted, float extent, const char* axis) {
        // Extents are half sizes, hence the doubling: a wanted width of 3 over an extent of 0.75
        // gives 3 / 1.5 = 2.
        if (extent > 0.0f) return wanted / (2.0f * extent);
        Engine::Log::Error("BoundCalculator::SetUnitScale: '", obj.Name(), "' has no ", axis,
                           " extent; keeping its scale");
        return 1.0f;
    };
    const float rx = ratio(x, extents.x, "x");
    const float rz = ratio(z, extents.z, "z");
    // Unlike `x` and `z`, `y` is a factor and not a size. With ratios 2 and 0.5, −1 picks 0.5, so
    // the height grows no more than either side.
    const float f = y != -1.0f ? y : std::min(rx, rz);
    return {rx * scale.x, f * scale.y, rz * scale.z};
}

}  // namespace Tools
