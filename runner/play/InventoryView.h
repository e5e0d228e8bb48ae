#pragma once
// The inventory tab's contents: what the player holds. A card for every mask of the mask collections, in
// their list order (its level, a mask icon in the model's colour, its price threshold), and the gems and
// ad-skip tickets held. The game keeps only the current collection (the one that holds the last mask
// created), and the collections climb in price, so every collection up to and including the current one
// counts as made; the masks of later collections show as locked cards (a padlock).
//
// Guarantees: the cards are built once, on waking; every time the tab is shown they follow the stored
// collection index and the holdings are read afresh.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "runner/play/MaskCollectionData.h"

namespace Engine {
class World;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Game {

class MaskCollectionController;

/// How many collections, from the start of `collections`, count as made when the stored collection index
/// is `environmentIndex`: through the first one with that environment, or just the first one when none
/// has it (a first launch or a stale index).
int MadeCollectionCount(const std::vector<MaskCollectionData>& collections, int environmentIndex);

class InventoryView : public Engine::Component {
public:
    /// Source of the collections and of the current index.
    Engine::Ref<MaskCollectionController> maskCollectionController;
    /// The grid the cards are built in.
    Engine::Ref<Engine::Transform> grid;
    Engine::Ref<Engine::UI::Text> gemText;
    Engine::Ref<Engine::UI::Text> ticketText;

    void Start() override;
    void OnEnable() override;

    /// Builds the cards when not built yet, then shows them locked or made and writes the holdings.
    void Refresh();
    /// Cards built, in grid order; each is made (true) or locked (false) as last shown.
    const std::vector<bool>& MadeCards() const { return _made; }

private:
    void BuildCards();
    struct Card {
        Engine::Ref<Engine::GameObject> made, locked;
        int collection = 0;
    };
    std::vector<Card> _cards;
    std::vector<bool> _made;
    bool _built = false;
};

/// Lays out the inventory tab under `panel` (its title at the top and its skins button at the bottom
/// are already there): a row of holdings and the grid of mask cards between them, inside the panel, which
/// keeps to the safe area. Adds the InventoryView to `panel`'s object and returns it.
InventoryView* BuildInventoryView(Engine::World& world, Engine::Transform& panel,
                                  MaskCollectionController* collections);

}  // namespace Game
