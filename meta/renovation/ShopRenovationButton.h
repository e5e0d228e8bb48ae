#pragma once
// One option button of the renovation panel: shows a look's icon and price, marks itself while
// selected, and knows whether taking its look costs a rewarded ad (its price then reads "AD": a
// rewarded look costs no gold). A look whose gold price the player cannot pay shows as locked: the
// price in red and its get button reading "LOCKED".

#include <glm/vec4.hpp>
#include <string>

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
    /// The price's colour, and its colour while the look is locked.
    static constexpr glm::vec4 PriceColor{0.10f, 0.16f, 0.18f, 1.0f};
    static constexpr glm::vec4 LockedPriceColor{0.86f, 0.20f, 0.18f, 1.0f};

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
    /// Shows the look as locked (not affordable) or takeable.
    void SetLocked(bool locked);
    /// True while shown as locked.
    bool IsLocked() const { return _locked; }

private:
    bool _locked = false;
    std::string _getLabel;
};

}  // namespace Meta
