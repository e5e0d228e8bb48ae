#pragma once
// A named set of root game objects. The main scene lives for the whole game; others are loaded and
// unloaded additively through the World.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return _world; }
    /// True once its content has been built (and until it is unloaded).
    bool IsLoaded() const { return _loaded; }
    /// Root objects in order; the scene owns them.
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    /// Finds an object by path from this scene's roots ("Root/Child").
    GameObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    World& _world;
    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
