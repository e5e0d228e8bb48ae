/*
 * Turns a data table of mask levels into price thresholds and looks, and builds a mask model from
 * primitives for any one look. LoadMaskLevels reads flat entries through the reflected
 * MaskLevelEntry, and ToLevel checks and clamps them into MaskData; BuiltIn stands in when too few
 * remain. BuildMaskModel takes one look and creates a root object with the face, ornaments and
 * label below it, then wires PlayerMask and its helper components to those parts by hand. Loading
 * and building share no state, so a look filled in by code can be built as well.
 */
#include "runner/play/MaskLevel.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "runner/play/BonusMaskController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "runner/play/RainbowUV.h"

namespace Game {

namespace {
// Only what differs from the defaults is set. The two ids must differ, because levels with equal
// ids count as the same model.
MaskLevelTable BuiltIn() {
    MaskLevelTable t;
    MaskData a;
    a.maskPrice = 0;
    a.mask.maskID = 1;
    MaskData b;
    b.maskPrice = 500;
    b.mask.maskID = 2;
    b.mask.horns = 2;
    b.mask.color = {0.85f, 0.25f, 0.3f, 1};
    t.masks = {a, b};
    return t;
}

// One entry of a mask table as the file holds it: the threshold and the model's look side by side.
struct MaskLevelEntry {
    float maskPrice = -1.0f;  // required: an entry without one (or with a negative one) is left out
    MaskModelLook look;
};

// A mask table entry is flat in the file; its look's fields are registered on the entry.
MM_REFLECT(MaskLevelEntry, "MaskLevelEntry") {
    using C = MaskLevelEntry;
    using L = MaskModelLook;
    // Each look field is reached through two member pointers, entry to look to field. A field
    // added to MaskModelLook can be read from the table only once it has its own line here;
    // ToLevel then carries it along with the whole look.
    type.Field("maskPrice", &C::maskPrice)
        .Field("maskID", &C::look, &L::maskID)
        .Field("color", &C::look, &L::color)
        .Field("trimColor", &C::look, &L::trimColor)
        .Field("size", &C::look, &L::size)
        .Field("horns", &C::look, &L::horns)
        .Field("gems", &C::look, &L::gems)
        .Field("crown", &C::look, &L::crown)
        .Field("diamondPoints", &C::look, &L::diamondPoints)
        .Field("accessories", &C::look, &L::accessories);
}

// The entry as a level: the ornament counts clamped to what the model shows; false when the entry has
// no usable price.
bool ToLevel(const MaskLevelEntry& entry, MaskData& out) {
    // The negated test also rejects NaN, which a plain "less than 0" test would let through. A
    // price of 0 is valid.
    if (!(entry.maskPrice >= 0.0f)) return false;
    out.maskPrice = entry.maskPrice;
    out.mask = entry.look;
    // The horn loop in BuildMaskModel knows just a left and a right side, hence the limit of 2.
    // Counts outside the limits are pulled in rather than rejected: 7 gems become 5, and -1
    // becomes 0.
    out.mask.horns = std::clamp(out.mask.horns, 0, 2);
    out.mask.gems = std::clamp(out.mask.gems, 0, 5);
    out.mask.diamondPoints = std::clamp(out.mask.diamondPoints, 0, 12);
    return true;
}

Engine::GameObject* Part(Engine::World& world, const char* name, Engine::Transform* parent,
                         const char* primitive, glm::vec3 pos, glm::vec3 scale,
                         std::shared_ptr<Engine::Material> mat) {
    Engine::GameObject* o = world.CreateGameObject(name, parent);
    o->transform->SetLocalPosition(pos);
    o->transform->SetLocalScale(scale);
    o->AddComponent<Engine::MeshFilter>()->primitive = primitive;
    auto* r = o->AddComponent<Engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return o;
}
}  // namespace

// An empty path gives the built-in table without logging. Without a current world nothing is read,
// so the check for two levels below supplies the built-in masks.
MaskLevelTable LoadMaskLevels(std::string_view resourcePath) {
    if (resourcePath.empty()) return BuiltIn();
    MaskLevelTable table;
    if (Engine::World* world = Engine::World::Current()) {
        Engine::Assets& assets = world->Get<Engine::Assets>();
        for (const char* member : {"masks", "bonusMasks"}) {
            auto& list = std::string_view(member) == "masks" ? table.masks : table.bonusMasks;
            const std::vector<MaskLevelEntry> entries =
                assets.LoadDataList<MaskLevelEntry>(resourcePath, member);
            // The index counts loaded entries, not kept ones, so a message about masks[2] still
            // names the right entry after masks[1] was left out. Kept entries stay in loaded
            // order; they are not sorted by price.
            for (size_t i = 0; i < entries.size(); ++i) {
                MaskData level;
                if (ToLevel(entries[i], level))
                    list.push_back(level);
                else
                    Engine::Log::Error(assets.DisplayName(resourcePath), ": ", member, "[", i,
                                       "]: no maskPrice of 0 or more; left out");
            }
        }
    }
    // A single valid level is replaced too, not topped up. Bonus masks that were loaded stay in
    // the table.
    if (table.masks.size() < 2) {
        Engine::Log::Error(resourcePath, ": fewer than two mask levels; using the built-in two");
        table.masks = BuiltIn().masks;
    }
    return table;
}

Engine::GameObject* BuildMaskModel(Engine::World& world, Engine::Transform* parent,
                                   const MaskModelLook& look) {
    // Materials are made anew for each model, so changing one model's face leaves other models
    // alone. Within a model the eyes and horns share the trim material, and the gems share theirs.
    auto face = std::make_shared<Engine::Material>("MaskFace", look.color);
    face->specular = 0.3f;
    auto trim = std::make_shared<Engine::Material>("MaskTrim", look.trimColor);
    auto gem = std::make_shared<Engine::Material>("MaskGem", glm::vec4(0.3f, 0.9f, 1.0f, 1.0f));
    gem->specular = 0.9f;
    Engine::GameObject* root = world.CreateGameObject("Mask" + std::to_string(look.maskID), parent);
    // Every part is placed and scaled in multiples of the face width, so the model keeps its
    // proportions. A size of 0.6 gives a face 0.6 wide, 0.72 high and 0.21 deep. Eyes, gems and
    // diamond points have negative z, which puts them on the same side of the plate.
    const float s = look.size;
    Engine::GameObject* plate =
        Part(world, "Face", root->transform, "Sphere", {0, 0, 0}, {s, s * 1.2f, s * 0.35f}, face);
    Part(world, "EyeLeft", root->transform, "Sphere", {-s * 0.22f, s * 0.12f, -s * 0.16f},
         {s * 0.18f, s * 0.12f, s * 0.08f}, trim);
    Part(world, "EyeRight", root->transform, "Sphere", {s * 0.22f, s * 0.12f, -s * 0.16f},
         {s * 0.18f, s * 0.12f, s * 0.08f}, trim);
    for (int h = 0; h < look.horns; ++h) {
        const float side = h == 0 ? -1.0f : 1.0f;
        auto* horn = Part(world, "Horn", root->transform, "Cone", {side * s * 0.38f, s * 0.6f, 0},
                          {s * 0.18f, s * 0.45f, s * 0.18f}, trim);
        // Tilts the horn outward: the left one (side -1) turns by +25 degrees about z, the right
        // one by -25.
        horn->transform->SetLocalEulerAngles({0, 0, -side * 25.0f});
    }
    for (int g = 0; g < look.gems; ++g) {
        // Centres the row on x = 0. With 3 gems and size 0.6 the step is 0.108, giving -0.108, 0
        // and 0.108; 2 gems sit at -0.054 and 0.054.
        const float x = (static_cast<float>(g) - (look.gems - 1) * 0.5f) * s * 0.18f;
        Part(world, "Gem", root->transform, "Sphere", {x, s * 0.38f, -s * 0.14f}, glm::vec3(s * 0.09f), gem);
    }
    if (look.crown)
        Part(world, "Crown", root->transform, "Cylinder", {0, s * 0.72f, 0}, {s * 0.5f, s * 0.12f, s * 0.3f},
             std::make_shared<Engine::Material>("MaskCrown", glm::vec4(1.0f, 0.8f, 0.2f, 1.0f)));

    auto* mask = root->AddComponent<PlayerMask>();
    mask->maskID = look.maskID;
    mask->renderer = plate->GetComponent<Engine::MeshRenderer>();
    mask->goldMat = std::make_shared<Engine::Material>("MaskGold", glm::vec4(1.0f, 0.78f, 0.2f, 1.0f));
    mask->goldMat->specular = 0.8f;
    mask->silverMat = std::make_shared<Engine::Material>("MaskSilver", glm::vec4(0.82f, 0.84f, 0.88f, 1.0f));
    mask->silverMat->specular = 0.8f;
    mask->rainbowMat = std::make_shared<Engine::Material>("MaskRainbow", glm::vec4(1.0f));
    mask->rainbowMat->mainTexture = Engine::MaterialLibrary::Builtin("rainbow");
    mask->rainbowUV = root->AddComponent<RainbowUV>();
    // The bone sits on the plate, and the ornaments are the plate's siblings under the root, so
    // moving the plate's transform does not carry them along.
    auto* bone = plate->AddComponent<MaskBone>();
    mask->bones.push_back(bone);

    for (int i = 0; i < look.diamondPoints; ++i) {
        // Spreads the points evenly over an ellipse just inside the plate's rim (0.45 and 0.55 of
        // the size against half extents of 0.5 and 0.6). With 4 points and size 0.6 the first is
        // at (0.27, 0) and the second at (0, 0.33). A count of 0 skips the loop and with it the
        // division.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(look.diamondPoints);
        Engine::GameObject* p = world.CreateGameObject("DiamondPoint", root->transform);
        p->transform->SetLocalPosition({std::cos(a) * s * 0.45f, std::sin(a) * s * 0.55f, -s * 0.17f});
        mask->diamondPoints.push_back(p);
    }

    Engine::GameObject* label = world.CreateGameObject("PriceTag", root->transform);
    label->transform->SetLocalPosition({0, s * 1.1f, 0});
    auto* text = label->AddComponent<Engine::TextMesh>();
    text->fontSize = 0.35f;
    text->bold = true;
    text->billboard = true;
    text->outlineWidth = 0.08f;
    auto* tag = root->AddComponent<PriceTag>();
    tag->priceTag = text;
    mask->priceTag = tag;

    if (!look.accessories.empty()) {
        auto* bonus = root->AddComponent<BonusMaskController>();
        for (size_t i = 0; i < look.accessories.size(); ++i) {
            // Centred like the gems. The unsigned size() - 1 cannot wrap, because this branch
            // needs at least one accessory.
            const float x = (static_cast<float>(i) - (look.accessories.size() - 1) * 0.5f) * s * 0.3f;
            // The sines are mapped to 0..1 and depend on the index alone, so the same position
            // gets the same colour in every build.
            glm::vec4 c(0.5f + 0.5f * std::sin(i * 1.7f), 0.5f + 0.5f * std::sin(i * 2.3f + 1), 0.6f, 1.0f);
            auto* item = Part(world, "Accessory", root->transform, i % 2 ? "Torus" : "Cone", {x, s * 0.8f, 0},
                              glm::vec3(s * 0.22f), std::make_shared<Engine::Material>("Acc", c));
            auto* bi = item->AddComponent<MaskBonusItem>();
            bi->ID = look.accessories[i];
            bonus->bonusItems.push_back(bi);
        }
        // Run by hand once bonusItems is filled, as the list was still empty when the component
        // was added. Calling it before the loop would show it no items.
        bonus->Awake();
    }
    return root;
}

}  // namespace Game
