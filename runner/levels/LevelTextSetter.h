#pragma once
// Keeps a label on the level number: on every game state change, and whenever the label is switched on
// (a panel that shows it opens after the state change it follows), its text becomes " " followed by the
// persisted level counter.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace Engine::UI {
class Text;
}

namespace Game {

class LevelTextSetter : public Engine::Component {
public:
    // Serialised fields.
    /// The label written; null uses the Text on this object (logged when there is none).
    Engine::Ref<Engine::UI::Text> text;

    /// Finds the label and subscribes to the game state changes.
    void Awake() override;
    /// Writes the level counter: a label that was off missed the state changes meanwhile.
    void OnEnable() override;
    /// Writes " <level counter>" into the label.
    void UpdateText();

private:
    void OnGameStateChanged(GameState oldGameState, GameState newGameState);
};

}  // namespace Game
