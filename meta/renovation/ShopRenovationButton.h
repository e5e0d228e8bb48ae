#pragma once
// One option button of the renovation panel: shows a look's icon and price, marks itself while
// selected, and knows whether taking its look costs a rewarded ad.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "meta/renovation/ShopRenovationController.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Meta {

class ShopRenovationButton : public Engine::Component {
public:
    /// Shown while this button is the selected one.
    Engine::Ref<Engine::GameObject> selectedImage;
    /// Selects the look and takes it at once.
    Engine::Ref<Engine::UI::Button> getButton;
    /// Selects the look for a preview.
    Engine::Ref<Engine::UI::Button> button;
    /// The look's price.
    Engine::Ref<Engine::UI::Text> priceText;
    /// The look's icon.
    Engine::Ref<Engine::UI::Image> icon;
    /// Taking this option's look costs a rewarded ad.
    bool isRewarded = false;
    /// The look shown on this button.
    Game::RenovationItemOption item;

    /// Activates the button for `option`: its icon and its price in the short number form.
    void SetItem(const Game::RenovationItemOption& option);
    /// Shows or hides the selection mark.
    void SetSelected(bool selected);
};

}  // namespace Meta
