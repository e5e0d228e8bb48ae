/*
 * Manages a node's active state, scene pointer and components, with state changes passed down its
 * subtree. SetActive works out the effective state from the parent, and RefreshActive carries it
 * down, telling the World about the node's components before it goes on to the children. Attach
 * gives a component its owner and announces it to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : transform(&_transform), _world(world), _scene(scene), _name(std::move(name)), _transform(this) {}

// Left to member destruction, _components would go first, since it is declared after _transform.
GameObject::~GameObject() {
    // Children first (their transforms point at ours), then components.
    _transform._children.clear();
    _components.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject.SetLayer: layer ", layer, " of '", Path(), "' is outside 0..31");
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    const Transform* parent = _transform.Parent();
    RefreshActive(parent ? parent->gameObject->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // A child with its own flag off stays inactive when the parent changes, so the walk stops
    // there and its subtree is left alone.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Indexed loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyRequested && !now) continue;
        if (now)
            _world.Activate(c);
        else
            _world.Deactivate(c);
        if (_activeInHierarchy != now) return;  // a hook flipped us again; that call finished the job
    }
    for (size_t i = 0; i < _transform._children.size(); ++i)
        _transform._children[i]->RefreshActive(now);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (const auto& child : _transform._children)
        child->SetSceneRecursive(scene);
}

std::string GameObject::Path() const {
    std::string path = _name;
    // Walks upwards and prepends: a node c under b under a gives a/b/c.
    for (const Transform* t = _transform.Parent(); t; t = t->Parent())
        path = t->gameObject->_name + "/" + path;
    return path;
}

bool GameObject::IsDestroying() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (t->gameObject->_destroyRequested) return true;
    return false;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Both pointers are set before ComponentAttached, so that code run from there can already use
    // them.
    raw->gameObject = this;
    raw->transform = &_transform;
    _components.push_back(std::move(component));
    _world.ComponentAttached(*raw);
    return raw;
}

}  // namespace Engine
