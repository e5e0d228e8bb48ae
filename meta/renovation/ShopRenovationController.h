#pragma once
// The shop beside the finish line and its renovation. Each item (a counter, a shelf, ...) has levels of
// alternative looks; level 0 is its initial look. On every ShopRestoration visit the next item in list
// order (`index`, persisted as "ShopRenovationIndex") offers the looks of its next level through the bus
// (ItemDisplayed); previews (ItemShown) swap the visible look, and the look taken (ItemSold) becomes
// the item's owned look, persisted under "RenovationItem" + ID as "{level}_{look}". Once every item has
// had its visit, a visit asks for an interstitial and returns to the menu.
//
// Guarantees: exactly one look of each item is visible after setup and after every preview or sale; a
// look previewed and not taken is replaced by the owned look whenever the ShopRestoration state ends;
// a stored value that does not name an existing level and look is logged and read as "0_0".
//
// A non-rewarded look costs its price in gold (the panel spends it); the gold spent, the new index and
// the item's new look are stored in one transaction.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "meta/renovation/RenovationCameras.h"

namespace Game {

/// One look of a renovation item.
struct RenovationItemOption {
    /// The scene object of this look.
    Engine::Ref<Engine::GameObject> item;
    /// The look's price in gold (a rewarded option costs an ad instead).
    int price = 0;
    /// The name of the look's icon (also the suffix of its rewarded analytics event).
    std::string icon;
    /// The colour the icon is drawn in.
    glm::vec4 iconColor{1.0f};

    /// Two options are the same look when they show the same object.
    bool SameLook(const RenovationItemOption& other) const { return item == other.item; }
};

/// One level of a renovation item: the looks offered for it.
struct RenovationItemLevel {
    std::vector<RenovationItemOption> renovationItemOptions;

    /// The position of the look `option` in this level, or -1.
    int IndexOf(const RenovationItemOption& option) const;
};

}  // namespace Game

namespace Meta {

class ShopRenovationController : public Engine::Component {
public:
    using RenovationItemOption = Game::RenovationItemOption;
    using RenovationItemLevel = Game::RenovationItemLevel;

    /// One item of the shop.
    struct RenovationItem {
        /// The suffix of its persisted key.
        std::string ID;
        /// The point the renovation camera frames on its visit.
        Engine::Ref<Engine::Transform> cameraPosition;
        /// Its levels; level 0 is the initial look.
        std::vector<RenovationItemLevel> renovationItemLevels;
        /// The look visible now.
        Engine::Ref<Engine::GameObject> shownItem;
        /// The owned level.
        int level = 0;
        /// Which look of the owned level is owned.
        int order = 0;

        /// The level a visit offers, or null when the item is at its last level.
        const RenovationItemLevel* NextLevel() const;
    };

    /// The items, offered in this order.
    std::vector<RenovationItem> renovationItems;
    /// The point the overview camera frames.
    Engine::Ref<Engine::Transform> mainCameraPosition;
    /// The set's position relative to the finish of each level.
    glm::vec3 localPos{0.0f};
    /// The next item to offer.
    int index = 0;
    /// The runner camera operations (set by the scene wiring).
    RenovationCameras cameras;

    /// Places the set at `localPos` relative to `finish` with no rotation of its own, then detaches it,
    /// keeping its place in the world.
    void SetPosition(Engine::GameObject& finish);

    /// Subscribes to the bus, reads the index and puts every item in its owned look.
    void Start() override;

private:
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void OnItemSold(const RenovationItemOption& option);
    void OnItemShown(const RenovationItemOption& option);
    void SetUpItem(RenovationItem& item);
    void DisplayItem(RenovationItem& item);
    /// Puts back the owned look of every item that shows a preview.
    void ShowOwnedLooks();
};

}  // namespace Meta
