/*
 * Builds the daily missions panel in code and adds console commands for inspecting and driving it.
 * BuildDailyMissionsObjects loads the table if needed, has MakePanel assemble the inactive object
 * tree, connects the menu and its button, and only then activates the panel. That activation wakes
 * the controller, which calls back into MakeRow through the row template, once per mission. The
 * controller and the template share ownership of the one table, so rows and logic read the same
 * data. The console commands go through the controller's public methods and answer with the state
 * that results.
 */
#include "daily/missions/DailyMissionsObjects.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "daily/missions/DailyMissionItem.h"
#include "daily/missions/DailyMissionsController.h"
#include "daily/missions/DailyMissionsData.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/GameSettingsHandler.h"
#include "game/PlayerPrefKeys.h"
#include "ui/MainSceneUi.h"
#include "ui/UiFactory.h"
#include "ui/components/LocalizedText.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace Daily {
namespace {

using Engine::CommandResult;
using Engine::Console;
using Engine::GameObject;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using UI::Factory::Placement;
namespace Style = UI::Style;

// Terms of the panel (translations in Localization/<Language>/DailyMissions.json).
constexpr const char* kTitleTerm = "DailyMissions.Title";
constexpr const char* kButtonTerm = "DailyMissions.Button";
constexpr const char* kTimerTerm = "DailyMissions.NewMissionsIn";
constexpr const char* kMainRewardTerm = "DailyMissions.MainReward";
// Serves both as the button's first text and as its localisation term.
constexpr const char* kClaimTerm = "Claim";
// Not a localisation term: this is the name under which the menu is asked for its button.
constexpr const char* kButtonName = "DailyMissions";

constexpr glm::vec2 kCardSize{960.0f, 1480.0f};
// Together with kRowSpacing this makes a pitch of 190 per row, so five rows need 5 * 170 + 4 * 20
// = 930.
constexpr float kRowHeight = 170.0f;
constexpr float kRowSpacing = 20.0f;
constexpr float kListTop = 500.0f;  // from the card's top edge
constexpr glm::vec4 kCardColor{0.90f, 0.95f, 0.95f, 1.0f};
// Translucent black, so the track darkens whatever row colour lies behind it, active or claimed.
constexpr glm::vec4 kTrackColor{0.0f, 0.0f, 0.0f, 0.12f};
constexpr glm::vec4 kDone{0.30f, 0.72f, 0.38f, 1.0f};
constexpr glm::vec4 kSubtle{0.10f, 0.16f, 0.18f, 0.75f};

// Placement of a rectangle whose pivot sits at `pivot` and at `position` from the anchor `anchor`.
Placement At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // Both anchors are the same point, so the size is absolute and does not follow the parent. A
    // row title at anchor {0, 1}, pivot {0, 0.5} and position {36, -42} has the middle of its left
    // edge 36 to the right of and 42 below the row's top left corner.
    return {anchor, anchor, pivot, position, size};
}

// A progress bar (a slider nobody can drag) with a rounded fill.
Engine::UI::Slider* MakeBar(Engine::World& world, Engine::Transform* parent, const Placement& placement,
                            glm::vec4 track, glm::vec4 fill, float inset) {
    // Half the height rounds the ends fully: a bar 28 high gets a radius of 14.
    const float radius = 0.5f * placement.size.y;
    Image* back = UI::Factory::MakeImage(world, "Progress", parent, placement, track, radius);
    GameObject* area = UI::Factory::MakeRect(world, "FillArea", back->transform, Placement::Stretch());
    // On a stretched rectangle a negative size delta shrinks it, here by `inset` on every side.
    // The 540 x 28 row bar with inset 5 leaves a fill area of 530 x 18, and the fill's radius of
    // 14 - 5 = 9 is again half its height.
    RectTransform::Of(*area)->sizeDelta = {-2.0f * inset, -2.0f * inset};
    Image* bar =
        UI::Factory::MakeImage(world, "Fill", area->transform, Placement::Stretch(), fill, radius - inset);
    auto* slider = back->gameObject->AddComponent<Engine::UI::Slider>();
    slider->fillRect = RectTransform::Of(*bar->gameObject);
    slider->interactable = false;
    // Without a transition, being not interactable does not alter the colours passed in.
    slider->transition = Engine::UI::Selectable::Transition::None;
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

// The claimed mark: a green pill with a tick.
Image* MakeClaimedMark(Engine::World& world, Engine::Transform* parent, const Placement& placement) {
    Image* mark = UI::Factory::MakeImage(world, "Claimed", parent, placement, kDone, 0.5f * placement.size.y);
    UI::Factory::MakeText(world, "Tick", mark->transform, Placement::Stretch(), "\u2714",
                          {.fontSize = 0.7f * placement.size.y, .color = Style::White, .bold = true});
    // Hidden until a claim is known; for the main reward UpdateMainReward switches it from the
    // stored flag.
    mark->gameObject->SetActive(false);
    return mark;
}

Engine::UI::Button* MakeClaimButton(Engine::World& world, Engine::Transform* parent,
                                    const Placement& placement) {
    Engine::UI::Button* claim = UI::Factory::MakeButton(world, "ClaimButton", parent, placement, kClaimTerm);
    // Relies on MakeButton naming its text child "Label". If the child or its Text is not found,
    // the button keeps its plain text and default size and is not localised.
    if (Engine::Transform* label = claim->transform->Find("Label"))
        if (Text* text = label->gameObject->GetComponent<Text>()) {
            // Scales with the button: 76 high gives a font size of 41.8.
            text->fontSize = 0.55f * placement.size.y;
            UI::Localize(*text, kClaimTerm);
        }
    return claim;
}

// One list row; built inactive so that its item wakes with every field set.
DailyMissionItem* MakeRow(Engine::World& world, Engine::Transform& parent, const DailyMissionsData& data,
                          int index) {
    GameObject* row = UI::Factory::MakeRect(world, "Mission" + std::to_string(index), &parent,
                                            Placement::Centered({0.0f, 0.0f}, {880.0f, kRowHeight}));
    row->SetActive(false);
    Image* bg = row->AddComponent<Image>();
    bg->shape = Image::Shape::RoundedRectangle;
    bg->cornerRadius = 36.0f;
    // The background takes no pointer input of its own.
    bg->raycastTarget = false;
    auto* element = row->AddComponent<Engine::UI::LayoutElement>();
    // Preferred and minimum height are equal, so the list layout has no room to squeeze a row when
    // many missions are listed.
    element->preferredHeight = kRowHeight;
    element->minHeight = kRowHeight;
    Engine::Transform* t = row->transform;

    const glm::vec2 topLeft{0.0f, 1.0f};
    const glm::vec2 leftMiddle{0.0f, 0.5f};
    Text* title = UI::Factory::MakeText(world, "Title", t,
                                        At(topLeft, leftMiddle, {36.0f, -42.0f}, {560.0f, 56.0f}), "",
                                        {.fontSize = 46.0f,
                                         .color = Style::Ink,
                                         .bold = true,
                                         .alignment = Engine::UI::TextAnchor::MiddleLeft});
    Text* description = UI::Factory::MakeText(
        world, "Description", t, At(topLeft, leftMiddle, {36.0f, -92.0f}, {560.0f, 44.0f}), "",
        {.fontSize = 36.0f, .color = kSubtle, .alignment = Engine::UI::TextAnchor::MiddleLeft});
    // Title, description and bar are stacked in the left column, centred 42, 92 and 138 below the
    // top edge. The bar therefore ends at 138 + 14 = 152, inside the row height of 170.
    Engine::UI::Slider* bar = MakeBar(world, t, At(topLeft, leftMiddle, {36.0f, -138.0f}, {540.0f, 28.0f}),
                                      kTrackColor, Style::Gold, 5.0f);

    const glm::vec2 right{1.0f, 0.5f};
    // The right column is measured from the row's middle: the reward covers 3 to 73 above it and
    // the claim button 2 to 78 below, so they do not overlap and both stay within the half height
    // of 85.
    GameObject* reward =
        UI::Factory::MakeRect(world, "Reward", t, At(right, right, {-30.0f, 38.0f}, {240.0f, 70.0f}));
    // Centred at 40 and 64 wide, the icon covers 8 to 72, which leaves a gap of 16 before the
    // amount at 88.
    Image* icon =
        UI::Factory::MakeImage(world, "Icon", reward->transform,
                               At(leftMiddle, {0.5f, 0.5f}, {40.0f, 0.0f}, {64.0f, 64.0f}), Style::Gold);
    Text* amount = UI::Factory::MakeText(world, "Amount", reward->transform,
                                         At(leftMiddle, leftMiddle, {88.0f, 0.0f}, {150.0f, 64.0f}), "0",
                                         {.fontSize = 46.0f,
                                          .color = Style::Ink,
                                          .bold = true,
                                          .alignment = Engine::UI::TextAnchor::MiddleLeft});
    Engine::UI::Button* claim =
        MakeClaimButton(world, t, At(right, right, {-30.0f, -40.0f}, {240.0f, 76.0f}));
    // Same placement as the claim button, because the mark takes its place once the reward is
    // claimed.
    Image* claimed = MakeClaimedMark(world, t, At(right, right, {-30.0f, -40.0f}, {240.0f, 76.0f}));

    // Added while the row is inactive, so the references below are in place before the item wakes.
    auto* item = row->AddComponent<DailyMissionItem>();
    item->titleText = title;
    item->descriptionText = description;
    item->completionSlider = bar;
    item->claimButton = claim;
    item->rewardImage = icon;
    item->rewardAmountText = amount;
    item->activeColor = data.activeColor;
    item->deactiveColor = data.deactiveColor;
    item->claimedImage = claimed;
    item->BGImage = bg;
    bg->color = data.activeColor;
    // The item can wake here without a mission: the controller's Awake calls SetMission only after
    // this function has returned the item.
    row->SetActive(true);
    return item;
}

// Carries the widgets of the main reward from MakeMainReward to MakePanel, which hands them to the
// controller. The pointers do not own anything; the objects belong to the tree under the card.
struct MainRewardParts {
    Image* background = nullptr;
    Engine::UI::Slider* slider = nullptr;
    Image* icon = nullptr;
    Text* amount = nullptr;
    Engine::UI::Button* claim = nullptr;
    Image* claimed = nullptr;
};

// Builds the widgets with placeholder values only. Slider value, amount, icon, background colour
// and the choice between button and mark are set by UpdateMainReward when the controller wakes.
MainRewardParts MakeMainReward(Engine::World& world, Engine::Transform* card) {
    MainRewardParts parts;
    parts.background = UI::Factory::MakeImage(world, "MainReward", card,
                                              Placement::Top(380.0f, {880.0f, 190.0f}), Style::Gold, 44.0f);
    Engine::Transform* t = parts.background->transform;
    const glm::vec2 topLeft{0.0f, 1.0f};
    const glm::vec2 leftMiddle{0.0f, 0.5f};
    const glm::vec2 right{1.0f, 0.5f};
    Text* caption = UI::Factory::MakeText(world, "Caption", t,
                                          At(topLeft, leftMiddle, {40.0f, -55.0f}, {560.0f, 60.0f}), "",
                                          {.fontSize = 44.0f,
                                           .color = Style::White,
                                           .bold = true,
                                           .alignment = Engine::UI::TextAnchor::MiddleLeft,
                                           .outlineWidth = 3.0f});
    UI::Localize(*caption, kMainRewardTerm);
    parts.slider = MakeBar(world, t, At(topLeft, leftMiddle, {40.0f, -130.0f}, {560.0f, 44.0f}),
                           {0.0f, 0.0f, 0.0f, 0.25f}, Style::White, 7.0f);
    parts.icon = UI::Factory::MakeImage(
        world, "Icon", t, At(right, {0.5f, 0.5f}, {-200.0f, 36.0f}, {90.0f, 90.0f}), Style::Gold);
    parts.amount = UI::Factory::MakeText(world, "Amount", t,
                                         At(right, leftMiddle, {-140.0f, 36.0f}, {120.0f, 70.0f}), "0",
                                         {.fontSize = 52.0f,
                                          .color = Style::White,
                                          .bold = true,
                                          .alignment = Engine::UI::TextAnchor::MiddleLeft,
                                          .outlineWidth = 3.0f});
    parts.claim = MakeClaimButton(world, t, At(right, right, {-24.0f, -50.0f}, {250.0f, 76.0f}));
    // Recolours this button only; the claim buttons of the rows keep the factory's colour.
    if (auto* image = parts.claim->gameObject->GetComponent<Image>()) image->color = Style::Teal;
    parts.claimed = MakeClaimedMark(world, t, At(right, right, {-24.0f, -50.0f}, {250.0f, 76.0f}));
    return parts;
}

// Needs a table that is not null, since its colours are read here and the row template
// dereferences it. Returns the controller still asleep, with mainMenu and the menu button left for
// the caller to set.
DailyMissionsController* MakePanel(Engine::World& world, Engine::Transform* parent,
                                   std::shared_ptr<const DailyMissionsData> data) {
    GameObject* go = UI::Factory::MakeRect(world, "DailyMissionsPanel", parent, Placement::Stretch());
    // Must come before the controller is added: on an active object it could wake at once, log the
    // missing menu and fall back to the built-in table.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    Engine::Transform* root = go->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Image* card = UI::Factory::MakeImage(world, "Card", root, Placement::Centered({0.0f, -40.0f}, kCardSize),
                                         kCardColor, 64.0f, true);
    Engine::Transform* c = card->transform;
    Text* title = UI::Factory::MakeText(world, "Title", c, Placement::Top(95.0f, {640.0f, 110.0f}), "",
                                        {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    // The title was created empty; this call supplies its text, as it does for the captions.
    UI::Localize(*title, kTitleTerm);
    Engine::UI::Button* close = UI::Factory::MakeCloseButton(world, c);

    Image* timer = UI::Factory::MakeImage(world, "Timer", c, Placement::Top(215.0f, {680.0f, 84.0f}),
                                          Style::DeepTeal, 42.0f);
    // The caption takes the left 60 % of the 680 wide timer, which is 408. Its width is 408 - 24 =
    // 384, and the shift of 12 puts it at 24 to 408, so the right-aligned text ends at the border
    // to the time.
    Text* caption = UI::Factory::MakeText(
        world, "Caption", timer->transform,
        {{0.0f, 0.0f}, {0.6f, 1.0f}, {0.5f, 0.5f}, {12.0f, 0.0f}, {-24.0f, -12.0f}}, "",
        {.fontSize = 38.0f, .color = Style::White, .alignment = Engine::UI::TextAnchor::MiddleRight});
    UI::Localize(*caption, kTimerTerm);
    // Takes the remaining 272, less 12 on each side, so the time starts 12 after the caption's
    // end. It stays empty until the controller's Awake calls ShowTimeLeft.
    Text* time =
        UI::Factory::MakeText(world, "Time", timer->transform,
                              {{0.6f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-24.0f, -12.0f}}, "",
                              {.fontSize = 44.0f,
                               .color = Style::Gold,
                               .bold = true,
                               .alignment = Engine::UI::TextAnchor::MiddleLeft});

    MainRewardParts main = MakeMainReward(world, c);

    // The list: a vertical scroll view whose content grows with its rows.
    Engine::UI::ScrollRect* scroll = UI::Factory::MakeScrollList(world, c, kListTop, 40.0f, kRowSpacing);
    GameObject* content = scroll->content.Get()->gameObject;

    auto* controller = go->AddComponent<DailyMissionsController>();
    controller->missionsData = data;
    // The controller destroys everything under this object before adding its rows, so nothing
    // permanent may be placed in it.
    controller->contentParent = RectTransform::Of(*content);
    // The mutable counter lives in the stored function and names the rows "Mission0", "Mission1"
    // and so on. The table is captured as a shared pointer and stays alive with the template,
    // whereas the World is captured by reference and has to outlive it.
    controller->dailyMissionItemPrefab = [&world, data, index = 0](Engine::Transform& into) mutable {
        return MakeRow(world, into, *data, index++);
    };
    controller->closeButton = close;
    controller->timeRemainingText = time;
    controller->mainRewardClaimButton = main.claim;
    controller->mainRewardSlider = main.slider;
    controller->mainRewardImage = main.icon;
    controller->mainRewardClaimedImage = main.claimed;
    controller->mainRewardBG = main.background;
    controller->mainRewardAmountText = main.amount;
    // The table's colours replace the defaults of the controller's members.
    controller->mainRewardActiveColor = data->mainRewardActiveColor;
    controller->mainRewardDeactiveColor = data->mainRewardDeactiveColor;
    return controller;
}

// ---------------------------------------------------------------- console

nlohmann::json Progress(const DailyMissionsController& controller) {
    nlohmann::json missions = nlohmann::json::array();
    if (controller.missionsData)
        for (const DailyMission& m : controller.missionsData->missions)
            missions.push_back({{"id", m.id()},
                                {"progress", std::round(m.completionPercent() * 10000.0) / 10000.0},
                                {"complete", m.isComplete()},
                                {"claimed", m.missionCompleted()}});
    const int64_t left = controller.SecondsUntilReset();
    // The text is clamped at zero, because 90 s overdue would otherwise format as "-1m -30s";
    // secondsLeft keeps the sign, so an overdue clearing remains visible.
    return {{"timeLeft", DailyMissionsController::FormatTimeLeft(left < 0 ? 0 : left)},
            {"secondsLeft", left},
            {"mainRewardClaimed", Game::PlayerPrefKeys::GetMainMissionRewardClaimed()},
            {"missions", missions}};
}

// Matches the exact, case-sensitive name that ToString gives for the values 0 and 1. A further
// mission type needs a higher loop bound here, and its name in the command's help and error texts.
std::optional<DailyMission::MissionType> ParseType(const std::string& name) {
    for (int i = 0; i < 2; ++i) {
        const auto type = static_cast<DailyMission::MissionType>(i);
        if (ToString(type) == name) return type;
    }
    return std::nullopt;
}

// Accepts text only if the whole of it is one number of type N; every kind of failure comes back
// as nullopt, so callers need no exception handling.
template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    try {
        size_t used = 0;
        N value{};
        if constexpr (std::is_integral_v<N>)
            value = static_cast<N>(std::stoll(text, &used));
        else
            value = static_cast<N>(std::stod(text, &used));
        // The standard parsers stop at the first character that does not fit, so "5x" yields 5
        // with one character used. Comparing with the length rejects it, and likewise "1.5" when N
        // is an integer.
        if (used != text.size()) return std::nullopt;
        // std::stod also reads "inf" and "nan", which would be useless as a number of seconds.
        if constexpr (std::is_floating_point_v<N>)
            if (!std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        // Reached for text without a number, the empty string included, and for values beyond the
        // range of the parser's type.
        return std::nullopt;
    }
}

}  // namespace

// The order matters: the controller's Awake subscribes to the menu and its buttons once, so
// everything it needs is assigned before the panel is activated. Without a menu panel the result
// is empty and nothing is built or registered.
DailyMissionsObjects BuildDailyMissionsObjects(Engine::World& world, UI::UiObjects& ui,
                                               UI::MenuObjects& menus, Game::GameSettingsHandler& settings,
                                               std::shared_ptr<const DailyMissionsData> data) {
    DailyMissionsObjects objects;
    if (!ui.menuPanel) {
        Engine::Log::Error(
            "BuildDailyMissionsObjects: the UI shell has no menu panel; no daily missions built");
        return objects;
    }
    // A caller may pass its own table; null means the default resource.
    if (!data) data = DailyMissionsData::Load(world);

    // May be null. The panel, its progress tracking and the commands are still set up then, only
    // without a menu button to open the panel.
    Engine::UI::Button* button =
        menus.FeatureButton(kButtonName, "BuildDailyMissionsObjects", "the missions panel");

    DailyMissionsController* controller = MakePanel(world, ui.menuPanel->transform, data);
    // Has to be set before activation: Awake subscribes the clearing check to this menu and does
    // not try again later.
    controller->mainMenu = menus.mainMenu;
    if (button) {
        controller->dailyMissionsButton = button;
        // The name and the time left on the menu button.
        controller->dailyMissionsButtonText = UI::PrepareFeatureButton(world, *button, kButtonTerm, "",
                                                                       {.labelBottom = 0.5f,
                                                                        .labelOffset = -6.0f,
                                                                        .labelSize = 40.0f,
                                                                        .labelMinSize = 22.0f,
                                                                        .statusName = "Timer",
                                                                        .statusTop = 0.5f,
                                                                        .statusOffset = 8.0f,
                                                                        .statusSize = 36.0f});
    }
    controller->gameObject->SetActive(true);  // runs Awake, which builds the rows and hides the panel

    settings.dailyReward = controller->gameObject;
    if (button) settings.dailyRewardButton = button->gameObject;
    RegisterDailyMissionsCommands(world, *controller);
    objects.controller = controller;
    objects.button = button;
    return objects;
}

// The handlers hold an Engine::Ref instead of the reference passed in, because the console can
// still run a command after the controller has been destroyed. Each handler resolves it anew and
// answers with a failure when it is gone.
void RegisterDailyMissionsCommands(Engine::World& world, DailyMissionsController& controller) {
    Console& console = world.Get<Console>();
    Engine::Ref<DailyMissionsController> ref(&controller);
    auto gone = [] { return CommandResult::Fail("the daily missions are gone"); };

    console.Register("missions",
                     "missions: progress, claims and the time until the daily missions are cleared",
                     [ref, gone](const Console::Args& a) {
                         if (!a.empty()) return CommandResult::Fail("usage: missions");
                         const DailyMissionsController* c = ref.Get();
                         if (!c) return gone();
                         return CommandResult::Ok(Progress(*c));
                     });

    console.Register("missions skip",
                     "missions skip SECONDS: move the missions' clock forward (back when negative), then run "
                     "the clearing check",
                     [ref, gone](const Console::Args& a) {
                         if (a.size() != 1) return CommandResult::Fail("usage: missions skip SECONDS");
                         DailyMissionsController* c = ref.Get();
                         if (!c) return gone();
                         const std::optional<double> seconds = ParseNumber<double>(a[0]);
                         if (!seconds)
                             return CommandResult::Fail("SECONDS must be a number, got '" + a[0] + "'");
                         // The check runs right away instead of waiting for the menu's next tick,
                         // so the reply shows the outcome. Just after a clearing with the 20 h
                         // period, skipping 72001 s clears again, while skipping -3600 s raises
                         // the time left to about 21 h.
                         c->clock.Advance(*seconds);
                         c->CheckDailyMissionsReset();
                         return CommandResult::Ok(Progress(*c));
                     });

    console.Register(
        "missions progress",
        "missions progress TYPE N: add N units to the missions of TYPE (CompleteLevels, EarnGold)",
        [ref, gone](const Console::Args& a) {
            if (a.size() != 2) return CommandResult::Fail("usage: missions progress TYPE N");
            DailyMissionsController* c = ref.Get();
            if (!c) return gone();
            const std::optional<DailyMission::MissionType> type = ParseType(a[0]);
            if (!type)
                return CommandResult::Fail("TYPE must be CompleteLevels or EarnGold, got '" + a[0] + "'");
            const std::optional<long long> units = ParseNumber<long long>(a[1]);
            // Parsed as long long and limited before the cast to int: 3000000000 would parse but
            // not fit. Negative amounts are let through and reach AddProgress as they are.
            if (!units || *units < -2000000000LL || *units > 2000000000LL)
                return CommandResult::Fail("N must be a whole number, got '" + a[1] + "'");
            // Takes the same path as real progress, so OnMissionProgress is raised when the table
            // has a mission of this type.
            c->ProgressOnMission(*type, static_cast<int>(*units));
            return CommandResult::Ok(Progress(*c));
        });
}

}  // namespace Daily
