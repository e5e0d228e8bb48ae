/*
 * Changes a mask's look and keeps its bones swinging. The setters swap the renderer's shared
 * material and record the result in maskState, which Inherit reads to repeat the same upgrade on a
 * replacement mask. The diamond upgrade is a timeline instead: every delayed call is queued up
 * front, and each one builds and animates its own gem when its turn comes.
 */
#include "runner/play/PlayerMask.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "runner/play/PriceTag.h"
#include "runner/play/RainbowUV.h"

namespace Game {

void MaskBone::Update() {
    _time += GetWorld().time.deltaTime;
    // A sine wave with frequency in swings per second, since 6.2831853 is two pi. An amount of 1
    // with muscle 0 swings the full amplitudeDegrees to either side; muscle 1 or amount 0 holds
    // the bone at zero.
    const float swing = stimulatorAmount * (1.0f - movementMuscle) * amplitudeDegrees *
                        std::sin(_time * frequency * 6.2831853f);
    transform->SetLocalEulerAngles({0.0f, 0.0f, swing});
}

void PlayerMask::SetGolden() {
    if (renderer && goldMat) renderer->SetSharedMaterial(goldMat);
    // Recorded even when the renderer or material is missing, so Inherit can still pass the state
    // on.
    maskState = MaskState::Golden;
}

void PlayerMask::SetSilver() {
    if (renderer && silverMat) renderer->SetSharedMaterial(silverMat);
    maskState = MaskState::Silver;
}

void PlayerMask::SetRainbow() {
    if (renderer && rainbowMat) renderer->SetSharedMaterial(rainbowMat);
    if (rainbowUV && renderer) rainbowUV->StartUV(renderer.Get());
    maskState = MaskState::Rainbow;
}

void PlayerMask::AddDiamond() {
    StartDiamondRoutine();
    maskState = MaskState::Diamond;
}

void PlayerMask::Inherit(const PlayerMask& oldMask) {
    switch (oldMask.maskState) {
        case MaskState::Golden:
            SetGolden();
            break;
        case MaskState::Rainbow:
            SetRainbow();
            break;
        case MaskState::Silver:
            SetSilver();
            break;
        case MaskState::Diamond:
            // Plays the whole diamond sequence again on this mask, because the gems are objects
            // created under the old mask's points.
            AddDiamond();
            break;
        default:
            break;
    }
}

void PlayerMask::HidePriceTag() {
    // The tag component sits on the mask itself; only its label object is hidden.
    if (PriceTag* tag = priceTag.Get())
        if (Engine::TextMesh* label = tag->priceTag.Get()) label->gameObject->SetActive(false);
}

void PlayerMask::DisableBones() {
    // Update keeps running with an amount of 0, so the bones return to zero rotation on their next
    // update instead of freezing mid-swing.
    for (auto& b : bones)
        if (b) b->stimulatorAmount = 0.0f;
}

void PlayerMask::ActivateBones() {
    for (auto& b : bones)
        if (b) {
            b->movementMuscle = 0.0f;
            b->stimulatorAmount = 1.0f;
        }
}

void PlayerMask::StartDiamondRoutine() {
    // Each point in turn: a diamond grows in front of its point, settles, then flies onto the point.
    auto gemMat = std::make_shared<Engine::Material>("Diamond", glm::vec4(0.75f, 0.95f, 1.0f, 1.0f));
    gemMat->specular = 1.0f;
    float at = 0.0f;
    for (auto& pointRef : diamondPoints) {
        Engine::GameObject* point = pointRef.Get();
        // A point whose local z is exactly 0 gets no gem and takes up no time in the sequence.
        if (!point || point->transform->LocalPosition().z == 0.0f) continue;
        ++_diamonds;
        Engine::Ref<Engine::GameObject> p = point;
        Engine::DOVirtual::DelayedCall(
            at,
            [this, p, gemMat] {
                // The point may have been destroyed during the delay, so the Ref is checked again
                // before anything is attached to it.
                if (!p) return;
                Engine::GameObject* d = GetWorld().CreateGameObject("Diamond", p->transform);
                d->AddComponent<Engine::MeshFilter>()->primitive = "Sphere";
                d->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(gemMat);
                d->transform->SetLocalPosition(glm::vec3(0, 0, -1.5f));
                d->transform->SetLocalScale(glm::vec3(0.0f));
                Engine::DOScale(d->transform, 0.12f, 0.3f).SetEase(Engine::Ease::OutBack);
                // Growth ends at 0.3 s. From 0.4 s the gem shrinks for 0.3 s and flies for 0.15 s,
                // so it lands at 0.55 s while still shrinking.
                Engine::DOScale(d->transform, 0.08f, 0.3f).SetDelay(0.4f);
                Engine::DOLocalMove(d->transform, glm::vec3(0.0f), 0.15f)
                    .SetDelay(0.4f)
                    .SetEase(Engine::Ease::InQuint);
            },
            this);
        // Spaces the gems 0.65 s apart: the 0.4 s wait, the 0.15 s flight and a 0.1 s pause. Keep
        // it in step with the tween times above.
        at += 0.4f + 0.15f + 0.1f;
    }
    // With three gems the sparkle plays at 1.95 + 0.2 = 2.15 s; with no usable points it plays
    // after 0.2 s.
    Engine::DOVirtual::DelayedCall(
        at + 0.2f,
        [this] {
            if (sparkle) sparkle->Play();
        },
        this);
}

}  // namespace Game

MM_REFLECT(Game::PlayerMask, "PlayerMask") {
    type.Base<Engine::Component>().Field("maskID", &Game::PlayerMask::maskID);
}
MM_REFLECT(Game::MaskBone, "MaskBone") {
    type.Base<Engine::Component>().Field("stimulatorAmount", &Game::MaskBone::stimulatorAmount);
}
