/*
 * Plays short particle bursts for run events, and a red screen flash for obstacle hits. Awake
 * builds one EffectPool per effect type, each with an inactive template whose settings come from
 * LookFor. Play puts the tint and the particle amount on the pool and asks it for a burst; Show
 * then writes the look, scaled and tinted, into the instance being played. Create builds the
 * controller and the flash image and registers the controller with the gameplay controller, which
 * is where Current finds it.
 */
#include "runner/play/ParticlePoolController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/FlowContracts.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "runner/levels/CameraController.h"
#include "ui/quality/GraphicQuality.h"
#include "util/GenericPoolReflection.h"

MM_REFLECT(Game::EffectPool, "EffectPool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

MM_REFLECT(Game::ParticlePoolController, "ParticlePoolController") {
    using C = Game::ParticlePoolController;
    type.Base<Engine::Component>().Field("screenFlash", &C::screenFlash);
}

namespace Game {

namespace {

using Engine::ParticleSettings;

constexpr int kFlashSortingOrder = 5;  // over the road, under the panels
constexpr float kFlashAlpha = 0.38f;
constexpr float kFlashSeconds = 0.35f;
constexpr float kGatePunchGain = 0.55f;
constexpr float kGatePunchSeconds = 0.12f;

// The start colours are white because Show multiplies them by the gate's colour; any other base
// would shift that colour. The first colour key goes above 1 to make the burst flare before it
// settles and fades.
ParticleSettings GatePassLook() {
    ParticleSettings s = ParticleSettings::Burst(44, 0.8f);
    s.shape = Engine::EmitterShape::Sphere;
    s.radius = 0.5f;
    s.startLifetime = {0.45f, 0.8f};
    s.startSpeed = {4.0f, 8.5f};
    s.startSize = {0.25f, 0.5f};
    s.gravityModifier = 0.5f;
    s.drag = 2.5f;
    s.startColorA = {1.0f, 1.0f, 1.0f, 1.0f};
    s.startColorB = {1.0f, 1.0f, 1.0f, 0.7f};
    s.colorOverLife.keys = {
        {0.0f, {1.6f, 1.6f, 1.6f, 1.0f}}, {0.5f, {1.0f, 1.0f, 1.0f, 0.9f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    s.blend = Engine::BlendMode::Additive;
    return s;
}

ParticleSettings MoneyPickupLook() {
    ParticleSettings s = ParticleSettings::Burst(20, 0.8f);
    s.shape = Engine::EmitterShape::Sphere;
    s.radius = 0.3f;
    s.startLifetime = {0.5f, 0.8f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.15f, 0.32f};
    s.gravityModifier = -0.25f;  // sparkles drift up
    s.drag = 1.5f;
    s.startColorA = {1.0f, 0.86f, 0.30f, 1.0f};
    s.startColorB = {0.55f, 1.0f, 0.45f, 1.0f};
    s.colorOverLife.keys = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    s.blend = Engine::BlendMode::Additive;
    return s;
}

// Leaves the blend mode at its default, unlike the other looks, and darkens to 0.4 while fading
// out.
ParticleSettings ObstacleHitLook() {
    ParticleSettings s = ParticleSettings::Burst(32, 0.8f);
    s.shape = Engine::EmitterShape::Sphere;
    s.radius = 0.35f;
    s.startLifetime = {0.4f, 0.7f};
    s.startSpeed = {5.0f, 9.0f};
    s.startSize = {0.18f, 0.38f};
    s.startRotation = {0.0f, 6.28f};
    s.angularVelocity = {-8.0f, 8.0f};
    s.gravityModifier = 1.6f;
    s.drag = 1.0f;
    s.startColorA = {1.0f, 0.18f, 0.12f, 1.0f};
    s.startColorB = {1.0f, 0.55f, 0.10f, 1.0f};
    s.colorOverLife.keys = {
        {0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {0.7f, {1.0f, 1.0f, 1.0f, 0.8f}}, {1.0f, {0.4f, 0.4f, 0.4f, 0.0f}}};
    return s;
}

// Both directions use the same ring. The narrow speed range keeps the particles close together as
// the ring widens. Going up has more and faster particles in gold; going down has fewer, slower
// ones in a dull blue.
ParticleSettings MaskLevelLook(bool up) {
    ParticleSettings s = ParticleSettings::Burst(up ? 56 : 32, 0.7f);
    s.shape = Engine::EmitterShape::Ring;
    s.radius = 0.35f;
    s.startLifetime = {0.45f, 0.55f};
    s.startSpeed = up ? Engine::FloatRange{5.5f, 6.0f} : Engine::FloatRange{3.5f, 4.0f};
    s.startSize = {0.3f, 0.42f};
    s.drag = 3.0f;
    s.startColorA = up ? glm::vec4(1.0f, 0.88f, 0.35f, 1.0f) : glm::vec4(0.55f, 0.65f, 0.85f, 1.0f);
    s.startColorB = up ? glm::vec4(1.0f, 1.0f, 0.85f, 1.0f) : glm::vec4(0.75f, 0.80f, 0.95f, 1.0f);
    s.colorOverLife.keys = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    s.blend = Engine::BlendMode::Additive;
    return s;
}

ParticleSettings LookFor(ParticlePoolController::EffectType type) {
    using T = ParticlePoolController::EffectType;
    // There is no default case, so a compiler that checks enum switches can point out a new effect
    // type without a look. Count is not an effect and gets empty settings.
    switch (type) {
        case T::GatePass:
            return GatePassLook();
        case T::MoneyPickup:
            return MoneyPickupLook();
        case T::ObstacleHit:
            return ObstacleHitLook();
        case T::MaskLevelUp:
            return MaskLevelLook(true);
        case T::MaskLevelDown:
            return MaskLevelLook(false);
        case T::Count:
            break;
    }
    return {};
}

const char* NameOf(ParticlePoolController::EffectType type) {
    using T = ParticlePoolController::EffectType;
    switch (type) {
        case T::GatePass:
            return "GatePass";
        case T::MoneyPickup:
            return "MoneyPickup";
        case T::ObstacleHit:
            return "ObstacleHit";
        case T::MaskLevelUp:
            return "MaskLevelUp";
        case T::MaskLevelDown:
            return "MaskLevelDown";
        case T::Count:
            break;
    }
    return "Effect";
}

}  // namespace

void EffectPool::Show(Engine::ParticleSystem& instance) {
    Engine::ParticleSettings& s = instance.settings;
    // Starts from the untouched look on every play. Instances are reused, so scaling their current
    // settings would pile up tint and amount from one play to the next.
    s = look;
    // At least one particle per burst remains, even at a tiny amount: 44 at 0.5 gives 22, while 32
    // at 0.01 rounds to 0 and becomes 1.
    for (Engine::ParticleBurst& burst : s.bursts)
        burst.count = std::max(1, static_cast<int>(std::lround(static_cast<float>(burst.count) * amount)));
    s.startColorA *= tint;
    s.startColorB *= tint;
    ParticlePool::Show(instance);
}

// Null while there is no GameManager, no gameplay controller or no registered particle controller,
// so callers must check the result.
ParticlePoolController* ParticlePoolController::Current() {
    GameManager* manager = GameManager::Instance;
    GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
    return gameplay ? gameplay->particlePoolController.Get() : nullptr;
}

// Gives null for a type outside the array and for a pool that Awake has not made yet; Play then
// does nothing.
EffectPool* ParticlePoolController::Pool(EffectType type) const {
    const auto i = static_cast<size_t>(type);
    return i < _pools.size() ? _pools[i].Get() : nullptr;
}

void ParticlePoolController::Awake() {
    Engine::World& world = GetWorld();
    // The array index is the enum value, and Pool relies on the same match. Effect types must
    // therefore stay numbered from 0 without gaps, with Count last.
    for (size_t i = 0; i < _pools.size(); ++i) {
        const auto type = static_cast<EffectType>(i);
        Engine::GameObject* holder = world.CreateGameObject(std::string(NameOf(type)) + "Pool", transform);
        // The template stays inactive: the pool plays copies of it.
        Engine::GameObject* effect =
            world.CreateGameObject(std::string(NameOf(type)) + "Effect", holder->transform);
        auto* particles = effect->AddComponent<Engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->settings = LookFor(type);
        effect->SetActive(false);
        auto* pool = holder->AddComponent<EffectPool>();
        // The pool keeps its own copy of the settings, which Show uses as the unscaled base.
        pool->look = particles->settings;
        pool->poolObject = particles;
        _pools[i] = pool;
    }
}

void ParticlePoolController::Play(EffectType type, const glm::vec3& position, const glm::vec4& tint) {
    EffectPool* pool = Pool(type);
    if (!pool) return;
    // Tint and amount belong to the pool, not to one burst, so they must be set before
    // PlayParticle, and on every call, or the burst would take the previous caller's values.
    pool->tint = tint;
    pool->amount = UI::CurrentParticleAmount();
    pool->PlayParticle(position);
}

void ParticlePoolController::PlayGatePass(const glm::vec3& position, const glm::vec4& gateColor) {
    // Alpha is forced to 1 so that a translucent gate does not give a faint burst.
    Play(EffectType::GatePass, position, glm::vec4(glm::vec3(gateColor), 1.0f));
    if (GameManager* manager = GameManager::Instance)
        if (GameplayController* gameplay = manager->gameplayController.Get())
            if (CameraControllerBase* cameras = gameplay->cameraController.Get())
                cameras->ShakeGameCamera(kGatePunchGain, kGatePunchSeconds);
}

void ParticlePoolController::PlayObstacleHit(const glm::vec3& position) {
    Play(EffectType::ObstacleHit, position);
    Engine::UI::Image* flash = screenFlash.Get();
    if (!flash) return;
    // Ends the fade of an earlier hit, which would otherwise go on writing the alpha and switch
    // the image off in the middle of the new flash.
    Engine::DOTween::Kill(flash);
    flash->gameObject->SetActive(true);
    // The callbacks hold a Ref instead of a raw pointer, so if the image is destroyed during the
    // fade they find null and do nothing.
    Engine::Ref<Engine::UI::Image> ref(flash);
    // The reduced-shake setting softens the flash as much as it softens the camera shake.
    const float alpha = Game::PlayerPrefKeys::GetIsReducedShakeEnabled()
                            ? kFlashAlpha * CameraController::kReducedShakeScale
                            : kFlashAlpha;
    Engine::DOVirtual::Float(
        alpha, 0.0f, kFlashSeconds,
        [ref](float a) {
            if (Engine::UI::Image* image = ref.Get()) image->color.a = a;
        },
        flash)
        .OnComplete([ref] {
            if (Engine::UI::Image* image = ref.Get()) image->gameObject->SetActive(false);
        });
}

// The flash is assigned after the component is added, so Awake must not count on it. With a null
// gameplay the controller still works through the returned pointer, but Current does not find it.
ParticlePoolController* ParticlePoolController::Create(Engine::World& world, GameplayController* gameplay) {
    Engine::GameObject* go = world.CreateGameObject("ParticlePoolController");
    auto* controller = go->AddComponent<ParticlePoolController>();

    Engine::GameObject* canvasObject = world.CreateGameObject("EffectsCanvas");
    Engine::UI::RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Engine::UI::Canvas>()->sortingOrder = kFlashSortingOrder;
    Engine::GameObject* flashObject = world.CreateGameObject("HitFlash", canvasObject->transform);
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*flashObject);
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas at
    // any resolution.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* flash = flashObject->AddComponent<Engine::UI::Image>();
    flash->color = {0.95f, 0.10f, 0.08f, 0.0f};
    // The image covers the screen, so as a raycast target it could take touches meant for other
    // UI.
    flash->raycastTarget = false;
    // Stays off between hits; PlayObstacleHit switches it on and the end of the fade switches it
    // off again.
    flashObject->SetActive(false);
    controller->screenFlash = flash;

    if (gameplay) gameplay->particlePoolController = controller;
    return controller;
}

}  // namespace Game
