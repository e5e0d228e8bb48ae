/*
 * Builds a character's body as one child object per bone, with rigid meshes put together from
 * coloured primitives, so turning a bone's transform carries its parts along without skinning. A
 * CharacterLook sets sizes, colours and clothing. Awake takes the look and its meshes from a cache
 * shared across the World, while Build takes a look straight from code; both store it in `_look`
 * and then go through CreateBones, which reads the height and build from there. Attachments are
 * hung on the bones last, and only from Awake.
 */
#include "engine/anim/HumanoidRig.h"

#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MeshData.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

// Only the fields listed here are registered for reflection, so a new member of CharacterLook
// needs its own entry.
MM_REFLECT(Engine::CharacterLook, "CharacterLook") {
    using T = Engine::CharacterLook;
    type.Field("height", &T::height)
        .Field("build", &T::build)
        .Field("feminine", &T::feminine)
        .Field("skin", &T::skin)
        .Field("hair", &T::hair)
        .Field("hairStyle", &T::hairStyle)
        .Field("eyes", &T::eyes)
        .Field("mouth", &T::mouth)
        .Field("shirt", &T::shirt)
        .Field("sleeves", &T::sleeves)
        .Field("pants", &T::pants)
        .Field("legwear", &T::legwear)
        .Field("shoes", &T::shoes)
        .Field("hat", &T::hat)
        .Field("hatColor", &T::hatColor)
        .Field("apron", &T::apron)
        .Field("belt", &T::belt)
        .Field("beard", &T::beard)
        .Field("glasses", &T::glasses)
        .Field("tie", &T::tie);
}

MM_REFLECT(Engine::HumanoidRig, "HumanoidRig") {
    type.Base<Engine::Component>()
        .Field("look", &Engine::HumanoidRig::look)
        .Field("attachments", &Engine::HumanoidRig::attachments);
}

namespace Engine {

namespace {

using Bones = std::array<std::shared_ptr<const MeshData>, kHumanBoneCount>;

// Bone meshes of each look file, built once per World.
class RigMeshCache : public Service {
public:
    // Keyed by look path, or by "<default>" when a rig names none. The look is kept beside the
    // meshes because every rig also needs its height and build to place the joints.
    std::unordered_map<std::string, std::pair<CharacterLook, Bones>> looks;
};

// Factors below 1 darken and those above 1 lighten, without clamping: 0.9 * 1.15 gives 1.035.
// Alpha is left as it is.
glm::vec4 Shade(const glm::vec4& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Appends primitives to one bone's mesh; every part is placed by position, scale and Euler rotation.
class PartBuilder {
public:
    // Keeps a reference, so the mesh must outlive the builder.
    explicit PartBuilder(MeshData& mesh) : _mesh(mesh) {}

    // A vertex is scaled first, then turned, then moved. Scale therefore acts along the part's own
    // axes before the rotation, and `at` is not affected by either. Angles are in degrees.
    void Add(const MeshData& part, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f), glm::vec3 euler = {}) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        if (euler != glm::vec3(0.0f)) m *= glm::mat4_cast(EulerToQuat(euler));
        m = glm::scale(m, scale);
        MeshUtil::Append(_mesh, part, m);
    }
    // The base sphere has radius 0.5, so `size` is the full width, height and depth of the result,
    // not its radii.
    void Sphere(const glm::vec4& c, glm::vec3 at, glm::vec3 size, int seg = 10, int rings = 7,
                glm::vec3 euler = {}) {
        Add(Primitives::Sphere(0.5f, seg, rings, {.color = c}), at, size, euler);
    }
    void Box(const glm::vec4& c, glm::vec3 at, glm::vec3 size, glm::vec3 euler = {}) {
        Add(Primitives::Box(glm::vec3(1.0f), {.color = c}), at, size, euler);
    }
    /// A rounded limb of `length` hanging from the origin along −y (or rising along +y when up).
    void Limb(const glm::vec4& c, float radius, float length, bool up = false, float squash = 1.0f) {
        // The height is 1.2 radii more than the limb and centred on its middle, so the rounded
        // ends reach past both joints and overlap the neighbouring bones when the limb bends. An
        // upper arm of radius 0.062 and length 0.26 gets 0.3344.
        const float h = length + radius * 1.2f;
        Add(Primitives::Capsule(radius, h, 10, 3, {.color = c}), {0.0f, (up ? 0.5f : -0.5f) * length, 0.0f},
            {1.0f, 1.0f, squash});
    }
    void Cylinder(const glm::vec4& c, glm::vec3 at, float radius, float height, glm::vec3 euler = {},
                  glm::vec3 scale = glm::vec3(1.0f)) {
        Add(Primitives::Cylinder(radius, height, 12, {.color = c}), at, scale, euler);
    }
    void Cone(const glm::vec4& c, glm::vec3 at, float radius, float height, glm::vec3 euler = {},
              glm::vec3 scale = glm::vec3(1.0f)) {
        Add(Primitives::Cone(radius, height, 12, {.color = c}), at, scale, euler);
    }

private:
    MeshData& _mesh;
};

// A colour with zero alpha means the part is not worn; the belt, apron and tie are switched this
// way.
bool Has(const glm::vec4& c) {
    return c.a > 0.0f;
}

// Every part is placed from the head centre `c` and scaled by height, so the head grows as a
// whole; build has no effect on it. The face looks along +z. Parts simply overlap, so what is seen
// depends on which one reaches furthest out.
void BuildHead(const CharacterLook& k, PartBuilder& p) {
    const float h = k.height;
    const glm::vec4 white{0.97f, 0.97f, 0.97f, 1.0f};
    const glm::vec3 c{0.0f, 0.14f * h, 0.0f};  // head centre above the head joint
    p.Sphere(k.skin, c, glm::vec3(0.25f, 0.29f, 0.26f) * h, 14, 10);
    // Ears.
    p.Sphere(Shade(k.skin, 0.92f), c + glm::vec3(-0.125f, -0.01f, -0.005f) * h,
             glm::vec3(0.04f, 0.07f, 0.05f) * h, 6, 4);
    p.Sphere(Shade(k.skin, 0.92f), c + glm::vec3(0.125f, -0.01f, -0.005f) * h,
             glm::vec3(0.04f, 0.07f, 0.05f) * h, 6, 4);
    // Eyes: whites, pupils looking forward, brows above.
    for (const float side : {-1.0f, 1.0f}) {
        // `side` mirrors the position here and the tilt of the brows and lashes below, so one set
        // of numbers serves both eyes.
        const glm::vec3 eye = c + glm::vec3(0.052f * side, 0.02f, 0.112f) * h;
        p.Sphere(white, eye, glm::vec3(0.055f, 0.06f, 0.03f) * h, 8, 5);
        // The pupil has to stand out of the white to be seen: its front is at 0.013 + 0.01 = 0.023
        // before the eye centre, the white's at 0.015.
        p.Sphere(k.eyes, eye + glm::vec3(0.0f, -0.004f, 0.013f) * h, glm::vec3(0.032f, 0.038f, 0.02f) * h, 8,
                 5);
        p.Box(k.feminine ? k.eyes : Shade(k.hair, 0.9f), eye + glm::vec3(0.0f, 0.048f, 0.004f) * h,
              glm::vec3(0.055f, k.feminine ? 0.008f : 0.014f, 0.012f) * h,
              {0.0f, 0.0f, side * (k.feminine ? -8.0f : 6.0f)});
        if (k.feminine)  // lashes
            p.Box(k.eyes, eye + glm::vec3(0.022f * side, 0.026f, 0.012f) * h,
                  glm::vec3(0.024f, 0.008f, 0.008f) * h, {0.0f, 0.0f, side * 25.0f});
        if (k.glasses) {
            p.Add(Primitives::Torus(0.5f, 0.09f, 12, 4, {.color = glm::vec4(0.1f, 0.1f, 0.12f, 1.0f)}),
                  eye + glm::vec3(0, 0, 0.012f) * h, glm::vec3(0.07f, 0.07f, 0.07f) * h, {90.0f, 0.0f, 0.0f});
        }
    }
    if (k.glasses)
        p.Box({0.1f, 0.1f, 0.12f, 1.0f}, c + glm::vec3(0.0f, 0.025f, 0.128f) * h,
              glm::vec3(0.035f, 0.008f, 0.008f) * h);
    // Nose, cheeks and mouth.
    p.Sphere(Shade(k.skin, 0.93f), c + glm::vec3(0.0f, -0.025f, 0.127f) * h,
             glm::vec3(0.035f, 0.045f, 0.035f) * h, 6, 4);
    // Red is kept while green and blue are cut, which gives a flush that follows any skin tone: a
    // green of 0.8 becomes 0.624.
    const glm::vec4 blush{k.skin.r * 1.0f, k.skin.g * 0.78f, k.skin.b * 0.76f, 1.0f};
    p.Sphere(blush, c + glm::vec3(-0.075f, -0.04f, 0.096f) * h, glm::vec3(0.04f, 0.025f, 0.02f) * h, 6, 4);
    p.Sphere(blush, c + glm::vec3(0.075f, -0.04f, 0.096f) * h, glm::vec3(0.04f, 0.025f, 0.02f) * h, 6, 4);
    p.Box(k.mouth, c + glm::vec3(0.0f, -0.075f, 0.115f) * h,
          glm::vec3(k.feminine ? 0.06f : 0.065f, k.feminine ? 0.02f : 0.013f, 0.02f) * h);
    if (k.beard) {
        p.Sphere(k.hair, c + glm::vec3(0.0f, -0.1f, 0.05f) * h, glm::vec3(0.2f, 0.14f, 0.17f) * h, 10, 6);
        // The beard would hide the mouth drawn above: at that height it reaches about 0.129
        // forward, the mouth only 0.125. This second, smaller mouth has its front at 0.133.
        p.Box(k.mouth, c + glm::vec3(0.0f, -0.07f, 0.128f) * h, glm::vec3(0.05f, 0.012f, 0.01f) * h);
    }

    // Hair.
    const std::string& s = k.hairStyle;
    // Spikes replace the plain cap of hair, while "long", "ponytail" and "bun" add to it. A style
    // name not handled here gets the cap alone.
    if (s != "bald") {
        if (s == "spiky") {
            p.Sphere(k.hair, c + glm::vec3(0.0f, 0.06f, -0.015f) * h, glm::vec3(0.262f, 0.2f, 0.27f) * h, 12,
                     6);
            for (int i = 0; i < 5; ++i) {
                // Five spikes run from x = -0.09 to 0.09. The outermost lean outwards by 0.09 *
                // 220 = 19.8 degrees and sit 0.027 further back than the middle one, and every
                // second spike is 0.01 higher.
                const float x = (i - 2) * 0.045f;
                p.Cone(k.hair, c + glm::vec3(x, 0.1f + (i % 2) * 0.01f, 0.03f - std::abs(x) * 0.3f) * h,
                       0.05f * h, 0.11f * h, {-20.0f, 0.0f, -x * 220.0f});
            }
        } else {
            // The cap of hair over the crown and the back of the head, with a fringe.
            p.Sphere(k.hair, c + glm::vec3(0.0f, 0.045f, -0.02f) * h, glm::vec3(0.27f, 0.235f, 0.28f) * h, 12,
                     7);
            p.Sphere(k.hair, c + glm::vec3(0.0f, 0.0f, -0.04f) * h, glm::vec3(0.262f, 0.24f, 0.22f) * h, 10,
                     6);
            // A side-swept fringe, hidden under a hat's brim.
            if (k.hat == "none" || k.hat == "bow" || k.hat == "crown")
                p.Sphere(k.hair, c + glm::vec3(0.035f, 0.105f, 0.085f) * h,
                         glm::vec3(0.17f, 0.06f, 0.08f) * h, 8, 5, {20.0f, 0.0f, -14.0f});
        }
        if (s == "long") {
            p.Box(k.hair, c + glm::vec3(0.0f, -0.12f, -0.085f) * h, glm::vec3(0.25f, 0.3f, 0.09f) * h);
            p.Box(k.hair, c + glm::vec3(-0.118f, -0.08f, -0.01f) * h, glm::vec3(0.04f, 0.22f, 0.13f) * h);
            p.Box(k.hair, c + glm::vec3(0.118f, -0.08f, -0.01f) * h, glm::vec3(0.04f, 0.22f, 0.13f) * h);
        } else if (s == "ponytail") {
            p.Sphere(k.hair, c + glm::vec3(0.0f, 0.06f, -0.15f) * h, glm::vec3(0.09f, 0.09f, 0.09f) * h, 8,
                     5);
            p.Add(Primitives::Capsule(0.5f, 2.0f, 8, 3, {.color = k.hair}),
                  c + glm::vec3(0.0f, -0.06f, -0.18f) * h, glm::vec3(0.08f, 0.1f, 0.08f) * h,
                  {-15.0f, 0.0f, 0.0f});
        } else if (s == "bun") {
            p.Sphere(k.hair, c + glm::vec3(0.0f, 0.17f, -0.06f) * h, glm::vec3(0.13f, 0.12f, 0.13f) * h, 10,
                     6);
        }
    }

    // Hats.
    const std::string& hat = k.hat;
    // Hats are added over the hair, so each must be big enough to cover it: the cap's top is 0.175
    // above the head centre, that of the plain hair 0.1625. "none" and unknown names match no
    // branch and add nothing.
    if (hat == "cap") {
        p.Sphere(k.hatColor, c + glm::vec3(0.0f, 0.075f, -0.005f) * h, glm::vec3(0.275f, 0.2f, 0.285f) * h,
                 12, 6);
        p.Box(k.hatColor, c + glm::vec3(0.0f, 0.085f, 0.16f) * h, glm::vec3(0.2f, 0.02f, 0.14f) * h,
              {-8.0f, 0.0f, 0.0f});
    } else if (hat == "beanie") {
        p.Sphere(k.hatColor, c + glm::vec3(0.0f, 0.08f, -0.01f) * h, glm::vec3(0.28f, 0.23f, 0.285f) * h, 12,
                 6);
        p.Sphere(Shade(k.hatColor, 1.15f), c + glm::vec3(0.0f, 0.2f, -0.01f) * h, glm::vec3(0.07f) * h, 6, 4);
    } else if (hat == "hardhat") {
        p.Sphere(k.hatColor, c + glm::vec3(0.0f, 0.085f, 0.0f) * h, glm::vec3(0.29f, 0.23f, 0.3f) * h, 12, 6);
        // The unit cylinder is flattened to a disc 0.014 thick and 0.36 wide, which stands out as
        // a brim around the 0.29 wide dome.
        p.Cylinder(k.hatColor, c + glm::vec3(0.0f, 0.07f, 0.015f) * h, 0.5f, 1.0f, {},
                   glm::vec3(0.36f, 0.014f, 0.37f) * h);
    } else if (hat == "chef") {
        p.Cylinder(k.hatColor, c + glm::vec3(0.0f, 0.15f, 0.0f) * h, 0.5f, 1.0f, {},
                   glm::vec3(0.25f, 0.1f, 0.25f) * h);
        p.Sphere(k.hatColor, c + glm::vec3(0.0f, 0.25f, 0.0f) * h, glm::vec3(0.32f, 0.16f, 0.32f) * h, 12, 6);
    } else if (hat == "crown") {
        p.Cylinder(k.hatColor, c + glm::vec3(0.0f, 0.15f, 0.0f) * h, 0.5f, 1.0f, {},
                   glm::vec3(0.2f, 0.06f, 0.2f) * h);
        for (int i = 0; i < 5; ++i) {
            // Steps of 72 degrees spread the five points evenly round the circle, the first one at
            // the front (sin 0 = 0, cos 0 = 1). Their radius of 0.085 keeps them inside the edge
            // of the 0.1 band.
            const float a = glm::radians(72.0f * i);
            p.Cone(k.hatColor, c + glm::vec3(std::sin(a) * 0.085f, 0.17f, std::cos(a) * 0.085f) * h,
                   0.025f * h, 0.07f * h);
        }
    } else if (hat == "bow") {
        p.Sphere(k.hatColor, c + glm::vec3(-0.06f, 0.15f, 0.03f) * h, glm::vec3(0.08f, 0.06f, 0.04f) * h, 6,
                 4, {0, 0, 20});
        p.Sphere(k.hatColor, c + glm::vec3(0.06f, 0.15f, 0.03f) * h, glm::vec3(0.08f, 0.06f, 0.04f) * h, 6, 4,
                 {0, 0, -20});
        p.Sphere(Shade(k.hatColor, 0.85f), c + glm::vec3(0.0f, 0.15f, 0.035f) * h, glm::vec3(0.035f) * h, 6,
                 4);
    }
}

// Makes the mesh in the bone's own space, with the joint at the origin and arms and legs hanging
// along -y, which fits the rest offsets in HumanRestOffsets. All sizes scale with height, while
// build widens the trunk and thighs only. The result can be empty, as for the neck, and
// CreateBones then adds no renderer.
MeshData BuildBone(const CharacterLook& k, HumanBone bone) {
    MeshData mesh;
    PartBuilder p(mesh);
    const float h = k.height;
    const float w = k.build;
    const bool skirt = k.legwear == "skirt" || k.legwear == "dress";
    // A dress takes the shirt's colour below the waist so that it reads as one garment; a skirt
    // uses the colour of the pants.
    const glm::vec4 lower = k.legwear == "dress" ? k.shirt : k.pants;
    // Only "none" bares the upper arm. "short" keeps it in the shirt's colour and adds a wider
    // sleeve at the shoulder, and the forearm is covered only by "long".
    const glm::vec4 sleeve = k.sleeves == "none" ? k.skin : k.shirt;
    const float limb = k.feminine ? 0.86f : 1.0f;
    switch (bone) {
        case HumanBone::Hips:
            p.Sphere(skirt ? lower : k.pants, {0.0f, -0.02f * h, 0.0f}, glm::vec3(0.33f * w, 0.2f, 0.22f) * h,
                     12, 6);
            if (skirt)
                p.Cone(lower, {0.0f, 0.08f * h, 0.0f}, 0.5f, 1.0f, {180.0f, 0.0f, 0.0f},
                       glm::vec3(0.52f * w, 0.38f, 0.44f) * h);
            if (Has(k.belt))
                p.Cylinder(k.belt, {0.0f, 0.07f * h, 0.0f}, 0.5f, 1.0f, {},
                           glm::vec3(0.33f * w, 0.04f, 0.23f) * h);
            break;
        case HumanBone::Spine:
            // Rises along +y, unlike the other limbs, because the next joint, the chest, lies
            // above. The squash of 0.72 makes the waist flatter from front to back than it is
            // wide.
            p.Limb(k.shirt, 0.15f * w * h * (k.feminine ? 0.85f : 1.0f), 0.2f * h, true, 0.72f);
            if (Has(k.apron))
                p.Box(k.apron, {0.0f, 0.02f * h, 0.12f * h}, glm::vec3(0.26f * w, 0.36f, 0.02f) * h);
            break;
        case HumanBone::Chest:
            p.Add(Primitives::Capsule(0.5f, 2.0f, 12, 4, {.color = k.shirt}), {0.0f, 0.13f * h, 0.0f},
                  glm::vec3(0.38f * w * (k.feminine ? 0.9f : 1.0f), 0.17f, 0.24f) * h);
            p.Sphere(k.shirt, {-0.16f * w * h, 0.19f * h, 0.0f}, glm::vec3(0.14f) * h, 8, 5);
            p.Sphere(k.shirt, {0.16f * w * h, 0.19f * h, 0.0f}, glm::vec3(0.14f) * h, 8, 5);
            if (Has(k.apron)) {
                // The apron is split between the spine and the chest, so each panel moves with its
                // own bone when the trunk bends.
                p.Box(k.apron, {0.0f, 0.1f * h, 0.115f * h}, glm::vec3(0.22f * w, 0.24f, 0.02f) * h);
                p.Box(k.apron, {-0.08f * w * h, 0.24f * h, 0.07f * h}, glm::vec3(0.025f, 0.12f, 0.09f) * h,
                      {-40.0f, 0, 0});
                p.Box(k.apron, {0.08f * w * h, 0.24f * h, 0.07f * h}, glm::vec3(0.025f, 0.12f, 0.09f) * h,
                      {-40.0f, 0, 0});
            }
            // The tie's front is at 0.123 + 0.01 = 0.133, just ahead of the apron bib's 0.125, so
            // it shows when both are worn.
            if (Has(k.tie)) p.Box(k.tie, {0.0f, 0.12f * h, 0.123f * h}, glm::vec3(0.045f, 0.22f, 0.02f) * h);
            // Collar.
            p.Cylinder(Shade(k.shirt, 0.88f), {0.0f, 0.25f * h, 0.0f}, 0.5f, 1.0f, {},
                       glm::vec3(0.15f, 0.04f, 0.14f) * h);
            // The neck rides on the chest (it barely turns, and one draw fewer per character).
            p.Cylinder(k.skin, {0.0f, 0.3f * h, 0.0f}, 0.055f * h * limb, 0.12f * h);
            break;
        // Draws nothing, as the chest carries the neck's shape, but the bone still gets its object
        // because the head hangs from it.
        case HumanBone::Neck:
            break;
        case HumanBone::Head:
            BuildHead(k, p);
            break;
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm:
            p.Limb(sleeve, 0.062f * h * limb, 0.26f * h);
            if (k.sleeves == "short") p.Limb(Shade(k.shirt, 0.95f), 0.068f * h * limb, 0.12f * h);
            break;
        case HumanBone::LeftLowerArm:
        case HumanBone::RightLowerArm:
            p.Limb(k.sleeves == "long" ? k.shirt : k.skin, 0.052f * h * limb, 0.23f * h);
            if (k.sleeves == "long")
                p.Cylinder(Shade(k.shirt, 0.85f), {0.0f, -0.21f * h, 0.0f}, 0.058f * h * limb, 0.04f * h);
            break;
        case HumanBone::LeftHand:
        case HumanBone::RightHand:
            // A mitten with the thumb in front, the same for both hands (so both draw as one mesh).
            p.Sphere(k.skin, {0.0f, -0.055f * h, 0.005f * h}, glm::vec3(0.075f, 0.11f, 0.05f) * h * limb, 8,
                     5);
            p.Sphere(k.skin, {0.0f, -0.04f * h, 0.03f * h}, glm::vec3(0.03f, 0.06f, 0.03f) * h * limb, 6, 4,
                     {-20.0f, 0.0f, 0.0f});
            break;
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg:
            // Legs under a skirt or dress are bare, and so thinner than legs in trousers: 0.07
            // against 0.085 before the other factors.
            p.Limb(skirt ? k.skin : k.pants, (skirt ? 0.07f : 0.085f) * h * limb * w, 0.4f * h);
            break;
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg:
            // The shin is covered only by "pants". A value that is neither that nor a skirt or
            // dress gives thighs in the pants' colour above bare shins, as shorts would.
            p.Limb(k.legwear == "pants" ? k.pants : k.skin,
                   (k.legwear == "pants" ? 0.072f : 0.06f) * h * limb, 0.38f * h);
            if (k.legwear == "pants")
                p.Cylinder(Shade(k.pants, 0.85f), {0.0f, -0.36f * h, 0.0f}, 0.075f * h * limb, 0.04f * h);
            break;
        case HumanBone::LeftFoot:
        case HumanBone::RightFoot:
            // Scaled upright and then laid along z, so the scale's y is the length of the shoe and
            // its z the height. The shift of 0.05 puts more of the foot before the ankle: the 0.26
            // long sole below runs from -0.08 to 0.18.
            p.Add(Primitives::Capsule(0.5f, 2.0f, 8, 3, {.color = k.shoes}), {0.0f, -0.035f * h, 0.05f * h},
                  glm::vec3(0.1f * limb, 0.13f, 0.065f) * h, {90.0f, 0.0f, 0.0f});
            p.Box(Shade(k.shoes, 0.6f), {0.0f, -0.07f * h, 0.05f * h},
                  glm::vec3(0.1f * limb, 0.02f, 0.26f) * h);
            break;
        case HumanBone::Count:
            break;
    }
    return mesh;
}

// Relies on each left bone coming before its right twin in the enum (LeftHand is 7, RightHand 10),
// so the mesh to share already exists. BuildBone must therefore give both sides the same shape; a
// part added for a right bone alone would not appear.
Bones BuildAll(const CharacterLook& look) {
    // The limbs are symmetric: each right bone shares its left twin's mesh, so the renderer draws the
    // pair as instances of one mesh.
    Bones bones;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const std::string_view name = HumanBoneName(bone);
        if (name.rfind("Right", 0) == 0) {
            // Dropping the five letters of "Right" turns "RightHand" into "LeftHand". A bone whose
            // twin is not found falls through and is built on its own.
            const auto twin = HumanBoneFromName("Left" + std::string(name.substr(5)));
            if (twin && bones[static_cast<size_t>(*twin)]) {
                bones[static_cast<size_t>(i)] = bones[static_cast<size_t>(*twin)];
                continue;
            }
        }
        bones[static_cast<size_t>(i)] = std::make_shared<const MeshData>(BuildBone(look, bone));
    }
    return bones;
}

// One material serves every character, because the colours are given to the mesh parts. A
// "Character" material already in the library is used as it is, and these values apply only when
// there is none. Needs a current World.
std::shared_ptr<Material> CharacterMaterial() {
    MaterialLibrary& library = World::Current()->Get<MaterialLibrary>();
    if (auto m = library.Find("Character")) return m;
    auto m = std::make_shared<Material>("Character");
    m->specular = 0.15f;
    m->shininess = 20.0f;
    return library.Define("Character", m);
}

}  // namespace

// Builds a new mesh on every call, without the cache or the sharing between left and right.
std::shared_ptr<const MeshData> HumanoidRig::BoneMesh(const CharacterLook& look, HumanBone bone) {
    return std::make_shared<const MeshData>(BuildBone(look, bone));
}

// Null for HumanBone::Count, and for a bone whose object has not been created.
Transform* HumanoidRig::Bone(HumanBone bone) const {
    const size_t i = static_cast<size_t>(bone);
    return i < _bones.size() ? _bones[i].Get() : nullptr;
}

// Uses the bones Build has already made, if any; otherwise it gets the look and meshes from the
// cache, filling it on the first use of a path. Either way the attachments come last, since they
// need bones to hang on.
void HumanoidRig::Awake() {
    if (_built) {  // built from code before it woke
        PlaceAttachments();
        return;
    }
    RigMeshCache& cache = GetWorld().Get<RigMeshCache>();
    const std::string key = look.empty() ? std::string("<default>") : look;
    auto it = cache.looks.find(key);
    // A look that could not be read is cached as the default one, so later rigs with the same path
    // neither read it again nor repeat the error.
    if (it == cache.looks.end()) {
        CharacterLook parsed;
        if (look.empty()) {
            Log::Error("HumanoidRig on '", gameObject->Path(),
                       "': no look is named; the default look is used");
        } else if (!GetWorld().Get<Assets>().LoadData(look, parsed)) {
            Log::Error("HumanoidRig on '", gameObject->Path(), "': look '", look,
                       "' could not be read; the default look is used");
            // Discards whatever a failed read may have filled in, so the character is entirely the
            // default one and not a mixture.
            parsed = CharacterLook{};
        }
        it = cache.looks.emplace(key, std::make_pair(parsed, BuildAll(parsed))).first;
    }
    // Must be set before CreateBones, which takes the height and build for the joint offsets from
    // `_look`.
    _look = it->second.first;
    CreateBones(it->second.second);
    PlaceAttachments();
}

// Bypasses the cache, so each call makes its own meshes. Bones from an earlier build are replaced.
// Called before the rig wakes, it makes Awake skip the look file, and the attachments are placed
// then.
void HumanoidRig::Build(const CharacterLook& characterLook) {
    _look = characterLook;
    CreateBones(BuildAll(_look));
}

// Removes the old bones, then creates one object per bone at its rest offset. `meshes` is indexed
// by HumanBone and every entry must be non-null, though it may be empty; the mesh data is shared,
// not copied, between rigs of the same look.
void HumanoidRig::CreateBones(const std::array<std::shared_ptr<const MeshData>, kHumanBoneCount>& meshes) {
    // Each reference is checked anew because destroying a bone's object may already have taken the
    // bones below it along.
    for (auto& b : _bones)
        if (Transform* t = b.Get(); t && t->gameObject) GetWorld().DestroyImmediate(t->gameObject);
    _bones = {};
    _rest = HumanRestOffsets(_look.height, _look.build);
    auto material = CharacterMaterial();
    // Enum order creates each parent before its children, so the parent's entry in `_bones` is
    // filled by the time it is read. The hips have no parent bone and go directly under the rig's
    // own transform.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const HumanBone parent = HumanBoneParent(bone);
        Transform* parentTransform =
            parent == HumanBone::Count ? transform : _bones[static_cast<size_t>(parent)].Get();
        GameObject* go = GetWorld().CreateGameObject(std::string(HumanBoneName(bone)), parentTransform);
        // Bones take the layer the rig's object has at this moment; this code does not pass on a
        // later change.
        go->SetLayer(gameObject->Layer());
        go->transform->SetLocalPosition(_rest[static_cast<size_t>(i)]);
        if (!meshes[static_cast<size_t>(i)]->Empty()) {
            go->AddComponent<MeshFilter>()->SetSharedMesh(meshes[static_cast<size_t>(i)]);
            auto* renderer = go->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(material);
            // Hands, forearms and feet add little to a shadow but a draw each to the shadow pass.
            renderer->castShadows = bone != HumanBone::LeftHand && bone != HumanBone::RightHand &&
                                    bone != HumanBone::LeftLowerArm && bone != HumanBone::RightLowerArm &&
                                    bone != HumanBone::LeftFoot && bone != HumanBone::RightFoot;
        }
        _bones[static_cast<size_t>(i)] = Ref<Transform>(go->transform);
    }
    // Makes a later Awake keep these bones and go straight to the attachments.
    _built = true;
}

// Moves objects from under the rig onto bones. An entry such as "Tools/Hammer>RightHand" takes the
// object at the path "Tools/Hammer", searched from the rig's transform, and parents it to the
// right hand. A bad entry is logged and skipped, and the others are still placed.
void HumanoidRig::PlaceAttachments() {
    for (const std::string& entry : attachments) {
        // The first '>' divides the entry, so an object's path cannot contain that character.
        const size_t split = entry.find('>');
        // A missing separator and an unknown bone name both end up as nullopt, so the one message
        // below covers the two cases.
        const auto bone =
            split == std::string::npos ? std::nullopt : HumanBoneFromName(entry.substr(split + 1));
        if (!bone) {
            Log::Error("HumanoidRig on '", gameObject->Path(), "': attachment '", entry,
                       "' is not \"Path>Bone\" with a bone name");
            continue;
        }
        Transform* t = transform->Find(entry.substr(0, split));
        if (!t) {
            Log::Error("HumanoidRig on '", gameObject->Path(), "': attachment '", entry.substr(0, split),
                       "' is not an object under it");
            continue;
        }
        // Needs CreateBones to have run, since Bone returns null until then; both paths through
        // Awake make sure of that.
        t->SetParent(Bone(*bone), true);
    }
}

}  // namespace Engine
