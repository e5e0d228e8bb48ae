/*
 * Keeps raw pointers to cameras and brains that register on enabling and must leave on disabling,
 * updates the brains at Phase::Camera, and answers their question of which camera wins.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

CameraSystem::CameraSystem(World& world) : _world(world) {
    _systemId = _world.AddSystem(Phase::Camera, [this] { Update(); });
}

CameraSystem::~CameraSystem() {
    // The registered callback captures `this`, so it must go before the object does.
    _world.RemoveSystem(_systemId);
}

void CameraSystem::Add(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void CameraSystem::Remove(VirtualCamera& camera) {
    std::erase(_cameras, &camera);
}

void CameraSystem::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
    std::erase(_brains, &brain);
}

VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        // Of (priority 10, stamp 3), (10, 5) and (5, 9) the second wins: stamps matter only
        // between equal priorities.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraSystem::Update() {
    // By handle: a brain's event handlers may disable or destroy brains.
    std::vector<Handle> brains;
    brains.reserve(_brains.size());
    for (CameraBrain* b : _brains)
        brains.push_back(b->GetHandle());
    for (Handle h : brains) {
        auto* brain = static_cast<CameraBrain*>(Object::Resolve(h));
        // Checked again here because an earlier brain's handlers may have changed it; a brain
        // added meanwhile waits for the next Update.
        if (brain && brain->IsActiveAndEnabled()) brain->ManualUpdate();
    }
}

}  // namespace Engine
