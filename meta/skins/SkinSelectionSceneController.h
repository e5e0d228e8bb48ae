#pragma once
// The turntable of the skin selection scene: one inactive model per skin under `placementPosition`;
// showing skin i activates model i alone. While the strip is not dragged, a finger held on the screen
// turns the turntable about its vertical axis by −25 degrees per inch it moves sideways. It registers
// itself with the gameplay controller when created; ending the selection raises
// PlayerSkinSelectionEnded (the arcade character then dresses in the worn skin) and hides the turntable.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/FlowContracts.h"

namespace ArcadeIdle::Data {
struct PlayerSkinsData;
}

namespace Meta {

class SkinSelectionSceneController : public Game::SkinSelectionSceneControllerBase {
public:
    /// Degrees the turntable turns per inch of sideways finger movement.
    static constexpr float DegreesPerInch = -25.0f;

    /// The turntable the models stand on.
    Engine::Ref<Engine::Transform> placementPosition;
    std::shared_ptr<const ArcadeIdle::Data::PlayerSkinsData> skinsData;
    /// One model per skin, in catalogue order (null where a model could not be made).
    std::vector<Engine::Ref<Engine::GameObject>> skinPreviews;

    /// Shows skin `index`'s model alone.
    void ShowSkin(int index);
    /// The skin shown, or −1.
    int ShownSkin() const { return _shown; }

    void EndSkinSelection() override;

    /// Registers with the gameplay controller and makes the models.
    void Awake() override;
    void OnDestroy() override;
    /// Turns the turntable with the finger.
    void Update() override;

private:
    int _shown = -1;
};

}  // namespace Meta
