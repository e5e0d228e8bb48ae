/*
 * Holds a scene's root objects and looks up objects by path, starting from those roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // If the rest of the path fails here, the loop goes on to a later root of the same name.
        if (Transform* t = root->transform->Find(path.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
}

}  // namespace Engine
