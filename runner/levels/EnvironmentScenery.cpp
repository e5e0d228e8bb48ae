/*
 * Builds roadside props out of primitive meshes and spreads them along both sides of a road made
 * of spline pieces. PlaceScenery first samples the centre line of the whole road, then walks the
 * pieces in order, testing a spot on either side at every spacing step and handing the accepted
 * ones to BuildProp. BuildProp makes a parent object with an island and the parts of its kind,
 * whose shared materials come from the library by role. Shape, jitter and yaw derive from one
 * variant number per spot, so the same road, theme and seed give the same scenery.
 */
#include "runner/levels/EnvironmentScenery.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"

namespace Runner {

namespace {

// The water plane sits 2.5 under the road: islands reach from below it to just under the road's top.
constexpr float kIslandTop = -0.1f;
// Lies 0.7 below the water plane, so the island's flat underside does not sit at the surface.
constexpr float kIslandBottom = -3.2f;

// Position and scale are local to the prop, so the parts follow when PlaceScenery later moves and
// turns it.
Engine::GameObject* Part(Engine::World& world, Engine::Transform* parent, const char* name,
                         const char* primitive, std::string_view role, glm::vec3 position, glm::vec3 scale,
                         bool flat = false, float yaw = 0.0f) {
    Engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform->SetLocalPosition(position);
    go->transform->SetLocalScale(scale);
    if (yaw != 0.0f) go->transform->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    auto* filter = go->AddComponent<Engine::MeshFilter>();
    filter->primitive = primitive;
    filter->flat = flat;
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(world.Get<Engine::MaterialLibrary>().Get(SceneryMaterialName(role)));
    return go;
}

// Maps a variant and a salt to a value from 0 to 1. A fresh generator is seeded on every call, so
// one salt's value does not depend on which others were asked for: BuildProp uses salts 1 and 2
// for shape, PlaceScenery 3 for jitter and 4 for yaw. A new use needs its own salt to vary
// independently.
float Unit(uint32_t variant, int salt) {
    std::minstd_rand r(variant * 2654435761u + static_cast<uint32_t>(salt) * 40503u + 1u);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(r);
}

}  // namespace

std::string SceneryMaterialName(std::string_view role) {
    return "Env" + std::string(role);
}

bool IsPropKind(std::string_view kind) {
    return std::find(std::begin(kPropKinds), std::end(kPropKinds), kind) != std::end(kPropKinds);
}

Engine::GameObject* BuildProp(Engine::World& world, Engine::Transform* parent, std::string_view kind,
                              uint32_t variant) {
    if (!IsPropKind(kind)) {
        Engine::Log::Error("Unknown scenery prop '", std::string(kind), "'");
        return nullptr;
    }
    Engine::GameObject* prop = world.CreateGameObject(std::string(kind), parent);
    Engine::Transform* t = prop->transform;
    const float a = Unit(variant, 1), b = Unit(variant, 2);
    const float islandRadius = kind == "Building" ? 3.4f : kind == "Stall" ? 2.8f : 2.2f;
    const float islandHeight = kIslandTop - kIslandBottom;
    // A unit cylinder is 2 high: scale y by half the island's height.
    Part(world, t, "Island", "Cylinder", "Ground", {0.0f, (kIslandTop + kIslandBottom) * 0.5f, 0.0f},
         {islandRadius * 2.0f, islandHeight * 0.5f, islandRadius * 2.0f});

    if (kind == "Tree") {
        const float h = 1.6f + a * 1.0f;
        // The cylinder is centred on its position, so h / 2 as both centre and y scale puts its
        // foot on y = 0: h = 2 gives centre 1 and a span from 0 to 2.
        Part(world, t, "Trunk", "Cylinder", "Trunk", {0.0f, h * 0.5f, 0.0f}, {0.35f, h * 0.5f, 0.35f});
        const float crown = 2.0f + b * 0.9f;
        Part(world, t, "Crown", "Sphere", "Foliage", {0.0f, h + crown * 0.35f, 0.0f}, glm::vec3(crown), true);
    } else if (kind == "Pine") {
        const float h = 1.0f + a * 0.6f;
        Part(world, t, "Trunk", "Cylinder", "Trunk", {0.0f, h * 0.5f, 0.0f}, {0.3f, h * 0.5f, 0.3f});
        const float size = 2.0f + b * 0.8f;
        Part(world, t, "Lower", "Cone", "Foliage", {0.0f, h, 0.0f}, {size, size * 1.3f, size}, true);
        Part(world, t, "Upper", "Cone", "Foliage", {0.0f, h + size * 0.8f, 0.0f},
             {size * 0.7f, size * 1.1f, size * 0.7f}, true);
    } else if (kind == "Palm") {
        const float h = 3.2f + a * 1.4f;
        Part(world, t, "Trunk", "Cylinder", "Trunk", {0.0f, h * 0.5f, 0.0f}, {0.28f, h * 0.5f, 0.28f});
        // A leaf is long in x and centred on the trunk, reaching out on both sides, so four of
        // them 45 degrees apart give eight evenly spaced tips; b turns the whole crown by up to 30
        // degrees.
        for (int leaf = 0; leaf < 4; ++leaf)
            Part(world, t, "Leaf", "Sphere", "Foliage", {0.0f, h, 0.0f}, {2.6f, 0.25f, 0.7f}, true,
                 leaf * 45.0f + b * 30.0f);
    } else if (kind == "Rock") {
        const float s = 1.2f + a * 1.2f;
        Part(world, t, "Stone", "Sphere", "Stone", {0.0f, s * 0.25f, 0.0f}, {s * 1.3f, s * 0.9f, s}, true,
             b * 180.0f);
        Part(world, t, "Pebble", "Sphere", "Stone", {s * 0.7f, 0.15f, s * 0.4f}, glm::vec3(s * 0.45f), true);
    } else if (kind == "Building") {
        const float w = 3.0f + a * 1.2f, h = 3.0f + b * 3.0f;
        Part(world, t, "Walls", "Cube", "Wall", {0.0f, h * 0.5f, 0.0f}, {w, h, w * 0.9f}, true);
        Part(world, t, "Roof", "Cone", "Roof", {0.0f, h, 0.0f}, {w * 1.35f, 1.4f, w * 1.25f}, true, 45.0f);
        // The walls are 0.9 w deep, so their front face lies at z = -0.45 w; the 0.1 thick door is
        // centred there and stands out by 0.05.
        Part(world, t, "Door", "Cube", "Trunk", {0.0f, 0.6f, -w * 0.45f}, {0.8f, 1.2f, 0.1f}, true);
    } else if (kind == "Stall") {
        Part(world, t, "Counter", "Cube", "Wall", {0.0f, 0.5f, 0.0f}, {3.0f, 1.0f, 1.2f}, true);
        for (int side = -1; side <= 1; side += 2)
            Part(world, t, "Pole", "Cylinder", "Trunk", {side * 1.35f, 1.2f, 0.45f}, {0.12f, 1.2f, 0.12f});
        Part(world, t, "Awning", "Cube", "Awning", {0.0f, 2.45f, 0.1f}, {3.4f, 0.15f, 1.8f}, true);
        Part(world, t, "Goods", "Sphere", "Light", {-0.6f + a * 1.2f, 1.2f, -0.1f}, glm::vec3(0.5f), true);
    } else if (kind == "Lamp") {
        Part(world, t, "Post", "Cylinder", "Stone", {0.0f, 1.4f, 0.0f}, {0.15f, 1.4f, 0.15f});
        Part(world, t, "Bulb", "Sphere", "Light", {0.0f, 2.95f, 0.0f}, glm::vec3(0.5f));
    }
    return prop;
}

// Roads longer than this are not walked (a road piece is far shorter; the builder refuses longer ones).
constexpr double kMaxRoadLength = 1.0e5;

int PlaceScenery(Engine::World& world, Engine::Transform* root,
                 const std::vector<Engine::Ref<Engine::SplineComputer>>& road, const SceneryTheme& theme,
                 uint32_t seed) {
    // A spacing of zero or less would keep the walk below from advancing.
    if (theme.props.empty() || theme.spacing <= 0.0f) return 0;
    // The road's centre line, sampled every 2 units, to keep islands clear of every piece.
    std::vector<glm::vec3> centre;
    // All pieces are sampled before the first prop is placed, so a spot beside one piece is also
    // tested against the pieces further on.
    for (const auto& ref : road) {
        const Engine::SplineComputer* spline = ref.Get();
        if (!spline) continue;
        const double length = spline->CalculateLength();
        if (!(length > 0.0) || length > kMaxRoadLength) continue;  // refused by the level builder
        const int steps = std::max(1, static_cast<int>(length / 2.0));
        for (int i = 0; i <= steps; ++i)
            centre.push_back(spline->EvaluatePosition(static_cast<double>(i) / steps));
    }
    // With sideOffset 9.5 this is 8. The slack of 1.5 lets spots beside a straight road pass,
    // while the inner side of a bend, where another stretch comes closer, is rejected.
    const float clearance = theme.sideOffset - 1.5f;
    auto isClear = [&](const glm::vec3& p) {
        for (const glm::vec3& c : centre)
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.x, c.z)) < clearance) return false;
        return true;
    };

    std::minstd_rand draw(seed + 1u);
    std::vector<glm::vec3> placed;
    int count = 0;
    float carry = theme.spacing * 0.5f;  // distance still to go before the next prop
    for (const auto& ref : road) {
        const Engine::SplineComputer* spline = ref.Get();
        if (!spline) continue;
        const double measured = spline->CalculateLength();
        if (!(measured > 0.0) || measured > kMaxRoadLength) continue;
        const float length = static_cast<float>(measured);
        float d = carry;
        for (; d < length; d += theme.spacing) {
            const Engine::SplineSample sample = spline->Evaluate(d / length);
            const glm::vec3 right = sample.Right();
            for (int side = -1; side <= 1; side += 2) {
                // Drawn before the tests, so a rejected spot uses up its number too and does not
                // shift the numbers of later spots.
                const uint32_t variant = static_cast<uint32_t>(draw());
                const float jitter = (Unit(variant, 3) - 0.5f) * 2.0f;
                // The absolute value lets jitter push a prop outwards only: with sideOffset 9.5 it
                // stands 9.5 to 10.5 from the centre line, and the next line shifts it along the
                // road by up to 1 either way.
                glm::vec3 p = sample.position + right * (side * (theme.sideOffset + std::abs(jitter)));
                p += sample.forward * jitter;
                p.y = 0.0f;
                if (!isClear(p)) continue;
                bool crowded = false;
                for (const glm::vec3& q : placed)
                    if (glm::distance(p, q) < theme.spacing * 0.6f) crowded = true;
                if (crowded) continue;
                const std::string& kind = theme.props[variant % theme.props.size()];
                if (Engine::GameObject* prop = BuildProp(world, root, kind, variant)) {
                    prop->transform->SetPosition(p);
                    prop->transform->SetEulerAngles({0.0f, Unit(variant, 4) * 360.0f, 0.0f});
                    placed.push_back(p);
                    ++count;
                }
            }
        }
        // Carries the rest of the step into the next piece. With spacing 9 and a first piece 15
        // long, props stand at 4.5 and 13.5, d ends at 22.5 and the carry is 7.5, which with the
        // 1.5 left behind makes 9 again. A piece shorter than the carry gets no prop and just
        // reduces it.
        carry = d - length;
    }
    return count;
}

}  // namespace Runner
