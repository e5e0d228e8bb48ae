/*
 * Forwards a pointer press to the game manager's connection check, and ignores it while no manager
 * instance exists.
 */
#include "ui/TapToStart.h"

#include "engine/core/ReflectionBuilder.h"
#include "game/GameManager.h"

MM_REFLECT(UI::TapToStart, "TapToStart") {
    type.Base<Engine::Component>();
}

namespace UI {

void TapToStart::OnPointerDown(Engine::UI::PointerEventData&) {
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->CheckConnectionAndStartGameplay();
}

}  // namespace UI
