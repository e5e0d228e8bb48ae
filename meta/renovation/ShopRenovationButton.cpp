/*
 * Fills one option button from a renovation look and switches its locked and selected appearance.
 * SetItem copies the option and draws its icon and price, but leaves the lock and the selection
 * mark as they were, so those need their own calls when the button is reused. Widgets that are not
 * assigned are skipped.
 */
#include "meta/renovation/ShopRenovationButton.h"

#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/BigNumberConverter.h"

MM_REFLECT(Meta::ShopRenovationButton, "ShopRenovationButton") {
    type.Field("selectedImage", &Meta::ShopRenovationButton::selectedImage)
        .Field("getButton", &Meta::ShopRenovationButton::getButton)
        .Field("button", &Meta::ShopRenovationButton::button)
        .Field("priceText", &Meta::ShopRenovationButton::priceText)
        .Field("icon", &Meta::ShopRenovationButton::icon)
        .Field("isRewarded", &Meta::ShopRenovationButton::isRewarded);
}

namespace Meta {

void ShopRenovationButton::SetItem(const Game::RenovationItemOption& option) {
    item = option;
    gameObject->SetActive(true);
    // The look's painted preview when the library has one by the option's icon name, else its colour.
    if (Engine::UI::Image* image = icon.Get()) {
        Engine::MaterialLibrary& library = GetWorld().Get<Engine::MaterialLibrary>();
        std::shared_ptr<Engine::Texture> preview =
            option.icon.empty() ? nullptr : library.FindTexture(option.icon);
        // Without a preview the sprite is cleared and the option's colour fills the image. With
        // one, the white tint leaves the picture's own colours unchanged.
        image->sprite = preview;
        image->preserveAspect = preview != nullptr;
        image->color = preview ? glm::vec4(1.0f) : option.iconColor;
    }
    // isRewarded is read here and not watched, so it has to be set before SetItem for the price to
    // read "AD".
    if (Engine::UI::Text* text = priceText.Get())
        text->text = isRewarded ? std::string("AD")
                                : Tools::BigNumberConverter::ConvertBigNumber(
                                      static_cast<float>(option.price), "", "");
}

void ShopRenovationButton::SetLocked(bool locked) {
    _locked = locked;
    if (Engine::UI::Text* text = priceText.Get()) text->color = locked ? LockedPriceColor : PriceColor;
    Engine::UI::Button* get = getButton.Get();
    Engine::Transform* label = get ? get->transform->Find("Label") : nullptr;
    if (auto* text = label ? label->gameObject->GetComponent<Engine::UI::Text>() : nullptr) {
        // The label's own text is remembered before it is first overwritten. Later calls find
        // _getLabel filled and keep it, so locking twice does not save "LOCKED" as the text to
        // restore.
        if (_getLabel.empty()) _getLabel = text->text;
        text->text = locked ? std::string("LOCKED") : _getLabel;
    }
}

void ShopRenovationButton::SetSelected(bool selected) {
    if (Engine::GameObject* mark = selectedImage.Get()) mark->SetActive(selected);
}

}  // namespace Meta
