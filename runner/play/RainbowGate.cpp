/*
 * Sets up a gate with a striped surface and fades that surface out when the gate disappears. Start
 * reads from the remote config whether the gate is a rewarded one and makes sure a surface exists;
 * Disappear runs the common gate behaviour first and then fades the same surface.
 */
#include "runner/play/RainbowGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/RemoteConfigValues.h"

namespace Game {

void RainbowGate::Start() {
    RewardedGate = TavlinSDK::RemoteConfigValues::isRainbowRW;
    if (rwIcon) rwIcon->SetActive(RewardedGate);
    // An assigned surface is kept; only an empty reference gets the built-in thin cube.
    if (!fadeRender) {
        Engine::GameObject* o = GetWorld().CreateGameObject("RainbowStripes", transform);
        o->transform->SetLocalPosition({0, 1.4f, -0.06f});
        o->transform->SetLocalScale({3.4f, 2.6f, 0.02f});
        o->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
        auto mat = std::make_shared<Engine::Material>("GateRainbow", glm::vec4(1.0f));
        mat->mainTexture = Engine::MaterialLibrary::Builtin("rainbow");
        auto* r = o->AddComponent<Engine::MeshRenderer>();
        r->SetSharedMaterial(mat);
        fadeRender = r;
    }
}

void RainbowGate::Disappear() {
    GateChild::Disappear();
    Engine::MeshRenderer* r = fadeRender.Get();
    if (!r) return;
    // Blending is switched first, since an opaque material would not show the falling alpha.
    r->GetMaterial()->blend = Engine::BlendMode::Transparent;
    r->receiveShadows = false;
    Engine::Ref<Engine::MeshRenderer> ref = r;
    Engine::DOVirtual::Float(
        1.0f, 0.0f, 0.5f,
        [ref](float a) {
            // The renderer may be destroyed during the half second.
            if (ref) ref->GetMaterial()->SetAlpha(a);
        },
        this)
        .SetEase(Engine::Ease::OutCirc);
}

}  // namespace Game

MM_REFLECT(Game::RainbowGate, "RainbowGate") {
    type.Base<Game::GateChild>();
}
