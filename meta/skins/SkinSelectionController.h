#pragma once
// The skin strip of the selection scene: one card per skin in catalogue order (the first skin is stored
// as owned when the strip is made), the title and bonus badges of the highlighted skin, and the turntable
// showing its model. Tapping a card highlights it (the strip jumps to it); tapping the highlighted card
// wears it when it is unlocked. A skin unlocks for its arcade-money price (when the money covers it) or
// once its count of watched rewarded ads reaches its ad price; an unlocked skin is highlighted and worn.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace ArcadeIdle::Data {
struct PlayerSkinsData;
}

namespace Meta {

class ScrollViewController;
class SkinSelectionItem;
class SkinSelectionSceneController;

class SkinSelectionController : public Engine::Component {
public:
    /// Prefix of the design event of a money unlock (followed by the card object's name).
    static constexpr const char* UnlockEvent = "UnlockArcadeSkin:";
    /// Prefix of the design event of a paid rewarded ad (followed by the card object's name).
    static constexpr const char* RewardEvent = "Reward:ArcadeSkin:";

    std::shared_ptr<const ArcadeIdle::Data::PlayerSkinsData> skinsData;
    /// The card template, or empty for the built-in card (see MakeSkinCard).
    Engine::PrefabRef itemPrefab;
    /// The strip the cards go into.
    Engine::Ref<Engine::UI::RectTransform> content;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> moveSpeedBoostText;
    Engine::Ref<Engine::UI::Text> stackSizeBoostText;
    /// The bonus badges.
    Engine::Ref<Engine::GameObject> moveSpeedBoost;
    Engine::Ref<Engine::GameObject> stackSizeBoost;
    /// The cards, in catalogue order.
    std::vector<Engine::Ref<SkinSelectionItem>> items;
    Engine::Ref<ScrollViewController> scrollViewController;
    int highlightedItemIndex = 0;
    /// The card of the worn skin, or null when the stored index names no skin.
    Engine::Ref<SkinSelectionItem> selectedItem;
    /// The turntable the highlighted skin stands on.
    Engine::Ref<SkinSelectionSceneController> sceneController;

    /// The speed badge's text for `multiplier`: "+" and (multiplier − 1) × 100 rounded half to even, "%".
    static std::string SpeedBoostText(float multiplier);

    /// Makes the cards and follows the game state.
    void Awake() override;
    /// Sets up the strip and brings the worn skin's card to the centre.
    void Start() override;
    void OnDestroy() override;

    void OnItemHighlighted(int index);
    void OnItemClicked(SkinSelectionItem& item);
    void UnlockWithMoney(SkinSelectionItem& item);
    void UnlockWithAd(SkinSelectionItem& item);

private:
    int IndexOf(const SkinSelectionItem& item) const;
    void Unlock(SkinSelectionItem& item);
    void Wear(SkinSelectionItem& item);
    /// Highlights the item at `index` and scrolls the strip onto it at once (without a strip, highlights it).
    void FocusItem(int index);
    void OnGameStateChanged(Game::GameState oldState, Game::GameState newState);
};

}  // namespace Meta
