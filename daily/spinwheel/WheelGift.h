#pragma once
// The display of one wheel segment: the prize's icon and its amount. The wheel's controller fills it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Daily {

class WheelGift : public Engine::Component {
public:
    /// The gold or gem icon.
    Engine::Ref<Engine::UI::Image> icon;
    /// The prize's amount.
    Engine::Ref<Engine::UI::Text> amountText;
};

}  // namespace Daily
