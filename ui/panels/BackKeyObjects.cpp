/*
 * Sweeps the canvas for buttons that already mean "close", then builds the pause and quit dialogs
 * and a controller that points at both. The sweep runs first, so the dialogs' own back buttons are
 * marked by hand as they are made. Each dialog stays inactive until its links are filled, and is
 * then switched on and off once so that it wakes up. The settings panel is moved between the two
 * builds, which puts it after the pause panel among the canvas's children.
 */
#include "ui/panels/BackKeyObjects.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/EventManager.h"
#include "ui/BackKeyController.h"
#include "ui/UiFactory.h"
#include "ui/components/BackAction.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/panels/DialogCard.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/QuitConfirmPanel.h"
#include "ui/panels/SettingsPanel.h"

namespace UI {

namespace {

using Factory::Placement;

// A panel object filling `parent`, inactive while it is built so that its Awake sees its fields.
template <class P>
P* MakeHiddenPanel(Engine::World& world, const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Factory::MakeRect(world, name, parent, Placement::Stretch());
    // Needed before the component is added: PausePanel's Awake, for one, subscribes to buttons
    // that the builder links after this function returns.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    return go->AddComponent<P>();
}

// Accepts null and adds at most one BackAction, so marking a button again changes nothing.
void MarkBack(Engine::UI::Button* button) {
    if (button && !button->gameObject->GetComponent<BackAction>())
        button->gameObject->AddComponent<BackAction>();
}

// The buttons that close their panel, by name: anywhere, or only inside the named panel (where the
// name means "close" there and something else elsewhere).
struct CloseButtonName {
    std::string_view panel;  // empty: any panel
    std::string_view name;
};
constexpr CloseButtonName kCloseButtons[] = {
    {"", "CloseButton"},
    {"", "BackButton"},
    {"", "NoThanksButton"},
    {"LeaderboardPanel", "ContinueButton"},
    {"LeaderboardPanel", "ApplyButton"},
};

// The walk starts at `t` itself and ends at the root, so nesting depth inside the panel does not
// matter.
bool Inside(const Engine::Transform* t, std::string_view panel) {
    for (; t; t = t->Parent())
        if (t->gameObject->Name() == panel) return true;
    return false;
}

// Every close or back button under `root`.
void MarkCloseButtons(Engine::Transform* root) {
    for (Engine::UI::Button* button : root->gameObject->GetComponentsInChildren<Engine::UI::Button>(true)) {
        const std::string_view name = button->gameObject->Name();
        for (const CloseButtonName& entry : kCloseButtons)
            if (name == entry.name && (entry.panel.empty() || Inside(button->transform, entry.panel))) {
                MarkBack(button);
                break;
            }
    }
}

}  // namespace

BackKeyObjects BuildBackKeyObjects(Engine::World& world, Engine::Transform* canvas,
                                   Panels::SettingsPanel* settingsPanel, BottomMenuController* bottomMenu) {
    BackKeyObjects objects;
    if (!canvas) return objects;
    MarkCloseButtons(canvas);

    auto* pause = MakeHiddenPanel<Panels::PausePanel>(world, "PausePanel", canvas);
    // With buttonsHeight 0.78 and the title starting at 0.80, the body is left with 2 % of the
    // card's height; this dialog puts nothing in it.
    Panels::DialogParts card = Panels::MakeDialog(
        world, pause->transform, "PAUSED",
        {.anchorMin = {0.08f, 0.33f}, .anchorMax = {0.92f, 0.67f}, .buttonsHeight = 0.78f});
    pause->resumeButton = Panels::AddDialogButton(world, card, "ResumeButton", "RESUME");
    pause->settingsButton = Panels::AddDialogButton(world, card, "SettingsButton", "SETTINGS", Style::Teal);
    pause->menuButton = Panels::AddDialogButton(world, card, "MenuButton", "MENU", Style::Teal);
    pause->settingsPanel = settingsPanel;
    MarkBack(pause->resumeButton.Get());

    if (settingsPanel) {
        // Over the pause panel, so that it opens during a run too.
        settingsPanel->transform->SetParent(canvas, false);
        settingsPanel->transform->SetAsLastSibling();
        // The callback captures a copy of this Ref and checks Get() at each state change, instead
        // of holding the raw pointer.
        Engine::Ref<Panels::SettingsPanel> settings(settingsPanel);
        Game::EventManager::GameStateChanged.Subscribe(
            [settings](Game::GameState, Game::GameState) {
                if (Panels::SettingsPanel* s = settings.Get(); s && s->IsShown()) s->HidePanel(false);
            },
            settingsPanel);
    }

    auto* quit = MakeHiddenPanel<Panels::QuitConfirmPanel>(world, "QuitConfirmPanel", canvas);
    // The unset fields keep their defaults, so the card spans 0.34 to 0.72 of the canvas height
    // and the body 0.55 to 0.80 of the card, room for the line of text below.
    Panels::DialogParts question =
        Panels::MakeDialog(world, quit->transform, "QUIT THE GAME?", {.anchorMin = {0.08f, 0.34f}});
    Factory::MakeText(world, "Info", question.body, Placement::Stretch(), "Your progress is saved.",
                      {.fontSize = Style::BodySize, .color = Style::Ink});
    quit->stayButton = Panels::AddDialogButton(world, question, "StayButton", "STAY");
    quit->quitButton = Panels::AddDialogButton(world, question, "QuitButton", "QUIT", Style::Teal);
    MarkBack(quit->stayButton.Get());

    // Activation runs Awake, where PausePanel subscribes its click handlers, so this has to follow
    // the button links above. Switching off again leaves both dialogs hidden until they are shown.
    for (Engine::GameObject* go : {pause->gameObject, quit->gameObject}) {
        go->SetActive(true);
        go->SetActive(false);
    }

    auto* controller = world.CreateGameObject("BackKeyController")->AddComponent<BackKeyController>();
    controller->pausePanel = pause;
    controller->quitPanel = quit;
    controller->bottomMenu = bottomMenu;
    objects.controller = controller;
    objects.pausePanel = pause;
    objects.quitPanel = quit;
    return objects;
}

}  // namespace UI
