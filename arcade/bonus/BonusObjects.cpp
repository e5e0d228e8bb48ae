/*
 * Turns the bonus offers into HUD objects and gives the console a view of, and a hand on, the
 * factory's bonus spawner. At build time the offers are loaded once and each kind's values are
 * written into its own panel, next to one shared remaining-time ring. Later calls keep no
 * pointers: the command and the status look up the spawner anew each time and use the first one
 * under the factory, while the check goes through every spawner it finds. The status joins two
 * sources, the spawner for items lying in the factory and the panels for bonuses already running.
 */
#include "arcade/bonus/BonusObjects.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "arcade/bonus/BonusIcons.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/BonusItemPanel.h"
#include "arcade/bonus/BonusItemRemainingTimePanelController.h"
#include "arcade/bonus/BonusOffers.h"
#include "arcade/bonus/BonusSpawner.h"
#include "arcade/bonus/SpawnPositions.h"
#include "arcade/production/FactoryStatus.h"
#include "engine/assets/Assets.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiFactory.h"

namespace ArcadeIdle::Scripts::BonusItems {

namespace {

using Game::BonusItemType;
using UI::Factory::Placement;
namespace Style = UI::Style;

// The order here is the order of the panels in BonusHudObjects and of the per-kind lines of the
// spawner check.
constexpr BonusItemType kKinds[] = {BonusItemType::Glove, BonusItemType::Skate, BonusItemType::Money,
                                    BonusItemType::Carrier};
constexpr glm::vec2 kCard{900.0f, 1080.0f};

// `value` to 1/`steps` (as a double, so that the JSON shows 4.6 rather than 4.599999904).
double Rounded(float value, double steps) {
    // The value is widened before it is scaled: 4.6f is 4.599999904, times 10 gives 45.99999904,
    // which rounds to 46, and 46 / 10 is the double printed as 4.6.
    return std::round(static_cast<double>(value) * steps) / steps;
}

// The match is exact, so "glove" does not pass for "Glove". On failure `out` is left unwritten, so
// callers may read it only after a true result.
bool ParseKind(const std::string& name, BonusItemType& out) {
    for (BonusItemType k : kKinds)
        if (Game::ToString(k) == name) {
            out = k;
            return true;
        }
    return false;
}

// The rewarded-ad mark on the accept button's top-right corner.
void MakeAdBadge(Engine::World& world, Engine::Transform* button) {
    Engine::UI::Image* badge = UI::Factory::MakeImage(
        world, "AdBadge", button, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {-8.0f, -16.0f}, {96.0f, 60.0f}},
        Style::DeepTeal, 24.0f);
    UI::Factory::MakeText(world, "Text", badge->transform, Placement::Stretch(), "AD",
                          {.fontSize = 40.0f, .color = Style::White, .bold = true});
}

// One kind's offer: a pop-up card with the icon, the minutes it lasts, what it gives, the accept button
// (a rewarded ad) and the refuse button.
BonusItemPanel* MakeOfferPanel(Engine::World& world, Engine::Transform* hud, BonusItemType type,
                               const BonusOffer& offer) {
    // The kind's name keeps the four panels apart: Skate gives the object BonusItemPanelSkate and
    // the title key BonusTitleSkate.
    const std::string kind(Game::ToString(type));
    UI::Factory::PopUp popUp = UI::Factory::MakePopUp(world, "BonusItemPanel" + kind, hud, kCard, 60.0f,
                                                      "BonusTitle" + kind, offer.title);
    Engine::Transform* card = popUp.card->transform;
    Engine::UI::Image* halo = UI::Factory::MakeCircle(
        world, "Halo", card, Placement::Top(390.0f, {380.0f, 380.0f}), {0.99f, 0.93f, 0.70f, 1.0f});
    Engine::UI::Image* icon = UI::Factory::MakeImage(
        world, "Icon", halo->transform, Placement::Centered({0.0f, 0.0f}, {300.0f, 300.0f}), Style::White);
    icon->preserveAspect = true;
    // The minutes the bonus lasts, on a badge at the halo's lower right (an instant bonus has none).
    Engine::UI::Image* badge =
        UI::Factory::MakeImage(world, "Duration", halo->transform,
                               Placement::Centered({150.0f, -140.0f}, {170.0f, 96.0f}), Style::Teal, 48.0f);
    // The text starts empty and is handed to the panel through durationText below, since the panel
    // writes it.
    Engine::UI::Text* duration =
        UI::Factory::MakeText(world, "Text", badge->transform, Placement::Stretch(), "",
                              {.fontSize = 60.0f, .color = Style::White, .bold = true});
    // Comparing with exactly zero works because the value is written, not computed: the built-in
    // Money offer has 0.0f and the loader accepts 0 from the content file. A short but positive
    // duration keeps its badge.
    if (offer.duration == 0.0f) badge->gameObject->SetActive(false);
    Engine::UI::Text* detail = UI::Factory::MakeText(
        world, "Detail", card, Placement::Top(690.0f, {kCard.x - 120.0f, 120.0f}), offer.detail,
        {.fontSize = Style::HeadingSize, .color = Style::Ink, .bold = true});
    Engine::UI::Button* accept = UI::Factory::MakeButton(
        world, "AcceptButton", card, Placement::Bottom(230.0f, {560.0f, 160.0f}), "GET IT");
    // The accept and refuse labels use one key for all kinds, unlike the title, whose key is made
    // per kind.
    UI::Factory::LocalizeLabel(*accept, "BonusAccept", "GET IT");
    MakeAdBadge(world, accept->transform);
    Engine::UI::Button* refuse =
        UI::Factory::MakeButton(world, "RefuseButton", card, Placement::Bottom(80.0f, {420.0f, 100.0f}),
                                "NO, THANKS", Style::Clear, Style::Teal);
    UI::Factory::LocalizeLabel(*refuse, "BonusRefuse", "NO, THANKS");

    // The fields from here on have to be filled before the root is activated at the end, because
    // Awake takes what it writes from them.
    auto* panel = popUp.root->AddComponent<BonusItemPanel>();
    panel->bonusItemType = type;
    panel->data = {BonusIcon(world, offer.icon), offer.amount, offer.duration};
    panel->durationText = duration;
    panel->detailText = detail;
    panel->prefix = offer.prefix;
    panel->icon = icon;
    panel->acceptButton = accept;
    panel->refuseButton = refuse;
    panel->closeButton = popUp.close;
    popUp.root->SetActive(true);  // Awake writes the texts and hides the panel
    return panel;
}

// The remaining-time indicator: the bonus's icon inside a gold ring that empties clockwise.
BonusItemRemainingTimePanelController* MakeRemainingTime(Engine::World& world, Engine::Transform* hud) {
    // The indicator is a stack of siblings, made from back to front: dark disc, gold ring, pale
    // disc, icon. Changing the order of creation would change what covers what.
    Engine::GameObject* go = UI::Factory::MakeRect(
        world, "BonusRemainingTime", hud,
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -560.0f}, {190.0f, 190.0f}});
    auto* group = go->AddComponent<Engine::UI::CanvasGroup>();
    // The indicator only shows something, so it takes no input and lets touches through to
    // whatever lies beneath it.
    group->interactable = false;
    group->blocksRaycasts = false;
    UI::Factory::MakeCircle(world, "Back", go->transform, Placement::Stretch(), {0.0f, 0.0f, 0.0f, 0.45f});
    Engine::UI::Image* ring = UI::Factory::MakeCircle(world, "RemainingTime", go->transform,
                                                      Placement::Inset({6.0f, 6.0f}), Style::Gold);
    ring->type = Engine::UI::Image::Type::Filled;
    ring->fillMethod = Engine::UI::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;  // the gold runs from 12 o'clock; what is left of it is the time left
    ring->fillClockwise = true;
    // This disc covers the middle of the gold one and so makes a ring of it: inset 26 against 6
    // leaves a gold band 20 units wide.
    UI::Factory::MakeCircle(world, "Inner", go->transform, Placement::Inset({26.0f, 26.0f}),
                            {0.99f, 0.96f, 0.85f, 1.0f});
    Engine::UI::Image* icon =
        UI::Factory::MakeImage(world, "Icon", go->transform, Placement::Inset({38.0f, 38.0f}), Style::White);
    icon->preserveAspect = true;
    auto* controller = go->AddComponent<BonusItemRemainingTimePanelController>();
    controller->icon = icon;
    controller->remainingTime = ring;
    controller->canvasGroup = group;
    // Called after the three references are set, so the controller has them whatever it touches.
    // The indicator starts out deactivated.
    controller->DeactivatePanel();
    return controller;
}

// Null when no factory is loaded or when it holds no spawner. The pointer is meant for immediate
// use; it is looked up again on each run of the command.
BonusSpawner* FindSpawner() {
    const Engine::GameObject* factory = FindFactory();
    if (!factory) return nullptr;
    const auto spawners = factory->GetComponentsInChildren<BonusSpawner>();
    return spawners.empty() ? nullptr : spawners.front();
}

}  // namespace

// The handler captures nothing and finds the factory when it runs, so the command can be
// registered before a factory is loaded; until then it answers with a failure.
void RegisterBonusCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "bonus",
        "bonus [spawn KIND]: the factory's live bonus items and running bonuses; with spawn, puts an item "
        "of KIND (Glove, Skate, Money, Carrier) on its spot now, within the spawner's limits",
        [](const Engine::Console::Args& a) {
            const Engine::GameObject* factory = FindFactory();
            BonusSpawner* spawner = FindSpawner();
            if (!factory || !spawner)
                return Engine::CommandResult::Fail("the factory's bonus spawner is not loaded");
            if (a.empty()) return Engine::CommandResult::Ok(BonusStatus(*factory));
            // `type` has no value until ParseKind succeeds. The argument count is tested first, so
            // a[0] and a[1] exist when they are read, and ParseKind comes last, so passing this
            // test means `type` is set.
            BonusItemType type;
            if (a.size() != 2 || a[0] != "spawn" || !ParseKind(a[1], type))
                return Engine::CommandResult::Fail("usage: bonus [spawn Glove|Skate|Money|Carrier]");
            // Spawn checks neither the total nor the count per kind and simply adds one, so both
            // limits have to be tested before it, as PickKind does for the timed attempts.
            if (spawner->GetTotalCount() >= BonusSpawner::MaxLiveItems)
                return Engine::CommandResult::Fail("three bonus items are live already");
            // Looked up with find, because indexing would add an entry, and PickKind takes an
            // entry to mean that the kind has a template. A kind without an entry passes here and
            // is turned down by Spawn.
            if (const auto live = spawner->bonusCounts.find(type);
                live != spawner->bonusCounts.end() && live->second > 0)
                return Engine::CommandResult::Fail("a " + a[1] + " item is live already");
            BonusItemBase* item = spawner->Spawn(type);
            // A null result leaves the counts as they were, so a failed command does not use up
            // one of the live places.
            if (!item) return Engine::CommandResult::Fail("the spawner has no template or spot for " + a[1]);
            return Engine::CommandResult::Ok(BonusStatus(*factory));
        });
}

// Without a HUD the result is empty: no panels, a null indicator, and the offers are not even
// read. The pointers in the result do not own the objects.
BonusHudObjects BuildBonusHud(Engine::World& world, Engine::Transform* hud) {
    BonusHudObjects objects;
    if (!hud) return objects;
    // Loading gives a usable offer for each kind even when the content file is missing or faulty,
    // so problems are only logged and all four panels are still built.
    const BonusOffers offers = LoadBonusOffers(world.Get<Engine::Assets>());
    for (const std::string& problem : offers.problems)
        Engine::Log::Error(problem);
    objects.remainingTime = MakeRemainingTime(world, hud);
    for (BonusItemType type : kKinds)
        objects.panels.push_back(MakeOfferPanel(world, hud, type, offers.Of(type)));
    return objects;
}

// All three keys are present in every answer: without a spawner "items" is empty and "nextAttempt"
// is 0, and without a current world "active" is empty. "nextAttempt" stands still while the
// tutorial holds the spawner back, because its countdown is not running then.
nlohmann::json BonusStatus(const Engine::GameObject& factory) {
    nlohmann::json items = nlohmann::json::array();
    nlohmann::json status = nlohmann::json::object();
    const auto spawners = factory.GetComponentsInChildren<BonusSpawner>();
    const BonusSpawner* spawner = spawners.empty() ? nullptr : spawners.front();
    if (spawner)
        for (const BonusItemBase* item : spawner->LiveItems()) {
            // The world position is turned into the factory's own space, so it does not depend on
            // where the factory stands. Only x and z are listed, to two decimals; the height is
            // left out.
            const glm::vec3 p = factory.transform->InverseTransformPoint(item->transform->Position());
            items.push_back({{"kind", Game::ToString(item->bonusItemType)},
                             {"position", {Rounded(p.x, 100.0), Rounded(p.z, 100.0)}},
                             {"secondsLeft", Rounded(item->SecondsLeft(), 10.0)}});
        }
    nlohmann::json active = nlohmann::json::array();
    // Passing true takes in inactive panels as well, which matters because a panel hides itself in
    // Awake. One panel can add several entries of the same kind, one for each running time it
    // reports.
    if (Engine::World* world = Engine::World::Current())
        for (const BonusItemPanel* panel : world->FindObjectsOfType<BonusItemPanel>(true))
            for (float left : panel->ActiveSecondsLeft())
                active.push_back(
                    {{"kind", Game::ToString(panel->bonusItemType)}, {"secondsLeft", Rounded(left, 10.0)}});
    status["items"] = items;
    status["active"] = active;
    status["nextAttempt"] = spawner ? Rounded(spawner->TimeToNextAttempt(), 10.0) : 0.0;
    return status;
}

// An empty result means no problems, and is also what a factory without any spawner gives.
std::vector<std::string> CheckBonusSpawner(const Engine::GameObject& factory, std::string_view file,
                                           std::string_view prefix) {
    std::vector<std::string> problems;
    for (const BonusSpawner* spawner : factory.GetComponentsInChildren<BonusSpawner>(true)) {
        std::string path = spawner->gameObject->Path();
        // rfind with position 0 tests only the start of the path. With the prefix "Factory/" the
        // path "Factory/Bonus" is reported as "Bonus"; an empty prefix leaves the path whole.
        if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
        auto report = [&](const std::string& what) {
            problems.push_back(std::string(file) + ": object '" + path + "': " + what);
        };
        // The authored interval is asked for because Awake may already have put the default in its
        // place. An authored (40, 20) fails since the maximum is below the minimum, and is
        // reported as "got 40, 20".
        if (const glm::vec2 range = spawner->AuthoredSpawnDurationRange(); !BonusSpawner::IsSoundRange(range))
            report("BonusSpawner's spawnDurationRange must be (min, max) with 0 < min <= max (got " +
                   ShortNumber(range.x) + ", " + ShortNumber(range.y) + "); the default " +
                   ShortNumber(BonusSpawner::DefaultSpawnDurationRange.x) + " to " +
                   ShortNumber(BonusSpawner::DefaultSpawnDurationRange.y) + " s is used");
        for (BonusItemType type : kKinds) {
            const size_t i = static_cast<size_t>(type);
            const std::string kind(Game::ToString(type));
            // A kind without a template gets this one line and no more. Skipping the rest also
            // keeps the index valid for the template lookup further down.
            if (i >= spawner->bonusTemplates.size() || spawner->bonusTemplates[i].Empty()) {
                report("BonusSpawner has no template for " + kind + " (bonusTemplates[" + std::to_string(i) +
                       "]); that kind never spawns");
                continue;
            }
            // The same conditions as in BonusSpawner::SpotOf, which uses the first spot only: an
            // unset first entry is a problem even if later ones are filled.
            const SpawnPositions* spots =
                i < spawner->bonusSpawnPositions.size() ? spawner->bonusSpawnPositions[i].Get() : nullptr;
            if (!spots || spots->positions.empty() || !spots->positions.front())
                report("BonusSpawner has no spot for " + kind + " (bonusSpawnPositions[" + std::to_string(i) +
                       "]); that kind never spawns");
            // A reference can be filled in and still lead to no prefab, so it is resolved here as
            // well as tested for being empty.
            const auto prefab = spawner->bonusTemplates[i].Get();
            if (!prefab) report("BonusSpawner's template for " + kind + " does not load");
        }
    }
    return problems;
}

}  // namespace ArcadeIdle::Scripts::BonusItems
