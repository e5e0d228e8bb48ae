/*
 * Each call to Decide turns the state of the offer panels and live items into one answer: wait,
 * walk to a point, or neither. Open panels come first, and items are considered only when no panel
 * is shown and an ad is ready. Granted bonuses arrive separately, through an event that feeds the
 * tally Begin clears, so a click on accept adds nothing by itself.
 */
#include "app/ArcadeBotBonus.h"

#include <cmath>
#include <limits>

#include "ads/TavlinSDKManager.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/BonusItemDataContainer.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/BonusItemPanel.h"
#include "arcade/bonus/BonusSpawner.h"
#include "arcade/production/FactoryStatus.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/EventManager.h"

namespace App {

namespace {

using ArcadeIdle::Scripts::BonusItems::BonusItemBase;
using ArcadeIdle::Scripts::BonusItems::BonusItemPanel;
using ArcadeIdle::Scripts::BonusItems::BonusSpawner;

bool RewardedReady() {
    const TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    return ads && ads->HasRewarded();
}

}  // namespace

ArcadeBotBonus::ArcadeBotBonus(Engine::World& world, Engine::Console& console)
    : _world(world), _console(console) {
    _token = Game::EventManager::ActivateBonus.Subscribe(
        [this](Game::BonusItemType type, const Game::BonusItemDataContainer&) { Count(type); });
}

// The handler captures `this`, so it must be gone before the object is.
ArcadeBotBonus::~ArcadeBotBonus() {
    Game::EventManager::ActivateBonus.Unsubscribe(_token);
}

void ArcadeBotBonus::Begin() {
    _taken = nlohmann::json::object();
    _target = {};
}

// A kind not seen yet reads as 0, so the first grant stores 1 and the second 2.
void ArcadeBotBonus::Count(Game::BonusItemType type) {
    const std::string kind(Game::ToString(type));
    _taken[kind] = _taken.value(kind, 0) + 1;
}

void ArcadeBotBonus::FindParts() {
    // The first reference stands for the whole list: the scan repeats only while the list is empty
    // or that panel is gone.
    if (_panels.empty() || !_panels.front())
        for (BonusItemPanel* panel : _world.FindObjectsOfType<BonusItemPanel>(true))
            _panels.emplace_back(panel);
    if (!_spawner)
        if (const Engine::GameObject* factory = ArcadeIdle::FindFactory()) {
            const auto spawners = factory->GetComponentsInChildren<BonusSpawner>();
            if (!spawners.empty()) _spawner = spawners.front();
        }
}

ArcadeBotBonus::Decision ArcadeBotBonus::Decide() {
    Decision decision;
    FindParts();
    // An open offer: its own buttons answer it.
    for (const Engine::Ref<BonusItemPanel>& ref : _panels) {
        BonusItemPanel* panel = ref.Get();
        if (!panel || !panel->IsShown()) continue;
        decision.wait = true;
        const Engine::UI::CanvasGroup* group = panel->GetCanvasGroup();
        if (!group || !group->interactable) return decision;  // its ad is playing
        // Readiness is asked at the moment of answering, so an offer reached with an ad ready is
        // still refused if the ad has gone since.
        Engine::UI::Button* button = RewardedReady() ? panel->acceptButton.Get() : panel->refuseButton.Get();
        if (button) _console.ExecuteJson("click " + button->gameObject->Path());
        return decision;
    }
    // This check must follow the panel loop, or an offer left open without an ad would never be
    // refused.
    if (!RewardedReady()) return decision;
    BonusSpawner* spawner = _spawner.Get();
    auto* handler = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
    if (!spawner || !handler) return decision;
    // Keep to the chosen item while it stands; otherwise take the nearest.
    const std::vector<BonusItemBase*> items = spawner->LiveItems();
    BonusItemBase* target = _target.Get();
    if (!target || target->IsTaken()) {
        target = nullptr;
        float best = std::numeric_limits<float>::max();
        const glm::vec3 at = handler->transform->Position();
        for (BonusItemBase* item : items) {
            const glm::vec3 p = item->transform->Position();
            // Distance ignores height: offsets of 3 in x and 4 in z give 5 whatever the y. On a
            // tie the earlier item stays.
            const float d = std::hypot(p.x - at.x, p.z - at.z);
            if (d < best) {
                best = d;
                target = item;
            }
        }
        // With no live items this stores null, and the goal stays unset.
        _target = target;
    }
    if (target) decision.goal = target->transform->Position();
    return decision;
}

}  // namespace App
