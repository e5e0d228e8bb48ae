/*
 * Awake builds an inactive template piece and a pool around it, Play takes pieces from the pool
 * and records their motion in _live, and Update moves, turns and fades each record until its life
 * ends. A piece goes back to the pool when it expires or when the component is disabled. The
 * motion is computed here from the stored values, and the transforms and images only receive the
 * results. Play does nothing until Awake has set the pool.
 */
#include "ui/components/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/quality/GraphicQuality.h"
#include "util/ObjectPool.h"

MM_REFLECT(UI::ConfettiBurst, "ConfettiBurst") {
    using C = UI::ConfettiBurst;
    type.Base<Engine::Component>()
        .Field("pieceCount", &C::pieceCount)
        .Field("lifetime", &C::lifetime)
        .Field("launchSpeed", &C::launchSpeed)
        .Field("bias", &C::bias)
        .Field("spread", &C::spread)
        .Field("gravity", &C::gravity)
        .Field("pieceSize", &C::pieceSize)
        .Field("playOnEnable", &C::playOnEnable);
}

namespace UI {

namespace {
constexpr float kFadeFrom = 0.75f;  // part of the life after which a piece fades out
}

void ConfettiBurst::Awake() {
    Engine::World& world = GetWorld();
    Engine::GameObject* holder = world.CreateGameObject("ConfettiPool", transform);
    Engine::UI::RectTransform::Of(*holder);
    Engine::GameObject* piece = world.CreateGameObject("Confetti", holder->transform);
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*piece);
    rect->sizeDelta = pieceSize;
    auto* image = piece->AddComponent<Engine::UI::Image>();
    // Flying paper must not catch taps meant for the controls beneath it.
    image->raycastTarget = false;
    image->shape = Engine::UI::Image::Shape::RoundedRectangle;
    image->cornerRadius = 4.0f;
    // The template itself stays hidden; only pieces taken from the pool are shown.
    piece->SetActive(false);
    auto* pool = holder->AddComponent<Tools::ObjectPool>();
    pool->poolObject = piece;
    pool->poolParent = transform;
    _pool = pool;
}

void ConfettiBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ConfettiBurst::OnDisable() {
    ReturnAll();
}

void ConfettiBurst::Play() {
    Tools::ObjectPool* pool = _pool.Get();
    // An empty colour list would leave nothing to index when a piece picks its colour below.
    if (!pool || colors.empty()) return;
    auto& random = GetWorld().random;
    // With 36 pieces, an amount of 0.5 gives 18; an amount of 0 still gives one piece.
    const int count = std::max(1, static_cast<int>(std::lround(pieceCount * CurrentParticleAmount())));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* object = pool->GetObjectFromPool(transform);
        if (!object) break;
        Piece p;
        p.object = object;
        p.position = {random.Range(-40.0f, 40.0f), random.Range(-20.0f, 20.0f)};
        p.velocity = {bias + random.Range(-spread, spread), random.Range(launchSpeed.x, launchSpeed.y)};
        p.angle = random.Range(0.0f, 360.0f);
        p.spin = random.Range(-360.0f, 360.0f);
        p.flipRate = random.Range(1.0f, 3.0f);
        p.phase = random.Range(0.0f, 6.28f);
        p.age = -random.Range(0.0f, 0.15f);  // a ragged start reads as a burst, not a block
        p.color = colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
        // Alpha starts at 0, so a piece still waiting out its negative age is invisible until
        // Update first draws it.
        if (auto* image = object->GetComponent<Engine::UI::Image>())
            image->color = glm::vec4(glm::vec3(p.color), 0.0f);
        object->transform->SetLocalPosition(glm::vec3(p.position, 0.0f));
        _live.push_back(p);
    }
}

void ConfettiBurst::Update() {
    const float dt = GetWorld().time.deltaTime;
    Tools::ObjectPool* pool = _pool.Get();
    // The index moves on only for a piece that is kept. A removed one is overwritten by the last
    // entry, which must then be handled at the same index; the order of _live does not matter.
    for (size_t i = 0; i < _live.size();) {
        Piece& p = _live[i];
        Engine::GameObject* object = p.object.Get();
        p.age += dt;
        // The negative starting age adds to the stay: a piece starting at -0.1 with a lifetime of
        // 2.6 leaves after 2.7 s. A piece whose object is already gone is dropped without going to
        // the pool.
        if (!object || p.age >= lifetime) {
            if (object && pool) pool->SendToPool(object);
            _live[i] = _live.back();
            _live.pop_back();
            continue;
        }
        ++i;
        if (p.age < 0.0f) continue;
        // Paper: gravity pulls, air drag caps the fall and damps the sideways drift.
        p.velocity.y -= gravity * dt;
        // The exponential makes the damping depend on elapsed time and not on frame count. With
        // gravity at 1700, the fall levels off near 1700 / 1.6, about 1060 units per second.
        p.velocity *= std::exp(-1.6f * dt);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        const float flip = std::cos(p.phase + p.age * p.flipRate * 6.2832f);
        object->transform->SetLocalPosition(glm::vec3(p.position, 0.0f));
        object->transform->SetLocalEulerAngles({0.0f, 0.0f, p.angle});
        // The cosine narrows the width to imitate turning over, and the floor of 0.08 keeps a thin
        // edge visible when the piece is side-on.
        object->transform->SetLocalScale({std::max(0.08f, std::abs(flip)), 1.0f, 1.0f});
        const float life = p.age / lifetime;
        // At age 2.275 of 2.6, life is 0.875 and alpha is 1 - 0.125 / 0.25 = 0.5. The division by
        // lifetime above cannot be by zero, since only pieces with 0 <= age < lifetime get this
        // far.
        const float alpha = life < kFadeFrom ? 1.0f : 1.0f - (life - kFadeFrom) / (1.0f - kFadeFrom);
        // The back of the paper is a little darker than its front.
        const float shade = flip >= 0.0f ? 1.0f : 0.72f;
        if (auto* image = object->GetComponent<Engine::UI::Image>())
            image->color = glm::vec4(glm::vec3(p.color) * shade, alpha);
    }
}

// The list is cleared even when nothing could be returned, so a later enable starts without old
// pieces and Update does not move objects already handed back.
void ConfettiBurst::ReturnAll() {
    Tools::ObjectPool* pool = _pool.Get();
    // When the panel itself goes away its pieces go with it; only live pieces go back.
    for (Piece& p : _live)
        if (Engine::GameObject* object = p.object.Get(); object && pool && !object->IsDestroying())
            pool->SendToPool(object);
    _live.clear();
}

}  // namespace UI
