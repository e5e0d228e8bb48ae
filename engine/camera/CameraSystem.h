#pragma once
// The World's list of enabled virtual cameras and camera brains. Created on first use; at Phase::Camera
// it updates every enabled brain.

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class VirtualCamera;
class CameraBrain;

class CameraSystem : public Service {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem() override;
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    /// The enabled camera with the highest priority; among equals, the one enabled most recently.
    VirtualCamera* HighestPriority() const;
    /// Enabled cameras, in no particular order.
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }
    /// Enabled brains, in the order they were enabled.
    const std::vector<CameraBrain*>& Brains() const { return _brains; }
    /// Updates every enabled brain (runs at Phase::Camera).
    void Update();

private:
    friend class VirtualCamera;
    friend class CameraBrain;
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    uint64_t NextStamp() { return ++_stamp; }

    World& _world;
    int _systemId = 0;
    uint64_t _stamp = 0;
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
};

}  // namespace Engine
