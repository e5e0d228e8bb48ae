#pragma once
// What the navigation mesh is built from: walkable floors and obstacles, each a box on its object.
// Enabling, disabling or destroying either asks the World's NavMesh for a rebuild.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

/// A walkable floor: the top face of a box (`center`, `size` in the object's space).
class NavMeshSurface : public Component {
public:
    /// The box's centre in the object's space (the default's top face is the object's floor level).
    glm::vec3 center{0.0f, -0.5f, 0.0f};
    /// The box's size in the object's space.
    glm::vec3 size{10.0f, 1.0f, 10.0f};

    void OnEnable() override;
    void OnDisable() override;
};

/// A solid box (`center`, `size` in the object's space) that agents walk around.
class NavMeshObstacle : public Component {
public:
    /// The box's centre in the object's space.
    glm::vec3 center{0.0f};
    /// The box's size in the object's space.
    glm::vec3 size{1.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
