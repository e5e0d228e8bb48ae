#pragma once
// One marker of the level progress strip: a level number, or a bonus level's icon with the boss label;
// the current level's marker also carries the pin and its shine.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Texture;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Game {

class BossUIItem : public Engine::Component {
public:
    /// The label shown on bonus levels.
    Engine::Ref<Engine::GameObject> bossText;
    /// The bonus level's icon.
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Image> diamondIcon;
    /// The level number.
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Image> pin;
    Engine::Ref<Engine::UI::Image> shine;
    /// Covers the marker of a level already played (a tick on green).
    Engine::Ref<Engine::UI::Image> doneMark;

    /// A boss marker: the icon (showing `levelBossIcon`; null keeps the icon's picture) and the label; no
    /// number, no pin.
    void SetBossLevel(std::shared_ptr<Engine::Texture> levelBossIcon);
    /// A number marker showing `currentLevelCount`; no icons, no pin.
    void SetDefaultLevel(int currentLevelCount);
    /// Only the diamond icon.
    void SetDiamondLevel();
    /// Shows the pin and its shine.
    void ActivatePin();
    /// Hides the pin and its shine.
    void DeactivatePin();
    /// Shows or hides the finished mark.
    void SetDone(bool done);
};

}  // namespace Game
