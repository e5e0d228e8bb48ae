/*
 * Each ManualUpdate advances the running blend, asks the CameraSystem for the best camera, updates
 * the cameras involved, and writes the resulting picture to the transform. A change of camera
 * wraps the running blend inside a new one, so interrupted blends form a chain linked through
 * their sources. Helpers walk that chain recursively to advance, update, evaluate and measure it.
 * Every level remembers the latest picture of both its ends, so a blend can finish after one of
 * its cameras has gone. OnEnable and OnDisable add and remove the brain from the CameraSystem.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Engine::CameraBlendDefinition, "CameraBlendDefinition") {
    type.Field("ease", &Engine::CameraBlendDefinition::ease)
        .Field("time", &Engine::CameraBlendDefinition::time);
}

namespace Engine {
MM_JSON_VIA_REFLECTION(CameraBlendDefinition)
}  // namespace Engine

MM_REFLECT(Engine::CustomCameraBlend, "CustomCameraBlend") {
    type.Field("from", &Engine::CustomCameraBlend::from)
        .Field("to", &Engine::CustomCameraBlend::to)
        .Field("blend", &Engine::CustomCameraBlend::blend);
}

namespace Engine {
MM_JSON_VIA_REFLECTION(CustomCameraBlend)
}  // namespace Engine

// Only the settings are registered; the live camera, the blend chain and the last picture are
// runtime state.
MM_REFLECT(Engine::CameraBrain, "CameraBrain") {
    type.Base<Engine::Component>()
        .Field("defaultBlend", &Engine::CameraBrain::defaultBlend)
        .Field("customBlends", &Engine::CameraBrain::customBlends)
        .Field("ignoreTimeScale", &Engine::CameraBrain::ignoreTimeScale);
}

namespace Engine {

namespace {

// Deeper interruptions than this freeze the oldest part of the picture instead of nesting further.
constexpr int kMaxBlendDepth = 4;
// A blend this close to its end is over (frame times summed in floats fall just short of it).
constexpr float kBlendEndTolerance = 1e-4f;

bool Showable(VirtualCamera* camera) {
    return camera && camera->IsActiveAndEnabled();
}

}  // namespace

// What a blend starts from: a camera, or a blend that was interrupted. `last` holds the latest picture
// of the source, which is what is shown once the source camera is disabled or destroyed.
struct CameraBrain::Blend {
    // At most one of `camera` and `blend` is set. With neither, the source is a still picture held
    // in `last`.
    struct Source {
        Ref<VirtualCamera> camera;
        std::unique_ptr<Blend> blend;
        CameraState last;
    };
    Source from;
    Ref<VirtualCamera> to;
    CameraBlendDefinition definition;
    float elapsed = 0.0f;
    CameraState lastTo;
};

// Defined here, where Blend is complete, because the unique_ptr member must be able to delete it.
CameraBrain::CameraBrain() = default;
CameraBrain::~CameraBrain() = default;

void CameraBrain::OnEnable() {
    GetWorld().Get<CameraSystem>().Add(*this);
}

void CameraBrain::OnDisable() {
    // Find may return null, so disabling does not depend on the system still existing. The blend
    // and last picture are kept for when the brain is enabled again.
    if (CameraSystem* system = GetWorld().Find<CameraSystem>()) system->Remove(*this);
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    return _live.Get();
}

float CameraBrain::BlendElapsed() const {
    return _blend ? _blend->elapsed : 0.0f;
}

float CameraBrain::BlendDuration() const {
    return _blend ? _blend->definition.time : 0.0f;
}

bool CameraBrain::Contains(const Blend& blend, const VirtualCamera& camera) {
    if (blend.to.Get() == &camera || blend.from.camera.Get() == &camera) return true;
    return blend.from.blend && Contains(*blend.from.blend, camera);
}

bool CameraBrain::IsShowing(const VirtualCamera& camera) const {
    return _live.Get() == &camera || (_blend && Contains(*_blend, camera));
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string fromName = from ? from->Name() : std::string();
    const std::string toName = to ? to->Name() : std::string();
    auto find = [&](const std::string& f, const std::string& t) -> const CustomCameraBlend* {
        for (const CustomCameraBlend& b : customBlends)
            if (b.from == f && b.to == t) return &b;
        return nullptr;
    };
    // Each step runs only if the earlier ones found nothing. With a null `from`, just "any to
    // this" and "any to any" can match.
    const CustomCameraBlend* match = nullptr;
    if (from && to) match = find(fromName, toName);
    if (!match && to) match = find(kAnyCamera, toName);
    if (!match && from) match = find(fromName, kAnyCamera);
    if (!match) match = find(kAnyCamera, kAnyCamera);
    return match ? match->blend : defaultBlend;
}

int CameraBrain::Depth(const Blend& blend) {
    return 1 + (blend.from.blend ? Depth(*blend.from.blend) : 0);
}

void CameraBrain::Advance(Blend& blend, float deltaTime) {
    blend.elapsed += deltaTime;
    Blend::Source& from = blend.from;
    if (!from.blend) return;
    Advance(*from.blend, deltaTime);
    // Both values are copied out before the reset destroys the inner blend. For example, a 1 s
    // blend interrupted at 0.4 s collapses to its target about 0.6 s later, while the outer blend
    // continues.
    if (from.blend->elapsed >= from.blend->definition.time - kBlendEndTolerance) {
        // The interrupted blend has arrived: from now on the source is its target camera.
        from.camera = from.blend->to;
        from.last = from.blend->lastTo;
        from.blend.reset();
    }
}

void CameraBrain::UpdateCameras(Blend& blend, float deltaTime, uint64_t frame) {
    if (blend.from.blend) UpdateCameras(*blend.from.blend, deltaTime, frame);
    if (VirtualCamera* c = blend.from.camera.Get(); Showable(c)) c->UpdateCameraState(deltaTime, frame);
    if (VirtualCamera* c = blend.to.Get(); Showable(c)) c->UpdateCameraState(deltaTime, frame);
}

// Refreshes the remembered pictures from the innermost blend outwards, then mixes them. A camera
// that is no longer showable leaves its last picture in place.
CameraState CameraBrain::Evaluate(Blend& blend) {
    Blend::Source& from = blend.from;
    if (from.blend)
        from.last = Evaluate(*from.blend);
    else if (VirtualCamera* c = from.camera.Get(); Showable(c))
        from.last = c->State();
    if (VirtualCamera* c = blend.to.Get(); Showable(c)) blend.lastTo = c->State();
    const bool over = blend.elapsed >= blend.definition.time - kBlendEndTolerance;
    return CameraState::Lerp(from.last, blend.lastTo, over ? 1.0f : blend.definition.Weight(blend.elapsed));
}

void CameraBrain::ManualUpdate() {
    World& world = GetWorld();
    const float deltaTime = ignoreTimeScale ? world.time.unscaledDeltaTime : world.time.deltaTime;
    const uint64_t frame = world.time.frameCount;

    // Blends already running move on first; one that starts now shows its source on this frame.
    if (_blend) Advance(*_blend, deltaTime);

    VirtualCamera* best = world.Get<CameraSystem>().HighestPriority();
    VirtualCamera* outgoing = _live.Get();
    const bool changed = best != outgoing || (best && !_hasOutput);
    if (changed && best) {
        const CameraBlendDefinition definition =
            _hasOutput ? BlendFor(outgoing, best) : CameraBlendDefinition{Ease::Linear, 0.0f};
        // A cut also drops any blend in progress. The first picture ever shown takes this path,
        // having nothing to blend from.
        if (definition.IsCut()) {
            _blend.reset();
        } else {
            auto next = std::make_unique<Blend>();
            next->to = best;
            next->definition = definition;
            // This stays the source when the outgoing camera is not showable or the chain is full.
            // A chain of depth 3 is nested to make 4; one of depth 4 is discarded and its last
            // picture frozen.
            next->from.last = _state;
            if (_blend && Depth(*_blend) < kMaxBlendDepth)
                next->from.blend = std::move(_blend);
            else if (!_blend && Showable(outgoing))
                next->from.camera = outgoing;
            _blend = std::move(next);
        }
    }
    _live = best;
    if (!best) return;  // nothing to show: the picture stays as it was

    // A blend's target is updated again below with the same frame number.
    best->UpdateCameraState(deltaTime, frame);
    if (_blend) UpdateCameras(*_blend, deltaTime, frame);
    _state = _blend ? Evaluate(*_blend) : best->State();
    // Dropped only after Evaluate, which uses the same tolerance and so has already shown the
    // target at full weight.
    if (_blend && _blend->elapsed >= _blend->definition.time - kBlendEndTolerance) _blend.reset();
    _hasOutput = true;
    transform->SetPositionAndRotation(_state.position, _state.rotation);

    // Raised last, so listeners see the new state and transform. Losing the last camera returns
    // earlier and raises nothing.
    if (changed) cameraActivated.Raise(best, outgoing);
}

}  // namespace Engine
