/*
 * Builds the currency canvas in code and registers console commands that read and change the
 * amounts. Three displays hang in a bar at the top, each assembled by MakeDisplay from a box, an
 * icon, a text, an icon pool and the CurrencyController wired to them. The canvas starts disabled,
 * and a GameStateChanged handler then switches it. The commands change amounts through the
 * displays, directly or over the event bus, and read totals from CurrencySaveController.
 */
#include "meta/CurrencyObjects.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameTypes.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencySaveController.h"
#include "ui/Icons.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UiFactory.h"
#include "util/ObjectPool.h"

namespace Meta {
namespace {

using Casual::Scripts::CurrencyController;
using Casual::Scripts::CurrencySaveController;
using Engine::CommandResult;
using Engine::Console;
using Engine::GameObject;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using Game::CurrencyType;
using nlohmann::json;

// Layout of one display box, in reference units (1080 x 1920).
// Gold and arcade money grow long ("123.46K"); gems stay short.
constexpr float kBoxHeight = 96.0f;
constexpr float kWideBox = 340.0f;
constexpr float kNarrowBox = 260.0f;
constexpr float kIconCentre = 48.0f;  // from the box's left edge; the box's pivot sits here
constexpr float kMargin = 24.0f;
constexpr int kPrewarmedIcons = 10;
constexpr glm::vec4 kBoxColor{0.0f, 0.0f, 0.0f, 0.45f};

struct IconLook {
    UI::Icons::Icon picture;
    glm::vec2 size;
};

const IconLook kCoin{UI::Icons::Icon::Coin, {80.0f, 80.0f}};
const IconLook kGem{UI::Icons::Icon::Gem, {76.0f, 76.0f}};
const IconLook kNote{UI::Icons::Icon::Note, {88.0f, 88.0f}};

// Both anchors are set to one point, so size is the element's real size. A caller that wants
// stretching moves the anchors apart afterwards, and sizeDelta then counts relative to the span
// between them.
GameObject* MakeUi(Engine::World& world, const std::string& name, Engine::Transform* parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* go = world.CreateGameObject(name, parent);
    RectTransform* rt = RectTransform::Of(*go);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

Image* AddImage(GameObject& go, glm::vec4 color, Image::Shape shape) {
    Image* image = go.AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->raycastTarget = false;
    return image;
}

Image* MakeIcon(Engine::World& world, const std::string& name, Engine::Transform* parent,
                const IconLook& look) {
    GameObject* go = MakeUi(world, name, parent, {0.0f, 0.5f}, {0.5f, 0.5f}, {kIconCentre, 0.0f}, look.size);
    Image* image = AddImage(*go, UI::Style::White, Image::Shape::Rectangle);
    image->sprite = UI::Icons::Get(world, look.picture);
    image->preserveAspect = true;
    return image;
}

// The amount text right of the icon, filling the rest of the box.
Text* MakeAmountText(Engine::World& world, Engine::Transform* parent, float left) {
    // The zero position and size are placeholders: the offsets below are measured from the
    // anchors, so they are set after the anchors are stretched over the parent. With left at 104,
    // a 340-wide box leaves 340 - 104 - 16 = 220 units for the text, and a 260-wide one 140.
    GameObject* go = MakeUi(world, "Amount", parent, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    RectTransform* rt = go->GetComponent<RectTransform>();
    rt->anchorMax = {1.0f, 1.0f};
    rt->SetOffsetMin({left, 0.0f});
    rt->SetOffsetMax({-16.0f, 0.0f});
    Text* text = go->AddComponent<Text>();
    text->fontSize = 50.0f;
    text->bold = true;
    text->alignment = Engine::UI::TextAnchor::MiddleLeft;
    text->wrap = false;
    // Long amounts shrink from size 50 to 30 at the least, on one line since wrapping is off.
    text->bestFit = true;
    text->minFontSize = 30.0f;
    text->outlineWidth = 2.0f;
    text->raycastTarget = false;
    return text;
}

// A box with an icon and a short number, anchored at `anchor`, whose pivot (where icons land) is the
// icon's centre at `position`.
CurrencyController* MakeDisplay(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                CurrencyType type, const IconLook& look, float width, glm::vec2 anchor,
                                glm::vec2 position) {
    const glm::vec2 boxSize{width, kBoxHeight};
    // CurrencyController flies icons to local (0, 0), so the pivot has to lie on the icon: 48 /
    // 340 is about 0.141 of a wide box, 48 / 260 about 0.185 of a narrow one.
    GameObject* box = MakeUi(world, name, parent, anchor, {kIconCentre / boxSize.x, 0.5f}, position, boxSize);
    AddImage(*box, kBoxColor, Image::Shape::RoundedRectangle)->cornerRadius = 0.5f * kBoxHeight;
    Image* icon = MakeIcon(world, "Icon", box->transform, look);
    Text* amount = MakeAmountText(world, box->transform, 2.0f * kIconCentre + 8.0f);

    // The pool wakes once its template and size are set.
    GameObject* poolObject = MakeUi(world, "IconPool", box->transform, {0.0f, 0.5f}, {0.5f, 0.5f},
                                    {kIconCentre, 0.0f}, {0.0f, 0.0f});
    poolObject->SetActive(false);
    Image* flying = MakeIcon(world, "FlyingIcon", poolObject->transform, look);
    // Serves only as the pool's template, so it must not be drawn itself.
    flying->gameObject->SetActive(false);
    auto* pool = poolObject->AddComponent<Tools::ObjectPool>();
    pool->poolObject = flying->gameObject;
    pool->poolSize = kPrewarmedIcons;
    pool->poolParent = poolObject->transform;
    poolObject->SetActive(true);

    auto* display = box->AddComponent<CurrencyController>();
    // Has to be set before the display first loads: Init reads the stored amount by this type, and
    // the field starts out as Gold.
    display->currencyType = type;
    display->currencyText = amount;
    display->currencyIcon = icon;
    display->moneyPool = pool;
    display->rectTransform = box->GetComponent<RectTransform>();
    return display;
}

// ---------------------------------------------------------------- console

json Number(double value) {
    // Whole amounts go out as JSON integers, so 1500.0 is printed as 1500. The limit lies just
    // under 2^53 (about 9.007e15), up to which a double holds every whole number exactly.
    // Fractions, larger values and non-finite ones stay doubles.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9.0e15)
        return static_cast<int64_t>(value);
    return value;
}

// Matches the exact name, case included. The loop counts on ArcadeMoney being the last value of
// the enumeration; a currency added after it would be missed here and in the currency command,
// which loops the same way.
std::optional<CurrencyType> ParseCurrency(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(CurrencyType::ArcadeMoney); ++i)
        if (Game::ToString(static_cast<CurrencyType>(i)) == name) return static_cast<CurrencyType>(i);
    return std::nullopt;
}

// Accepts a text only if the number uses all of it: "12abc", "" and, for an int, "10.5" give
// nullopt, as does a value outside the range of N. from_chars also refuses a leading plus sign or
// space.
template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    N value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point input; neither may reach a stored
    // amount.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

CommandResult BadCurrency(const std::string& name) {
    return CommandResult::Fail("unknown currency '" + name + "' (Gold, Gem, Energy or ArcadeMoney)");
}

// Puts `panel` in the manager's `slot`, replacing (and destroying) the panel there.
void TakeSlot(UI::UIManager& manager, Engine::Ref<UI::UIPanel>& slot, UI::UIPanel* panel) {
    if (UI::UIPanel* old = slot.Get())
        manager.ReplacePanel(old, panel);
    else
        slot = panel;
}

}  // namespace

CurrencyObjects BuildCurrencyObjects(Engine::World& world, UI::UIManager* manager) {
    CurrencyObjects out;
    GameObject* root = world.CreateGameObject("CurrencyCanvas", world.MainScene());
    out.canvas = root->AddComponent<Engine::UI::Canvas>();
    out.canvas->sortingOrder = 10;
    out.canvas->uiScaleMode = Engine::UI::ScaleMode::Expand;

    GameObject* bar =
        MakeUi(world, "TopBar", root->transform, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 300.0f});
    RectTransform* barRect = bar->GetComponent<RectTransform>();
    // Stretches the bar along the parent's top edge. MakeUi gave it width 0, which now means no
    // difference from the parent's width; the height stays 300.
    barRect->anchorMin = {0.0f, 1.0f};
    barRect->anchorMax = {1.0f, 1.0f};
    // The bar spans the safe area; its displays hang from its top edge.
    bar->AddComponent<Engine::UI::SafeArea>();

    // Positions are those of the pivots, with y pointing up: -24 - 48 = -72 puts the top of a box
    // 24 units below the bar's top edge.
    const float rowY = -kMargin - 0.5f * kBoxHeight;
    out.gold = MakeDisplay(world, bar->transform, "GoldCurrency", CurrencyType::Gold, kCoin, kWideBox,
                           {0.0f, 1.0f}, {kMargin + kIconCentre, rowY});
    // Hangs from the right corner, so x counts back from there: -24 - 260 + 48 = -236 for the
    // icon's centre, which puts the right edge of the box at -24.
    out.gem = MakeDisplay(world, bar->transform, "GemCurrency", CurrencyType::Gem, kGem, kNarrowBox,
                          {1.0f, 1.0f}, {-kMargin - kNarrowBox + kIconCentre, rowY});
    // Second row, under the gold: -72 - 96 - 16 = -184 leaves a gap of 16 units between the boxes.
    out.arcadeMoney =
        MakeDisplay(world, bar->transform, "ArcadeMoneyCurrency", CurrencyType::ArcadeMoney, kNote, kWideBox,
                    {0.0f, 1.0f}, {kMargin + kIconCentre, rowY - kBoxHeight - 16.0f});
    out.arcadeMoney->gameObject->AddComponent<Engine::UI::CanvasGroup>();
    out.arcadeCurrencyPanel = out.arcadeMoney->gameObject->AddComponent<UI::UIPanel>();

    // Shown by the arcade states; its subscriptions are already in place.
    out.arcadeCurrencyPanel->HidePanel(true);
    if (manager) TakeSlot(*manager, manager->arcadeCurrencyPanel, out.arcadeCurrencyPanel);

    // The loading screens and the no-connection notice show no currencies: the canvas draws only in
    // the states that play (from the menu on).
    out.canvas->SetEnabled(false);
    Game::EventManager::GameStateChanged.Subscribe(
        [canvas = Engine::Ref<Engine::UI::Canvas>(out.canvas)](Game::GameState, Game::GameState state) {
            using Game::GameState;
            // The handler holds a Ref, so a destroyed canvas is skipped. The states named are
            // those that hide it: a new GameState shows the currencies unless it is added here.
            if (Engine::UI::Canvas* c = canvas.Get())
                c->SetEnabled(state != GameState::None && state != GameState::Intro &&
                              state != GameState::Loading && state != GameState::ArcadeLoad &&
                              state != GameState::SkinSelectionLoading && state != GameState::NoConnection);
        },
        out.canvas);

    RegisterCurrencyCommands(world);
    return out;
}

void RegisterCurrencyCommands(Engine::World& world) {
    Console& console = world.Get<Console>();

    console.Register("currency", "currency: the stored amount of every currency", [](const Console::Args& a) {
        if (!a.empty()) return CommandResult::Fail("usage: currency");
        json amounts = json::object();
        for (int i = 0; i <= static_cast<int>(CurrencyType::ArcadeMoney); ++i) {
            const auto type = static_cast<CurrencyType>(i);
            amounts[std::string(Game::ToString(type))] =
                Number(CurrencySaveController::GetCurrentAmount(type));
        }
        return CommandResult::Ok({{"currencies", amounts}});
    });

    console.Register(
        "currency add",
        "currency add TYPE AMOUNT: every display of TYPE adds AMOUNT at once (negative spends)",
        [&world](const Console::Args& a) {
            if (a.size() != 2) return CommandResult::Fail("usage: currency add TYPE AMOUNT");
            const std::optional<CurrencyType> type = ParseCurrency(a[0]);
            if (!type) return BadCurrency(a[0]);
            const std::optional<double> amount = ParseNumber<double>(a[1]);
            if (!amount) return CommandResult::Fail("AMOUNT must be a number, got '" + a[1] + "'");
            std::vector<CurrencyController*> displays;
            for (CurrencyController* d : world.FindObjectsOfType<CurrencyController>(true))
                if (d->currencyType == *type) displays.push_back(d);
            if (displays.empty()) return CommandResult::Fail("no " + a[0] + " display in the scene");
            // Each display keeps its own copy of the amount, so one left out would write its stale
            // copy back at its next change. Two loaded displays at 100 that add 5 both write 105,
            // so the amount is not added twice.
            for (CurrencyController* d : displays)
                d->AddCurrencyNoAnim(*amount);
            return CommandResult::Ok(
                {{"currency", a[0]}, {"amount", Number(CurrencySaveController::GetCurrentAmount(*type))}});
        });

    console.Register(
        "currency earn",
        "currency earn TYPE AMOUNT [COUNT [X Y]]: pay a reward through the bus (COUNT icons fly "
        "from viewport X Y; default 10 from 0.5 0.5)",
        [](const Console::Args& a) {
            if (a.size() != 2 && a.size() != 3 && a.size() != 5)
                return CommandResult::Fail("usage: currency earn TYPE AMOUNT [COUNT [X Y]]");
            const std::optional<CurrencyType> type = ParseCurrency(a[0]);
            if (!type) return BadCurrency(a[0]);
            const std::optional<int> amount = ParseNumber<int>(a[1]);
            if (!amount) return CommandResult::Fail("AMOUNT must be a whole number, got '" + a[1] + "'");
            int count = 10;
            glm::vec2 viewport{0.5f, 0.5f};
            if (a.size() >= 3) {
                const std::optional<int> c = ParseNumber<int>(a[2]);
                if (!c) return CommandResult::Fail("COUNT must be a whole number, got '" + a[2] + "'");
                // A COUNT of 0 or less is accepted: FlyIcons then flies nothing and the amount is
                // still earned.
                count = *c;
            }
            if (a.size() == 5) {
                const std::optional<float> x = ParseNumber<float>(a[3]);
                const std::optional<float> y = ParseNumber<float>(a[4]);
                if (!x || !y) return CommandResult::Fail("X and Y must be numbers");
                viewport = {*x, *y};
            }
            // Takes the path of a real reward: AddGameCurrency stores the amount and the text
            // follows after the flight. ArcadeMoney from 0 0 goes through its branch without icons
            // and shows at once.
            Game::EventManager::OnGameCurrencyEarned(*type, viewport, count, *amount);
            return CommandResult::Ok();
        });
}

}  // namespace Meta
