#include "daily/spinwheel/SpinWheelObjects.h"

#include <cmath>
#include <string>
#include <vector>

#include "daily/spinwheel/SpinWheelCommands.h"
#include "daily/spinwheel/SpinWheelData.h"
#include "daily/spinwheel/WheelController.h"
#include "daily/spinwheel/WheelGift.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSettingsHandler.h"
#include "ui/Icons.h"
#include "ui/MainSceneUi.h"
#include "ui/UiFactory.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace Daily {
namespace {

using Engine::GameObject;
using Engine::UI::Image;
using Engine::UI::Text;
using UI::Factory::Placement;
namespace Style = UI::Style;

constexpr glm::vec2 kCardSize{980.0f, 1560.0f};
constexpr float kWheelCentreY = 130.0f;  // above the card's centre
constexpr float kRimDiameter = 880.0f;
constexpr float kDiscDiameter = 800.0f;
constexpr float kGiftRadius = 262.0f;  // from the centre to a prize's middle
constexpr int kBulbs = 16;
// Narrower than the space between the amounts of two neighbouring prizes (about 220 units for the
// narrowest pair of segments, at the outer radius where they sit), so long amounts shrink instead of
// running into the next one.
constexpr float kAmountWidth = 150.0f;
constexpr float kPi = 3.14159265358979f;
constexpr glm::vec4 kCoral{0.93f, 0.38f, 0.16f, 1.0f};
constexpr glm::vec4 kGreen{0.30f, 0.72f, 0.36f, 1.0f};
constexpr glm::vec4 kRed{0.88f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 kPurple{0.55f, 0.36f, 0.82f, 1.0f};
constexpr glm::vec4 kPink{0.90f, 0.45f, 0.62f, 1.0f};
// Segment colours, in turn around the wheel; none is the coin's gold or the gem's blue.
constexpr glm::vec4 kSliceColors[] = {Style::Teal, kCoral, kPurple, kGreen};

// Both anchors are the parent's centre, so `position` is an offset from there and `size` is
// absolute.
Placement At(glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, pivot, position, size};
}

// Positive degrees turn counter-clockwise; callers holding a clockwise angle pass it negated.
void Turn(Engine::Component& c, float degrees) {
    c.transform->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

// A segment's clockwise span from the top, in degrees: gift 0 from 0, the last gift up to 360.
glm::vec2 SliceSpan(const std::vector<int>& angles, size_t i) {
    // Slice 0 is drawn from the top even if its boundary is higher, matching
    // WheelController::GiftIndexAt, which returns 0 below the first boundary.
    const float start = i == 0 ? 0.0f : static_cast<float>(angles[i]);
    const float end = i + 1 < angles.size() ? static_cast<float>(angles[i + 1]) : 360.0f;
    return {start, end};
}

// The point `radius` from the centre, `degrees` clockwise from the top.
glm::vec2 Clockwise(float degrees, float radius) {
    // Sine and cosine are swapped against the usual form because the angle starts at the top and
    // grows clockwise: 0 gives (0, radius) and 90 gives (radius, 0).
    const float a = degrees * kPi / 180.0f;
    return {radius * std::sin(a), radius * std::cos(a)};
}

// A gift's look: the painted money icon (the same as the currency displays'), with an empty glyph that
// copies of the look clear.
Image* MakeIconTemplate(Engine::World& world, Engine::Transform* parent, const char* name,
                        UI::Icons::Icon picture) {
    Image* icon = UI::Factory::MakeImage(world, name, parent, At({0, 0}, {80.0f, 80.0f}), Style::White);
    icon->sprite = UI::Icons::Get(world, picture);
    icon->preserveAspect = true;
    UI::Factory::MakeText(world, "Glyph", icon->transform, Placement::Stretch(), "",
                          {.fontSize = 50.0f, .bold = true});
    return icon;
}

// The turning disc: one pie slice, one boundary line and one prize per gift.
void MakeDisc(Engine::World& world, Engine::Transform* disc, WheelController& wheel,
              const SpinWheelData& data) {
    const size_t n = data.slices.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 span = SliceSpan(wheel.angles, i);
        Image* slice = UI::Factory::MakeImage(world, "Slice" + std::to_string(i), disc, Placement::Stretch(),
                                              kSliceColors[i % std::size(kSliceColors)]);
        // An odd count would put two equal colours side by side at the top; the last one differs.
        if (n % std::size(kSliceColors) == 1 && i + 1 == n && n > 1) slice->color = kPink;
        slice->shape = Image::Shape::Circle;
        slice->type = Image::Type::Filled;
        slice->fillMethod = Image::FillMethod::Radial360;
        slice->fillOrigin = 2;  // the top
        slice->fillClockwise = true;
        slice->fillAmount = (span.y - span.x) / 360.0f;
        Turn(*slice, -span.x);
    }
    for (size_t i = 0; n > 1 && i < n; ++i) {
        Image* line = UI::Factory::MakeImage(world, "Line" + std::to_string(i), disc,
                                             At({0, 0}, {8.0f, kDiscDiameter * 0.5f}, {0.5f, 0.0f}),
                                             {1.0f, 1.0f, 1.0f, 0.85f});
        Turn(*line, -SliceSpan(wheel.angles, i).x);
    }
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 span = SliceSpan(wheel.angles, i);
        const float middle = 0.5f * (span.x + span.y);
        GameObject* prize = UI::Factory::MakeRect(world, "Gift" + std::to_string(i), disc,
                                                  At(Clockwise(middle, kGiftRadius), {210.0f, 190.0f}));
        prize->transform->SetLocalEulerAngles({0.0f, 0.0f, -middle});
        auto* gift = prize->AddComponent<WheelGift>();
        // The amount on the outer side, where neighbouring segments are farthest apart; the icon inside.
        Image* icon = UI::Factory::MakeImage(world, "Icon", prize->transform,
                                             At({0.0f, -46.0f}, {78.0f, 78.0f}), Style::Gold);
        UI::Factory::MakeText(world, "Glyph", icon->transform, Placement::Stretch(), "",
                              {.fontSize = 50.0f, .color = Style::White, .bold = true});
        gift->icon = icon;
        gift->amountText = UI::Factory::MakeText(
            world, "Amount", prize->transform, At({0.0f, 48.0f}, {kAmountWidth, 62.0f}), "",
            {.fontSize = 50.0f, .color = Style::White, .bold = true, .outlineWidth = 3.0f});
        WheelController::GiftData entry;
        entry.wheelGift = gift;
        entry.giftType = static_cast<WheelController::GiftType>(data.slices[i].giftType);
        entry.amount = data.slices[i].amount;
        wheel.giftData.push_back(entry);
    }
}

// The wheel: a rim with bulbs, the turning disc, a hub over its centre and the fixed pointer at the top.
void MakeWheel(Engine::World& world, Engine::Transform* card, WheelController& wheel,
               const SpinWheelData& data) {
    GameObject* root =
        UI::Factory::MakeRect(world, "Wheel", card, At({0.0f, kWheelCentreY}, glm::vec2(kRimDiameter)));
    Engine::Transform* w = root->transform;
    Image* rim = UI::Factory::MakeCircle(world, "Rim", w, Placement::Stretch(), Style::DeepTeal);
    for (int i = 0; i < kBulbs; ++i) {
        // Sixteen bulbs stand 22.5 degrees apart.
        const float degrees = 360.0f * static_cast<float>(i) / kBulbs;
        // The radius works out at 0.5 * (880 + 800) * 0.5 = 420, midway between the disc's edge at
        // 400 and the rim's at 440.
        UI::Factory::MakeCircle(
            world, "Bulb" + std::to_string(i), rim->transform,
            At(Clockwise(degrees, 0.5f * (kRimDiameter + kDiscDiameter) * 0.5f), {22.0f, 22.0f}),
            i % 2 == 0 ? Style::White : Style::Gold);
    }
    // Only this object turns. Rim, hub and pointer are its siblings, not its children, so they
    // stay still during a spin.
    GameObject* disc = UI::Factory::MakeRect(world, "Disc", w, At({0, 0}, glm::vec2(kDiscDiameter)));
    MakeDisc(world, disc->transform, wheel, data);
    wheel.pin = disc;
    Image* hub = UI::Factory::MakeCircle(world, "Hub", w, At({0, 0}, {150.0f, 150.0f}), Style::GoldDark);
    Image* hubFace =
        UI::Factory::MakeCircle(world, "Face", hub->transform, At({0, 0}, {118.0f, 118.0f}), Style::Gold);
    UI::Factory::MakeText(world, "Star", hubFace->transform, Placement::Stretch(), "\xE2\x98\x85",
                          {.fontSize = 76.0f, .color = Style::White, .bold = true});
    // A diamond whose lower half reaches over the disc's edge: the tip marks the winning segment.
    GameObject* pointer = UI::Factory::MakeRect(world, "Pointer", w,
                                                At({0.0f, 0.5f * kDiscDiameter + 20.0f}, {120.0f, 120.0f}));
    // A square of side 96 turned by 45 degrees reaches about 68 from its centre. The pointer's
    // centre is at 420, so before corner rounding the outline ends near 352 and the smaller red
    // tip near 366, both inside the disc's edge at 400.
    Image* outline = UI::Factory::MakeImage(world, "Outline", pointer->transform, At({0, 0}, {96.0f, 96.0f}),
                                            Style::DeepTeal, 14.0f);
    outline->shape = Image::Shape::RoundedRectangle;
    Turn(*outline, 45.0f);
    Image* tip =
        UI::Factory::MakeImage(world, "Tip", pointer->transform, At({0, 0}, {76.0f, 76.0f}), kRed, 10.0f);
    tip->shape = Image::Shape::RoundedRectangle;
    Turn(*tip, 45.0f);
    UI::Factory::MakeCircle(world, "Cap", pointer->transform, At({0.0f, 12.0f}, {30.0f, 30.0f}),
                            Style::White);
}

// A badge in the top-right corner of `parent`.
Image* MakeBadge(Engine::World& world, Engine::Transform* parent, const char* name, const char* text,
                 glm::vec4 color, glm::vec2 size) {
    // The corner radius is half the height, so a 96 by 60 badge becomes a pill and a 64 by 64 one
    // a circle.
    Image* badge = UI::Factory::MakeImage(world, name, parent,
                                          {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-24.0f, -14.0f}, size},
                                          color, 0.5f * size.y);
    UI::Factory::MakeText(world, "Text", badge->transform, Placement::Stretch(), text,
                          {.fontSize = 40.0f, .color = Style::White, .bold = true});
    return badge;
}

}  // namespace

SpinWheelObjects BuildSpinWheelObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                       Game::GameSettingsHandler& settingsHandler) {
    SpinWheelObjects objects;
    if (!ui.menuPanel || !menus.mainMenu) {
        Engine::Log::Error("BuildSpinWheelObjects: the menus are not built; no spin wheel");
        return objects;
    }
    const SpinWheelData data = SpinWheelData::Load(world);

    const UI::Factory::PopUp popUp = UI::Factory::MakePopUp(
        world, "SpinWheelPanel", ui.menuPanel->transform, kCardSize, -10.0f, "SpinWheelTitle", "LUCKY WHEEL");
    GameObject* root = popUp.root;
    auto* wheel = root->AddComponent<WheelController>();
    Engine::Transform* r = root->transform;
    Image* card = popUp.card;
    Engine::Transform* c = card->transform;
    Engine::UI::Button* close = popUp.close;

    for (const WheelSlice& slice : data.slices)
        wheel->angles.push_back(slice.angle);
    wheel->freeSpinTime = data.freeSpinTime;
    wheel->rotateDuration = data.rotateDuration;
    wheel->rotateRange = data.rotateRange;
    MakeWheel(world, c, *wheel, data);

    const UI::Factory::Countdown countdown =
        UI::Factory::MakeCountdown(world, "NextSpin", c, Placement::Bottom(360.0f, {620.0f, 150.0f}),
                                   "SpinWheelNextIn", "Free spin in", 38.0f, 66.0f);
    Image* timer = countdown.box;
    Text* time = countdown.time;
    Engine::UI::Button* spin =
        UI::Factory::MakeButton(world, "SpinButton", c, Placement::Bottom(170.0f, {560.0f, 170.0f}), "SPIN");
    Image* adBadge = MakeBadge(world, spin->transform, "AdBadge", "AD", Style::DeepTeal, {96.0f, 60.0f});
    Image* freeBadge = MakeBadge(world, spin->transform, "FreeBadge", "!", kRed, {64.0f, 64.0f});

    // The looks the segments take, by gift type.
    GameObject* icons = UI::Factory::MakeRect(world, "Icons", r, Placement::Centered({0, 0}, {80.0f, 80.0f}));
    icons->SetActive(false);
    wheel->goldIcon = MakeIconTemplate(world, icons->transform, "GoldIcon", UI::Icons::Icon::Coin);
    wheel->gemIcon = MakeIconTemplate(world, icons->transform, "GemIcon", UI::Icons::Icon::Gem);

    wheel->mainMenu = menus.mainMenu;
    wheel->spinButton = spin;
    if (Engine::Transform* label = spin->transform->Find("Label"))
        wheel->spinButtonText = label->gameObject->GetComponent<Text>();
    wheel->rwIcon = adBadge->gameObject;
    wheel->freeText = freeBadge->gameObject;
    wheel->quitButton = close;
    wheel->nextSpinTime = time;
    wheel->nextSpinTimeParent = timer->gameObject;
    wheel->card = card->gameObject;
    // The prize banner pops over the wheel when it stops.
    Image* banner = UI::Factory::MakeImage(
        world, "PrizeBanner", c, Placement::Centered({0.0f, 40.0f}, {760.0f, 170.0f}), Style::Gold, 48.0f);
    wheel->prizeText = UI::Factory::MakeText(world, "Text", banner->transform, Placement::Stretch(), "",
                                             {.fontSize = 72.0f,
                                              .color = Style::White,
                                              .bold = true,
                                              .outlineWidth = 4.0f,
                                              .outlineColor = {0.55f, 0.32f, 0.02f, 1.0f}});
    banner->gameObject->SetActive(false);
    wheel->prizeBanner = banner->gameObject;

    Engine::UI::Button* button = menus.FeatureButton("SpinWheel", "BuildSpinWheelObjects", "the wheel");
    if (button) {
        wheel->wheelButton = button;
        wheel->wheelButtonText = UI::PrepareFeatureButton(world, *button, "SpinWheelButton", "SPIN");
    }
    // The spin button's own text follows the timer, which words it afresh on every update.
    world.Get<Engine::Localization>().languageChanged.Subscribe([wheel] { wheel->UpdateTimer(); }, wheel);

    root->SetActive(true);  // wakes the controller, which shows the amounts and hides the panel again
    settingsHandler.wheelOfFortune = root;
    settingsHandler.wheelOfFortuneButton = button ? button->gameObject : nullptr;
    RegisterSpinWheelCommands(world);
    objects.controller = wheel;
    objects.menuButton = button;
    return objects;
}

}  // namespace Daily
