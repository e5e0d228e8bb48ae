#pragma once
// The camera rig's controller, on the object of the real camera. At Phase::Camera it shows the enabled
// virtual camera with the highest priority: when that camera changes it blends from what was shown to
// the new one over the blend chosen for the pair (a custom blend, else `defaultBlend`; a time of 0
// cuts), raises `cameraActivated`, and writes the result into its object's transform. A blend that is
// interrupted by another change keeps running underneath the new one, so the picture never jumps.
//
// `t` seconds after the frame on which a camera became live, the picture is
// Lerp(from, to, ease(t / time)); on that first frame it is still the previous picture.
//
// The brain knows nothing of rendering: the renderer reads the lens from CurrentState().

#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    CameraBrain();
    ~CameraBrain() override;

    // Serialised fields.
    /// The blend used when no custom blend matches.
    CameraBlendDefinition defaultBlend;
    /// Blends for given pairs of cameras (by object name, or kAnyCamera); the first exact match wins,
    /// then "any to this", then "this to any", then "any to any".
    std::vector<CustomCameraBlend> customBlends;
    /// Blends and damping run on real time instead of game time.
    bool ignoreTimeScale = false;

    /// Raised when a camera becomes live: (the new live camera, the one it replaces or null).
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    /// The camera shown now (the target of the blend while blending), or null.
    VirtualCamera* ActiveVirtualCamera() const;
    /// True while a blend runs.
    bool IsBlending() const { return _blend != nullptr; }
    /// Seconds into the running blend (0 when not blending).
    float BlendElapsed() const;
    /// Length of the running blend in seconds (0 when not blending).
    float BlendDuration() const;
    /// True when `camera` is live or part of the running blend.
    bool IsShowing(const VirtualCamera& camera) const;
    /// The blend that would be used to go from `from` (may be null) to `to`.
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    /// False until a camera has been shown.
    bool HasOutput() const { return _hasOutput; }
    /// The picture of the last update.
    const CameraState& CurrentState() const { return _state; }

    /// Picks the live camera, advances blends and writes the transform (the camera phase calls it).
    void ManualUpdate();

    /// Starts showing cameras (registers with the World's camera system).
    void OnEnable() override;
    /// Stops updating; the transform keeps the last picture.
    void OnDisable() override;

private:
    struct Blend;
    static void Advance(Blend& blend, float deltaTime);
    static void UpdateCameras(Blend& blend, float deltaTime, uint64_t frame);
    static CameraState Evaluate(Blend& blend);
    static int Depth(const Blend& blend);
    static bool Contains(const Blend& blend, const VirtualCamera& camera);

    Ref<VirtualCamera> _live;
    std::unique_ptr<Blend> _blend;
    CameraState _state;
    bool _hasOutput = false;
};

}  // namespace Engine
