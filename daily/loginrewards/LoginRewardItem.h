#pragma once
// One day's tile of the login reward panel. The panel's controller fills it from the reward table and
// the number of days claimed; the tile itself only holds its parts.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Daily {

class LoginRewardItem : public Engine::Component {
public:
    /// The day's number.
    Engine::Ref<Engine::UI::Text> dayText;
    /// The reward's amount.
    Engine::Ref<Engine::UI::Text> amountText;
    /// The reward's icon.
    Engine::Ref<Engine::UI::Image> iconImage;
    /// The mark of a claimed day.
    Engine::Ref<Engine::UI::Image> claimedIconImage;
    /// The glow around the next day to claim.
    Engine::Ref<Engine::GameObject> nextRewardGlow;
    /// The tile's face.
    Engine::Ref<Engine::UI::Image> backgroundImage;
};

}  // namespace Daily
