/*
 * Turns a fixed table of items, levels and looks into scene objects, and builds the UI panel that
 * sells them. BuildShopRenovationObjects makes the set first: MakeItem walks each table entry,
 * builds its looks from primitives and records them for the controller, each with a painted icon.
 * The panel is optional and comes second, so a failure there still leaves the set in place. It is
 * wired while its object is inactive, because activating it runs Awake, which subscribes to the
 * buttons it finds. The table's order matters beyond this code, since saved progress refers to
 * items and looks by position.
 */
#include "meta/renovation/ShopRenovationObjects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/renovation/ShopRenovationButton.h"
#include "meta/renovation/ShopRenovationController.h"
#include "meta/renovation/ShopRenovationPanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UiFactory.h"

namespace Meta {
namespace {

using Engine::GameObject;

// One primitive of a look, in the item's local metres.
struct Piece {
    const char* primitive;
    // The centre of the piece, except for a cone, where PaintPreview takes it as the middle of the
    // base: the lamp's cone at y 1.7 with scale 0.6 is painted from 1.7 to 2.3.
    glm::vec3 position;
    // The full size of a cube or sphere. For a cylinder or capsule, PaintPreview takes y as half
    // the height: the lamp pole at y 0.9 with scale 0.9 reaches from 0 to 1.8.
    glm::vec3 scale;
    glm::vec4 color;
};

// One look: its object name, its pieces, and how its option button shows it.
struct LookDef {
    const char* name;
    std::vector<Piece> pieces;
    int price = 0;
};

// One item of the shop. Positions in `levels` become the level and look numbers of the persisted
// "{level}_{look}" value, so inserting, removing or reordering looks changes what stored values
// mean; adding at the end does not.
struct ItemDef {
    // Names the scene object, forms the item's persisted key and prefixes its icon names, so a
    // look stored under the old key is not found after a rename.
    const char* id;
    glm::vec3 position;
    std::vector<std::vector<LookDef>> levels;
};

constexpr glm::vec4 kWood{0.55f, 0.36f, 0.20f, 1.0f};
constexpr glm::vec4 kMarble{0.92f, 0.92f, 0.90f, 1.0f};
constexpr glm::vec4 kGold{0.96f, 0.72f, 0.18f, 1.0f};
constexpr glm::vec4 kGrey{0.55f, 0.55f, 0.58f, 1.0f};
constexpr glm::vec4 kDark{0.20f, 0.20f, 0.24f, 1.0f};
constexpr glm::vec4 kGreen{0.25f, 0.62f, 0.30f, 1.0f};
constexpr glm::vec4 kTeal{0.06f, 0.36f, 0.42f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kPink{0.95f, 0.55f, 0.70f, 1.0f};

// The shop's items in offer order. Each look's first piece colour is its icon colour.
std::vector<ItemDef> Items() {
    // The item index is persisted as a plain number, so a stored 2 means the lamp only while the
    // counter and shelf come before it. The three looks of each level 1 go to Option0 to Option2
    // in this order.
    return {
        {"Counter",
         {0.0f, 0.0f, 0.6f},
         {{{"Plain", {{"Cube", {0, 0.5f, 0}, {2.4f, 1.0f, 0.8f}, kGrey}}}},
          {{"Wood",
            {{"Cube", {0, 0.5f, 0}, {2.6f, 1.0f, 0.9f}, kWood},
             {"Cube", {0, 1.05f, 0}, {2.8f, 0.1f, 1.0f}, kDark}},
            100},
           {"Marble",
            {{"Cube", {0, 0.5f, 0}, {2.6f, 1.0f, 0.9f}, kMarble},
             {"Cube", {0, 1.05f, 0}, {2.8f, 0.1f, 1.0f}, kGrey}},
            250},
           {"Gold",
            {{"Cube", {0, 0.5f, 0}, {2.6f, 1.0f, 0.9f}, kGold},
             {"Cylinder", {-1.2f, 0.5f, -0.4f}, {0.2f, 0.5f, 0.2f}, kWood},
             {"Cylinder", {1.2f, 0.5f, -0.4f}, {0.2f, 0.5f, 0.2f}, kWood}},
            500}}}},
        {"Shelf",
         {-2.6f, 0.0f, 2.3f},
         {{{"Plain", {{"Cube", {0, 1.2f, 0}, {1.6f, 0.1f, 0.5f}, kGrey}}}},
          {{"Tall",
            {{"Cube", {0, 0.6f, 0}, {1.6f, 0.1f, 0.5f}, kWood},
             {"Cube", {0, 1.2f, 0}, {1.6f, 0.1f, 0.5f}, kWood},
             {"Cube", {0, 1.8f, 0}, {1.6f, 0.1f, 0.5f}, kWood}},
            150},
           {"Boxes",
            {{"Cube", {-0.45f, 0.6f, 0}, {0.8f, 1.2f, 0.5f}, kTeal},
             {"Cube", {0.45f, 1.0f, 0}, {0.8f, 2.0f, 0.5f}, kTeal}},
            300},
           {"Round",
            {{"Cylinder", {0, 0.9f, 0}, {1.2f, 0.9f, 1.2f}, kMarble},
             {"Cylinder", {0, 1.85f, 0}, {1.0f, 0.05f, 1.0f}, kGold}},
            600}}}},
        {"Lamp",
         {2.6f, 0.0f, 2.3f},
         {{{"Plain",
            {{"Cylinder", {0, 0.9f, 0}, {0.1f, 0.9f, 0.1f}, kDark},
             {"Sphere", {0, 1.9f, 0}, {0.4f, 0.4f, 0.4f}, kMarble}}}},
          {{"Cone",
            {{"Cylinder", {0, 0.9f, 0}, {0.1f, 0.9f, 0.1f}, kGold},
             {"Cone", {0, 1.7f, 0}, {0.8f, 0.6f, 0.8f}, kGold}},
            120},
           {"Ring",
            {{"Cylinder", {0, 0.9f, 0}, {0.1f, 0.9f, 0.1f}, kRed},
             {"Torus", {0, 1.9f, 0}, {0.9f, 0.9f, 0.9f}, kRed}},
            280},
           {"Double",
            {{"Cylinder", {0, 0.9f, 0}, {0.1f, 0.9f, 0.1f}, kTeal},
             {"Sphere", {-0.3f, 1.9f, 0}, {0.4f, 0.4f, 0.4f}, kTeal},
             {"Sphere", {0.3f, 1.9f, 0}, {0.4f, 0.4f, 0.4f}, kTeal}},
            550}}}},
        {"Plant",
         {-1.8f, 0.0f, -0.4f},
         {{{"Plain", {{"Cylinder", {0, 0.25f, 0}, {0.5f, 0.25f, 0.5f}, kWood}}}},
          {{"Palm",
            {{"Cylinder", {0, 0.25f, 0}, {0.5f, 0.25f, 0.5f}, kGreen},
             {"Cylinder", {0, 1.0f, 0}, {0.12f, 0.6f, 0.12f}, kWood},
             {"Sphere", {0, 1.7f, 0}, {0.9f, 0.4f, 0.9f}, kGreen}},
            90},
           {"Cactus",
            {{"Capsule", {0, 0.8f, 0}, {0.4f, 0.5f, 0.4f}, kGreen},
             {"Cylinder", {0, 0.2f, 0}, {0.5f, 0.2f, 0.5f}, kRed}},
            200},
           {"Flowers",
            {{"Sphere", {0, 0.7f, 0}, {0.7f, 0.6f, 0.7f}, kPink},
             {"Cylinder", {0, 0.25f, 0}, {0.5f, 0.25f, 0.5f}, kMarble}},
            450}}}},
    };
}

// Makes a new material on each call, so pieces of the same colour do not share one and recolouring
// one piece's material leaves the others alone.
std::shared_ptr<Engine::Material> Material(const glm::vec4& color) {
    return std::make_shared<Engine::Material>("Renovation", color);
}

GameObject* MakePiece(Engine::World& world, const std::string& name, Engine::Transform* parent,
                      const Piece& p) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform->SetLocalPosition(p.position);
    go->transform->SetLocalScale(p.scale);
    go->AddComponent<Engine::MeshFilter>()->primitive = p.primitive;
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material(p.color));
    return go;
}

// Builds the part of the set that is not up for renovation. The numbers fit together: the floor is
// 0.1 thick and centred at -0.05, so its top is at 0, where the items stand; the wall rises from 0
// to 3.2, where the underside of the roof begins (3.3 - 0.1).
void MakeShell(Engine::World& world, Engine::Transform* root) {
    GameObject* shop = world.CreateGameObject("Shop", root);
    MakePiece(world, "Floor", shop->transform, {"Cube", {0, -0.05f, 1.2f}, {7.0f, 0.1f, 4.4f}, kMarble});
    MakePiece(world, "BackWall", shop->transform,
              {"Cube", {0, 1.6f, 3.4f}, {7.0f, 3.2f, 0.2f}, {0.93f, 0.86f, 0.72f, 1.0f}});
    MakePiece(world, "Roof", shop->transform, {"Cube", {0, 3.3f, 2.2f}, {7.4f, 0.2f, 2.8f}, kRed});
}

// A small front view of a look, painted from its pieces: each primitive's outline in its colour with a
// darker rim, on a soft ground shadow, fitted to the picture. Stands for the look on its option button.
Engine::Image PaintPreview(const std::vector<Piece>& pieces, int size) {
    using namespace UI::Icons::Shapes;
    struct Shape {
        std::string primitive;
        glm::vec2 centre;  // front view, metres
        glm::vec2 half;
        glm::vec4 color;
    };
    std::vector<Shape> shapes;
    // Start inverted, so the first piece sets both corners whatever its position.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Piece& piece : pieces) {
        const std::string kind = piece.primitive;
        Shape shape{kind,
                    {piece.position.x, piece.position.y},
                    {piece.scale.x * 0.5f, piece.scale.y * 0.5f},
                    piece.color};
        if (kind == "Cylinder" || kind == "Capsule") shape.half.y = piece.scale.y;
        if (kind == "Cone") {
            shape.centre.y += piece.scale.y * 0.5f;
            shape.half.y = piece.scale.y * 0.5f;
        }
        if (kind == "Torus") shape.half = {piece.scale.x * 0.65f, piece.scale.y * 0.45f};
        lo = glm::min(lo, shape.centre - shape.half);
        hi = glm::max(hi, shape.centre + shape.half);
        shapes.push_back(shape);
    }
    UI::Icons::Painter painter(size);
    // Without pieces the corners are still inverted and the fit below would mean nothing, so the
    // picture is returned unpainted.
    if (shapes.empty()) return painter.Take();
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(0.1f));
    // The longer side is scaled to 1.56 picture units and the look is centred on the origin. The
    // plain counter, 2.4 by 1.0, gets fit 0.65, which makes it 1.56 by 0.65 with its ground at
    // -0.325. The 0.1 floor on the extent keeps this division away from zero.
    const float fit = 1.56f / std::max(extent.x, extent.y);
    const glm::vec2 middle = (lo + hi) * 0.5f;
    const auto place = [&](glm::vec2 metres) { return (metres - middle) * fit; };
    const float ground = place(lo).y;
    painter.Fill(
        [&](glm::vec2 p) {
            return Ellipse(p, {0.0f, ground}, {extent.x * fit * 0.55f, 0.08f});
        },
        {0.0f, 0.0f, 0.0f, 0.18f});
    // Pieces are painted in list order and their depth is ignored, so a later piece covers an
    // earlier one: the gold counter's legs show over its body.
    for (const Shape& shape : shapes) {
        const glm::vec2 c = place(shape.centre), h = shape.half * fit;
        const std::string& k = shape.primitive;
        // Below zero inside the outline, so adding to the result shrinks the shape. The torus
        // turns an ellipse into a band around its edge: with equal half sizes, 0.78 plus a
        // thickness of 0.22 brings the outer edge back to the full size.
        const std::function<float(glm::vec2)> sdf = [c, h, k](glm::vec2 p) {
            if (k == "Sphere") return Ellipse(p, c, h);
            if (k == "Capsule") return Box(p, c, h, std::min(h.x, h.y));
            if (k == "Cone")
                return Polygon(p, {{c.x - h.x, c.y - h.y}, {c.x, c.y + h.y}, {c.x + h.x, c.y - h.y}});
            if (k == "Torus") return std::abs(Ellipse(p, c, h * 0.78f)) - std::min(h.x, h.y) * 0.22f;
            if (k == "Cylinder") return Box(p, c, h, std::min(h.x * 0.3f, h.y));
            return Box(p, c, h, std::min(h.x, h.y) * 0.08f);
        };
        const glm::vec4 rim(glm::vec3(shape.color) * 0.7f, 1.0f);
        painter.Fill(sdf, rim);
        // The face is the same outline pulled in by 0.035, which leaves the darker shape painted
        // before it visible as the rim. The highlight after it uses a copy moved right and down by
        // 0.12 to keep to the upper left edge.
        painter.Fill([&](glm::vec2 p) { return sdf(p) + 0.035f; }, shape.color);
        // Light from the upper left.
        painter.Fill(
            [&](glm::vec2 p) { return Cut(sdf(p) + 0.035f, sdf(p + glm::vec2(-0.12f, 0.12f)) - 0.0f); },
            {1.0f, 1.0f, 1.0f, 0.22f});
    }
    return painter.Take();
}

constexpr int kPreviewSize = 128;

// Builds one item with all its looks at the same place and hidden; the controller's Start later
// reveals the owned one. `shownItem`, `level` and `order` keep their defaults here, as the owned
// look comes from the stored value.
ShopRenovationController::RenovationItem MakeItem(Engine::World& world, Engine::Transform* root,
                                                  const ItemDef& def) {
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    GameObject* itemObject = world.CreateGameObject(def.id, root);
    itemObject->transform->SetLocalPosition(def.position);
    GameObject* point = world.CreateGameObject("CameraPoint", itemObject->transform);
    point->transform->SetLocalPosition({0.0f, 1.0f, 0.0f});

    ShopRenovationController::RenovationItem item;
    item.ID = def.id;
    item.cameraPosition = point->transform;
    for (const std::vector<LookDef>& levelDef : def.levels) {
        Game::RenovationItemLevel level;
        for (const LookDef& look : levelDef) {
            GameObject* lookObject = world.CreateGameObject(look.name, itemObject->transform);
            for (std::size_t i = 0; i < look.pieces.size(); ++i)
                MakePiece(world, "Piece" + std::to_string(i), lookObject->transform, look.pieces[i]);
            lookObject->SetActive(false);
            Game::RenovationItemOption option;
            option.item = lookObject;
            option.price = look.price;
            // The item's name keeps this unique, because each item has a look called "Plain": the
            // counter's becomes "CounterPlain". The painted texture is registered under the same
            // string, which is how the icon name leads to its picture.
            option.icon = std::string(def.id) + look.name;
            // Each look needs at least one piece, as front() on an empty list is undefined.
            option.iconColor = look.pieces.front().color;
            library.DefineTexture(
                option.icon,
                std::make_shared<Engine::Texture>(PaintPreview(look.pieces, kPreviewSize),
                                                  Engine::TextureFilter::Linear, Engine::TextureWrap::Clamp));
            level.renovationItemOptions.push_back(option);
        }
        item.renovationItemLevels.push_back(std::move(level));
    }
    return item;
}

using UI::Factory::Placement;

// Builds the button for look `i` of the offered level. The centres lie at -320, 0 and 320; with a
// width of 290 that leaves gaps of 30.
ShopRenovationButton* MakeOption(Engine::World& world, Engine::Transform* parent, int i) {
    const float x = (static_cast<float>(i) - 1.0f) * 320.0f;
    Engine::UI::Button* tap = UI::Factory::MakeButton(world, "Option" + std::to_string(i), parent,
                                                      Placement::Bottom(560.0f, {290.0f, 330.0f}), "",
                                                      UI::Style::White, UI::Style::Ink);
    Engine::UI::RectTransform::Of(*tap->gameObject)->anchoredPosition.x = x;
    Engine::Transform* t = tap->transform;
    auto* option = tap->gameObject->AddComponent<ShopRenovationButton>();
    option->button = tap;
    option->selectedImage =
        UI::Factory::MakeImage(world, "Selected", t, Placement::Centered({0.0f, 0.0f}, {300.0f, 340.0f}),
                               UI::Style::Gold, UI::Style::ButtonRadius)
            ->gameObject;
    option->selectedImage.Get()->transform->SetSiblingIndex(0);
    option->selectedImage.Get()->SetActive(false);
    option->icon = UI::Factory::MakeImage(
        world, "Icon", t, Placement::Centered({0.0f, 60.0f}, {170.0f, 170.0f}), UI::Style::White, 40.0f);
    option->priceText =
        UI::Factory::MakeText(world, "Price", t, Placement::Centered({0.0f, -70.0f}, {260.0f, 60.0f}), "0",
                              {.fontSize = UI::Style::BodySize, .color = UI::Style::Ink, .bold = true});
    // The third option costs an ad. The flag also makes the panel skip the gold check and the
    // spending, so the price in the table is not charged for it.
    option->isRewarded = i == 2;
    option->getButton = UI::Factory::MakeButton(
        world, "GetButton", t, Placement::Centered({0.0f, -220.0f}, {260.0f, 110.0f}),
        option->isRewarded ? "AD GET" : "GET", option->isRewarded ? UI::Style::Teal : UI::Style::Gold);
    return option;
}

ShopRenovationPanel* MakePanel(Engine::World& world, Engine::Transform* canvas,
                               const RenovationCameras& cameras) {
    GameObject* go = UI::Factory::MakeRect(world, "ShopRenovationPanel", canvas, Placement::Stretch());
    // Must come before the component is added: Awake reads `buttons` and `lookButton`, so it may
    // run only after they are set below.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<ShopRenovationPanel>();
    panel->cameras = cameras;
    GameObject* content = UI::Factory::MakeRect(world, "Content", go->transform, Placement::Stretch());
    panel->panel = content;
    UI::Factory::MakeText(world, "Title", content->transform, Placement::Top(260.0f, {960.0f, 140.0f}),
                          "RENOVATE", {.fontSize = UI::Style::TitleSize, .bold = true, .outlineWidth = 4.0f});
    for (int i = 0; i < 3; ++i)
        panel->buttons.push_back(MakeOption(world, content->transform, i));
    panel->selectButton = UI::Factory::MakeButton(world, "SelectButton", content->transform,
                                                  Placement::Bottom(200.0f, {520.0f, 150.0f}), "SELECT");
    // The look and continue buttons hang on the panel, not on the content, so they remain usable
    // while the content is hidden, for example in the overview, which the look button has to leave
    // again.
    panel->lookButton =
        UI::Factory::MakeButton(world, "LookButton", go->transform, Placement::Top(460.0f, {300.0f, 120.0f}),
                                "LOOK", UI::Style::Teal);
    Engine::UI::RectTransform::Of(*panel->lookButton.Get()->gameObject)->anchoredPosition.x = 330.0f;
    panel->continueButton = UI::Factory::MakeButton(world, "ContinueButton", go->transform,
                                                    Placement::Bottom(60.0f, {420.0f, 110.0f}), "CONTINUE",
                                                    UI::Style::Clear, UI::Style::White);
    return panel;
}

}  // namespace

ShopRenovationObjects BuildShopRenovationObjects(Engine::World& world, const RenovationCameras& cameras,
                                                 UI::UIManager* manager, UI::UIPanel* placeholder) {
    ShopRenovationObjects objects;
    GameObject* root = world.CreateGameObject("ShopRenovation", world.MainScene());
    auto* controller = root->AddComponent<ShopRenovationController>();
    controller->localPos = {7.0f, 0.0f, 2.0f};
    controller->cameras = cameras;
    MakeShell(world, root->transform);
    GameObject* mainPoint = world.CreateGameObject("MainCameraPoint", root->transform);
    mainPoint->transform->SetLocalPosition({0.0f, 1.5f, 1.2f});
    controller->mainCameraPosition = mainPoint->transform;
    for (const ItemDef& def : Items())
        controller->renovationItems.push_back(MakeItem(world, root->transform, def));
    objects.controller = controller;

    if (!manager || !placeholder) return objects;
    Engine::Transform* canvas = placeholder->transform->Parent();
    if (!canvas) {
        Engine::Log::Error("BuildShopRenovationObjects: the placeholder '", placeholder->gameObject->Path(),
                           "' has no canvas above it; the renovation panel is not built");
        return objects;
    }
    ShopRenovationPanel* panel = MakePanel(world, canvas, cameras);
    panel->gameObject->SetActive(true);  // runs Awake, which hides the panel again
    // When the manager refuses the swap, the new panel is destroyed, so that no unused one stays
    // on the canvas beside the placeholder.
    if (!manager->ReplacePanel(placeholder, panel)) {
        world.Destroy(panel->gameObject);
        return objects;
    }
    objects.panel = panel;
    return objects;
}

}  // namespace Meta
