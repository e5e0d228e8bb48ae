/*
 * Translates the running tutorial step into one ask: a pad to stand on, a machine to run, a button
 * to press or a free upgrade to take. AskOfTutorial finds the current step, tells its kind by
 * dynamic_cast and checks, partly through the helpers above it, that the action is possible right
 * now. If it is not, the ask comes back empty. Nothing is remembered between calls, so the ask
 * follows the game's state as it changes.
 */
#include "app/ArcadeBotTutorial.h"

#include <algorithm>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/stacks/StackCollectArea.h"
#include "arcade/stacks/StackGetArea.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/tutorial/TutorialStatus.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "meta/CurrencySaveController.h"

namespace App {

namespace {

using namespace ArcadeIdle::Scripts;
using Kind = TutorialAsk::Kind;

/// The pad of the pile `pile` that hands items out, or null.
Engine::GameObject* TakePad(const Stack::StackBase* pile) {
    if (!pile) return nullptr;
    // The areas sit on the pile's own object, but each names the pile it serves, so one that names
    // another pile or has no activation area is passed over.
    for (auto* get : pile->gameObject->GetComponents<Stack::StackGetArea>())
        if (get->stackBase.Get() == pile && get->activationArea) return get->activationArea->gameObject;
    return nullptr;
}

/// The pad that drops items onto `pile`, or null.
Engine::GameObject* DropPad(const Stack::StackBase* pile) {
    if (!pile) return nullptr;
    for (auto* drop : pile->gameObject->GetComponents<Stack::StackCollectArea>())
        if (drop->stackBase.Get() == pile && drop->activationArea) return drop->activationArea->gameObject;
    return nullptr;
}

// One fitting item is enough, whatever else is carried. Empty hands, or a pile with no acceptable
// types, give false.
bool CarriesFor(const Stack::PlayerStack& carried, const Stack::StackBase& pile) {
    for (int i = 0; i < carried.GetCount(); ++i)
        if (const auto* item = carried.Get(i))
            if (std::find(pile.acceptableTypes.begin(), pile.acceptableTypes.end(), item->collectableType) !=
                pile.acceptableTypes.end())
                return true;
    return false;
}

// Money is answered before the space check, so it can be collected with a full stack, while other
// goods need room. A null pile is fine here, because TakePad then returns null.
TutorialAsk Take(const Stack::StackBase* pile, const Stack::PlayerStack& carried) {
    Engine::GameObject* pad = TakePad(pile);
    if (!pad || !pile->HasCollectable()) return {};
    if (pile->collectableType == Game::CollectableType::Money) return {Kind::Collect, pad};
    return carried.HasSpace() ? TutorialAsk{Kind::Take, pad} : TutorialAsk{};
}

TutorialAsk Pay(const UnlockSystem::UnlockItem* item, const Engine::Transform* target) {
    const double balance =
        Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
    if (!item || !target || item->isUnlocked || !item->gameObject->ActiveInHierarchy() || balance < 1.0)
        return {};
    return {Kind::Pay, target->gameObject};
}

}  // namespace

TutorialAsk AskOfTutorial(const Engine::World& world, const Engine::GameObject& factory,
                          const Stack::PlayerStack& carried) {
    const Managers::TutorialManager* manager = ArcadeIdle::FindTutorialManager(factory);
    const Tutorial* step = manager ? manager->CurrentTutorial() : nullptr;
    // A step that is current but not yet started, or already finished, asks for nothing.
    if (!step || !step->started || step->finished) return {};
    if (const auto* s = dynamic_cast<const CollectableTutorial*>(step)) {
        const Engine::Transform* point = s->movePoint.Get();
        return point ? Take(point->gameObject->GetComponent<Stack::StackBase>(), carried) : TutorialAsk{};
    }
    if (const auto* s = dynamic_cast<const TransferCollectableTutorial*>(step)) {
        const Stack::StackBase* pile = s->stackBase.Get();
        // Without a fitting item in hand the ask is empty, so the bot is not sent to the pad for
        // nothing.
        if (!pile || !CarriesFor(carried, *pile)) return {};
        Engine::GameObject* pad = DropPad(pile);
        return pad ? TutorialAsk{Kind::Drop, pad} : TutorialAsk{};
    }
    if (const auto* s = dynamic_cast<const GetFromStackTutorial*>(step))
        return Take(s->stackBase.Get(), carried);
    if (const auto* s = dynamic_cast<const ProducerTutorial*>(step)) {
        ProductionLine::ProductionLineBase* machine = s->productionLineBase.Get();
        const Stack::StackBase* in = machine ? machine->inputStack.Get() : nullptr;
        // An empty input pile does not end the ask while the machine is working: 0 items and
        // working still returns the machine, 0 items and idle returns nothing.
        if (!machine || !machine->workerArea || !in || (in->GetCount() == 0 && !machine->IsWorking()))
            return {};
        return {Kind::RunMachine, machine->workerArea->gameObject, machine};
    }
    // These kinds differ only in type here; Pay handles a null item or target.
    if (dynamic_cast<const UnlockTutorial*>(step) || dynamic_cast<const UnlockTutorialGold*>(step) ||
        dynamic_cast<const UnlockWorkerTutorial*>(step))
        return Pay(step->Unlockable(), step->Target());
    if (dynamic_cast<const OpenUpgradePanelTutorial*>(step)) {
        const auto* hud = world.FindObjectOfType<ArcadeGameplayPanel>();
        const Engine::UI::Button* button = hud ? hud->arcadeUpgradeButton.Get() : nullptr;
        // A non-null button implies a non-null `hud`, so the order of these tests matters. The
        // press is asked for only while the button is highlighted and active.
        if (!button || !hud->IsUpgradeButtonHighlighted() || !button->gameObject->ActiveInHierarchy())
            return {};
        TutorialAsk ask{Kind::PressButton};
        ask.button = button->gameObject->Path();
        return ask;
    }
    if (dynamic_cast<const UpgradeTutorial*>(step)) {
        // The press that finished the step before opened the info panel; the round at the panel starts
        // from the HUD's button, which the open panel covers, so the panel is closed first.
        const auto* info =
            world.FindObjectOfType<::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelController>(true);
        const Engine::UI::Button* quit = info && info->IsShown() ? info->quitButton.Get() : nullptr;
        // An open panel therefore takes two asks: first the press on its quit button, then, once
        // it no longer shows, the free upgrade.
        if (!quit) return {Kind::TakeFreeUpgrade};
        TutorialAsk ask{Kind::PressButton};
        ask.button = quit->gameObject->Path();
        return ask;
    }
    // Any other kind of step gives an empty ask.
    return {};
}

int TutorialProgress() {
    return Managers::TutorialManager::unlockIndex;
}

}  // namespace App
