/*
 * Composes one marker by switching its parts on and off. Each of the three level setters sets the
 * number, label, icon and diamond together, so a marker can change from one look to another
 * without a reset. The pin and the done mark are added on top by separate calls.
 */
#include "runner/finish/BossUIItem.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

MM_REFLECT(Game::BossUIItem, "BossUIItem") {
    using T = Game::BossUIItem;
    type.Base<Engine::Component>()
        .Field("bossText", &T::bossText)
        .Field("icon", &T::icon)
        .Field("diamondIcon", &T::diamondIcon)
        .Field("levelText", &T::levelText)
        .Field("pin", &T::pin)
        .Field("shine", &T::shine)
        .Field("doneMark", &T::doneMark);
}

namespace Game {

namespace {

// Accepts null, so a marker may lack any of its parts.
void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// For links to components: it switches the component's whole object, children included. `bossText`
// links to an object itself, so callers pass its pointer to the overload above.
template <class C>
void SetShown(const Engine::Ref<C>& ref, bool shown) {
    if (C* c = ref.Get()) c->gameObject->SetActive(shown);
}

}  // namespace

void BossUIItem::SetBossLevel(std::shared_ptr<Engine::Texture> levelBossIcon) {
    SetShown(levelText, false);
    // Without a picture of its own the level keeps the icon's default one (the boss badge).
    if (Engine::UI::Image* image = icon.Get(); image && levelBossIcon)
        image->sprite = std::move(levelBossIcon);
    SetShown(icon, true);
    SetShown(bossText.Get(), true);
    SetShown(diamondIcon, false);
    DeactivatePin();
}

void BossUIItem::SetDefaultLevel(int currentLevelCount) {
    if (Engine::UI::Text* text = levelText.Get()) text->text = std::to_string(currentLevelCount);
    SetShown(levelText, true);
    SetShown(bossText.Get(), false);
    SetShown(icon, false);
    SetShown(diamondIcon, false);
    // A caller that wants the pin must therefore call ActivatePin after choosing the look.
    DeactivatePin();
}

void BossUIItem::SetDiamondLevel() {
    SetShown(levelText, false);
    SetShown(bossText.Get(), false);
    SetShown(icon, false);
    SetShown(diamondIcon, true);
    SetShown(pin, false);
}

void BossUIItem::ActivatePin() {
    SetShown(pin, true);
    SetShown(shine, true);
}

void BossUIItem::SetDone(bool done) {
    // The level setters leave this mark alone, so a reused marker keeps its old state until this
    // is called.
    SetShown(doneMark, done);
}

void BossUIItem::DeactivatePin() {
    SetShown(pin, false);
    SetShown(shine, false);
}

}  // namespace Game
