/*
 * Turns a UI button's click into an event carrying the dress the button stands for, and paints the
 * button to match. `button` must be set before Awake, which makes the subscription; the dress can
 * be swapped later because Clicked reads it at the time of the click.
 */
#include "runner/finish/DressSelectionButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Game {
MM_JSON_VIA_REFLECTION(DressData)
}  // namespace Game

MM_REFLECT(Game::DressData, "DressData") {
    type.Field("icon", &Game::DressData::icon)
        .Field("color", &Game::DressData::color)
        .Field("dressIndex", &Game::DressData::dressIndex);
}

MM_REFLECT(Game::DressButton, "DressButton") {
    type.Base<Engine::Component>()
        .Field("button", &Game::DressButton::button)
        .Field("icon", &Game::DressButton::icon)
        .Field("dressData", &Game::DressButton::dressData);
}

namespace Game {

void DressButton::Awake() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe(this, &DressButton::Clicked);
}

void DressButton::Clicked() {
    OnClick.Raise(dressData);
}

void DressButton::SetDress(const DressData& data) {
    // Stored before the image check, so a button without an image still reports its dress.
    dressData = data;
    Engine::UI::Image* image = icon.Get();
    if (!image) return;
    image->color = data.color;
    // Cleared first, so a dress without an icon does not keep the previous one's picture.
    image->sprite.reset();
    if (data.icon.empty()) return;
    // An unknown name is logged by the library; the tint alone is shown.
    image->sprite = GetWorld().Get<Engine::MaterialLibrary>().GetTexture(data.icon);
}

}  // namespace Game
