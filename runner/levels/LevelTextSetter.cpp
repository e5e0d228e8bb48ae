/*
 * Shows the saved level counter in a label through one method, UpdateText, which the enable hook
 * and the game state event both call; the number is read afresh from LevelSaveData each time, so
 * no copy is held here.
 */
#include "runner/levels/LevelTextSetter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"

MM_REFLECT(Game::LevelTextSetter, "LevelTextSetter") {
    type.Base<Engine::Component>().Field("text", &Game::LevelTextSetter::text);
}

namespace Game {

void LevelTextSetter::Awake() {
    if (!text) text = gameObject->GetComponent<Engine::UI::Text>();
    if (!text) Engine::Log::Error("LevelTextSetter on '", gameObject->Name(), "': no text label");
    EventManager::GameStateChanged.Subscribe(this, &LevelTextSetter::OnGameStateChanged);
}

void LevelTextSetter::OnEnable() {
    UpdateText();
}

void LevelTextSetter::UpdateText() {
    // Tested at each write because Awake subscribes to the event even when it found no label.
    if (Engine::UI::Text* label = text.Get())
        label->text = " " + std::to_string(Save::LevelSaveData::GetLevel());
}

void LevelTextSetter::OnGameStateChanged(GameState, GameState) {
    UpdateText();
}

}  // namespace Game
