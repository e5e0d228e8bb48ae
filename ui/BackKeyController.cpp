/*
 * Turns a press of the back key into at most one action. Update polls the key and hands the press
 * to OnBack, which first gives way to a full-screen ad or a focused text field, then lets
 * CloseTopPanel try, and only then looks at the game state. Each stage returns as soon as it has
 * acted, so the order of the checks is the priority. The controller keeps no state between
 * presses: what is open is read afresh from the UI nodes and the game manager.
 */
#include "ui/BackKeyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "ui/components/BackAction.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/MainMenu.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/QuitConfirmPanel.h"

MM_REFLECT(UI::BackKeyController, "BackKeyController") {
    using T = UI::BackKeyController;
    type.Base<Engine::Component>()
        .Field("pausePanel", &T::pausePanel, Engine::FieldRequired)
        .Field("quitPanel", &T::quitPanel, Engine::FieldRequired)
        .Field("bottomMenu", &T::bottomMenu);
}

namespace UI {

void BackKeyController::Update() {
    if (GetWorld().Get<Engine::Input>().GetKeyDown(Key)) OnBack();
}

bool BackKeyController::OnBack() {
    Engine::World& world = GetWorld();
    // Find may give null, so a world without an ad service or event system just skips that check.
    if (const Engine::AdNetwork* ads = world.Find<Engine::AdNetwork>(); ads && ads->IsFullscreenAdShowing())
        return false;
    if (Engine::UI::EventSystem* events = world.Find<Engine::UI::EventSystem>())
        if (Engine::GameObject* selected = events->CurrentSelectedGameObject())
            if (auto* field = selected->GetComponent<Engine::UI::InputField>(); field && field->IsFocused())
                return false;
    // Must come before the state switch: with a closable panel open during a run, the press closes
    // that panel instead of reaching Pause.
    if (CloseTopPanel()) return true;
    Game::GameManager* manager = Game::GameManager::Instance;
    if (!manager) return false;
    switch (manager->CurrentGameState()) {
        case Game::GameState::Gameplay: {
            Game::GameplayController* gameplay = manager->gameplayController.Get();
            Panels::PausePanel* pause = pausePanel.Get();
            if (!gameplay || !gameplay->IsActive() || !pause) return false;
            pause->Pause();
            return true;
        }
        case Game::GameState::Menu: {
            // With no bottom menu, no active panel, or the main menu already active, control falls
            // through to the quit question.
            if (BottomMenuController* bottom = bottomMenu.Get();
                bottom && bottom->ActivePanel() && bottom->ActivePanel() != bottom->mainMenu.Get()) {
                bottom->OnClickMenuButton();
                return true;
            }
            Panels::QuitConfirmPanel* quit = quitPanel.Get();
            if (!quit) return false;
            quit->ShowPanel();
            return true;
        }
        default:
            return false;
    }
}

bool BackKeyController::CloseTopPanel() {
    Engine::World& world = GetWorld();
    Engine::UI::UiSystem& ui = world.Get<Engine::UI::UiSystem>();
    Engine::UI::EventSystem& events = world.Get<Engine::UI::EventSystem>();
    // Runs before the screen size and nodes are read, so the tests below work on the current
    // layout.
    ui.Refresh();
    const glm::vec2 screen = ui.ScreenSize();
    Engine::UI::Button* top = nullptr;
    for (const Engine::UI::UiNode& node : ui.Nodes()) {
        if (!node.rect || node.alpha <= 0.0f || !node.interactable) continue;
        auto* action = node.gameObject->GetComponent<BackAction>();
        if (!action) continue;
        Engine::UI::Button* button = action->Target();
        if (!button || !button->gameObject->ActiveInHierarchy() || !button->IsInteractable()) continue;
        const glm::vec2 centre = node.bounds.Center();
        // Skips buttons parked off screen: a centre at x = -780 fails, while one exactly on the
        // edge, x = 0, still counts.
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y) continue;
        // A button another control covers belongs to a panel under the top one.
        const Engine::UI::RaycastResult hit = events.Raycast(centre);
        if (!hit.IsValid()) continue;
        // The hit may be a child of the button, such as its label, so the walk climbs the parents
        // until it meets the button or runs out.
        for (Engine::Transform* t = hit.gameObject->transform; t; t = t->Parent())
            if (t->gameObject == button->gameObject) {
                // Later matches overwrite earlier ones, so the last uncovered button in node order
                // wins; the break leaves only the parent walk.
                top = button;
                break;
            }
    }
    if (!top) return false;
    top->Press();
    return true;
}

}  // namespace UI
