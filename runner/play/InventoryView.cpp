/*
 * Shows the player's masks as a grid of cards, with the gems and ad-skip tickets held in a row
 * above it. BuildInventoryView lays out the tab and hands the view its references. The first
 * Refresh, from Start, builds the cards from the mask collections; later ones, from OnEnable,
 * switch the existing cards between made and locked and rewrite the amounts. Both faces of a card
 * exist from the start, and a refresh just chooses which is active.
 */
#include "runner/play/InventoryView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/PlayerPrefKeys.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/MaskCollectionController.h"
#include "ui/Icons.h"
#include "ui/UiFactory.h"
#include "ui/menus/MenuObjects.h"

namespace Game {

namespace {

namespace Factory = UI::Factory;
namespace Style = UI::Style;
using Factory::Placement;
using UI::Icons::Icon;

// Used both for the card objects and for the grid's cells, so a change here resizes the two
// together. The offsets inside the cards are fixed numbers chosen for this size and do not follow
// it.
constexpr glm::vec2 kCardSize{230.0f, 290.0f};
constexpr float kCardSpacing = 20.0f;
constexpr int kColumns = 4;
constexpr float kHoldingsHeight = 120.0f;
// The content's room inside the panel: below the title, above the skins button.
constexpr float kContentFromTop = UI::MenuLayout::TitleFromTop + 110.0f;
// Together with kContentFromTop this sets the content's height in BuildInventoryView; raising
// either one leaves less room for the holdings and cards.
constexpr float kContentFromBottom = UI::MenuLayout::BarHeight + 260.0f;
constexpr glm::vec4 kLockedColor{0.03f, 0.20f, 0.25f, 0.7f};

// One held amount: an icon and its count, side by side, in the holdings row.
Engine::UI::Text* MakeHolding(Engine::World& world, const char* name, Engine::Transform* row, Icon icon,
                              glm::vec4 tint) {
    // Two chips of 430 with the row's spacing of 40 come to 900, the width given to the holdings
    // row, so a wider chip needs a wider row.
    Engine::UI::Image* chip = Factory::MakeImage(
        world, name, row, Placement::Centered({0, 0}, {430.0f, kHoldingsHeight}), Style::DeepTeal, 40.0f);
    Factory::MakeIcon(world, "Icon", chip->transform,
                      {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {90.0f, 90.0f}}, icon, tint);
    // The text stretches with the chip, 140 narrower and moved 50 to the right. In a 430 wide chip
    // it runs from 120 to 410, clear of the icon, which ends at 110. The "0" stands until Refresh
    // writes the amount.
    return Factory::MakeText(world, "Count", chip->transform,
                             {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {50.0f, 0.0f}, {-140.0f, 0.0f}}, "0",
                             {.fontSize = Style::BodySize, .color = Style::White, .bold = true});
}

}  // namespace

// Turns an environment index into a number of collections by list position, not by the size of the
// index. With environment ids 4, 7 and 9, index 7 gives 2, while an unknown index such as 5 gives
// 1. With a repeated id the first match decides, and an empty list gives 0.
int MadeCollectionCount(const std::vector<MaskCollectionData>& collections, int environmentIndex) {
    if (collections.empty()) return 0;
    for (size_t i = 0; i < collections.size(); ++i)
        if (collections[i].environmentID == environmentIndex) return static_cast<int>(i) + 1;
    return 1;
}

// This first Refresh builds the cards, so the collection list must be loaded by now: BuildCards
// reads it just once, and masks added later get no card.
void InventoryView::Start() {
    Refresh();
}

void InventoryView::OnEnable() {
    // The first activation comes before the grid's controller has loaded its collections; Start covers it.
    if (_built) Refresh();
}

// Makes one card per mask and records its two faces in _cards. Which face shows is left to
// Refresh, which must follow, since both are created here without being switched. The source and
// the grid have to be set before the first call, because _built is set at once and Refresh then
// does not call this again.
void InventoryView::BuildCards() {
    _built = true;
    MaskCollectionController* source = maskCollectionController.Get();
    Engine::Transform* parent = grid.Get();
    if (!source || !parent) return;
    Engine::World& world = gameObject->GetWorld();
    // Counts on across collections instead of restarting: after a first collection of 3 masks, the
    // second one begins with "MASK 4".
    int level = 0;
    for (size_t c = 0; c < source->maskCollectionData.size(); ++c) {
        for (const MaskData& mask : source->maskCollectionData[c].masks) {
            ++level;
            Engine::GameObject* card = Factory::MakeRect(world, "Card" + std::to_string(level), parent,
                                                         Placement::Centered({0, 0}, kCardSize));
            // The made and locked faces both stretch over the whole card, so exactly one should be
            // active at a time. Their contents are parented to the face and are switched along
            // with it.
            Engine::UI::Image* made = Factory::MakeImage(world, "Made", card->transform, Placement::Stretch(),
                                                         Style::LightTeal, 32.0f);
            glm::vec4 tint = mask.mask.color;
            // The icon takes the model's colour but is drawn opaque, whatever alpha the mask data
            // holds.
            tint.a = 1.0f;
            Factory::MakeImage(world, "Chip", made->transform, Placement::Top(95.0f, {170.0f, 150.0f}),
                               Style::White, 28.0f);
            Factory::MakeIcon(world, "Icon", made->transform, Placement::Top(95.0f, {150.0f, 130.0f}),
                              Icon::Inventory, tint);
            Factory::MakeText(world, "Name", made->transform, Placement::Bottom(80.0f, {210.0f, 60.0f}),
                              "MASK " + std::to_string(level),
                              {.fontSize = Style::BodySize, .color = Style::Ink, .bold = true});
            Factory::MakeText(world, "Price", made->transform, Placement::Bottom(30.0f, {210.0f, 44.0f}),
                              Tools::BigNumberConverter::ConvertBigNumber(mask.maskPrice, "$", ""),
                              {.fontSize = 36.0f, .color = Style::Teal});
            Engine::UI::Image* locked = Factory::MakeImage(world, "Locked", card->transform,
                                                           Placement::Stretch(), kLockedColor, 32.0f);
            Factory::MakeIcon(world, "Icon", locked->transform, Placement::Top(95.0f, {120.0f, 120.0f}),
                              Icon::Lock, Style::LightTeal);
            Factory::MakeText(world, "Name", locked->transform, Placement::Bottom(55.0f, {210.0f, 60.0f}),
                              "LOCKED",
                              {.fontSize = Style::BodySize, .color = Style::LightTeal, .bold = true});
            // The card keeps the collection's position in the list, not its collectionID, because
            // Refresh compares it with a count of collections from the start.
            _cards.push_back({made->gameObject, locked->gameObject, static_cast<int>(c)});
        }
    }
}

// Can be called repeatedly: cards are reused, while the made flags and both amounts are worked out
// afresh from the current state.
void InventoryView::Refresh() {
    if (!_built) BuildCards();
    MaskCollectionController* source = maskCollectionController.Get();
    const int madeCount = source ? MadeCollectionCount(source->maskCollectionData, source->UnlockIndex()) : 0;
    // Rebuilt along with the loop so that entry i of _made matches entry i of _cards.
    _made.clear();
    for (Card& card : _cards) {
        // Positions start at 0, so a count of 2 makes the cards of collections 0 and 1 and locks
        // those from 2 on.
        const bool made = card.collection < madeCount;
        if (Engine::GameObject* g = card.made.Get()) g->SetActive(made);
        if (Engine::GameObject* g = card.locked.Get()) g->SetActive(!made);
        _made.push_back(made);
    }
    if (Engine::UI::Text* t = gemText.Get())
        t->text = Tools::BigNumberConverter::ConvertBigNumber(
            Casual::Scripts::CurrencySaveController::GetCurrentAmount(CurrencyType::Gem), "", "");
    if (Engine::UI::Text* t = ticketText.Get())
        t->text = std::to_string(PlayerPrefKeys::GetAdSkipTicketsHeld()) + " TICKETS";
}

// Builds from the outside in: the content area, the holdings row, the grid, and last the view that
// ties them together. The grid stays empty here; its cards come with the view's first Refresh.
InventoryView* BuildInventoryView(Engine::World& world, Engine::Transform& panel,
                                  MaskCollectionController* collections) {
    // Between the title and the skins button, across the panel: the holdings, then the cards.
    Engine::GameObject* content =
        Factory::MakeRect(world, "Content", &panel,
                          {{0.0f, 0.0f},
                           {1.0f, 1.0f},
                           {0.5f, 0.5f},
                           {0.0f, 0.5f * (kContentFromBottom - kContentFromTop)},
                           {-2.0f * UI::MenuLayout::ColumnMargin, -(kContentFromTop + kContentFromBottom)}});
    // The column just stacks the holdings above the grid and centres them. With child control and
    // expansion off, both keep the sizes they are given below.
    auto* column = content->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->spacing = 40.0f;
    column->childAlignment = Engine::UI::TextAnchor::UpperCenter;
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;

    Engine::GameObject* holdings = Factory::MakeRect(world, "Holdings", content->transform,
                                                     Placement::Centered({0, 0}, {900.0f, kHoldingsHeight}));
    auto* row = holdings->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->spacing = 40.0f;
    row->childAlignment = Engine::UI::TextAnchor::MiddleCenter;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    Engine::UI::Text* gems = MakeHolding(world, "Gems", holdings->transform, Icon::Gem, Style::White);
    Engine::UI::Text* tickets = MakeHolding(world, "Tickets", holdings->transform, Icon::Play, Style::Gold);

    // Four columns of 230 with three gaps of 20 give 980, and the height of two rows is 2 * 290 +
    // 20 = 600. The width must follow kColumns, which also fixes the grid's column count.
    const float gridWidth = kColumns * kCardSize.x + (kColumns - 1) * kCardSpacing;
    Engine::GameObject* grid =
        Factory::MakeRect(world, "Masks", content->transform,
                          Placement::Centered({0, 0}, {gridWidth, 2.0f * kCardSize.y + kCardSpacing}));
    auto* cells = grid->AddComponent<Engine::UI::GridLayoutGroup>();
    cells->cellSize = kCardSize;
    cells->spacing = {kCardSpacing, kCardSpacing};
    cells->constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = kColumns;
    cells->childAlignment = Engine::UI::TextAnchor::UpperCenter;

    // The references are filled in after the component is added. An activation in between does no
    // harm, because OnEnable does nothing until the cards have been built.
    auto* view = panel.gameObject->AddComponent<InventoryView>();
    view->maskCollectionController = collections;
    view->grid = grid->transform;
    view->gemText = gems;
    view->ticketText = tickets;
    return view;
}

}  // namespace Game

// Lists the four references that are set from outside. The built cards and their flags are left
// out, as they are derived again by Refresh.
MM_REFLECT(Game::InventoryView, "InventoryView") {
    using C = Game::InventoryView;
    type.Base<Engine::Component>()
        .Field("maskCollectionController", &C::maskCollectionController)
        .Field("grid", &C::grid)
        .Field("gemText", &C::gemText)
        .Field("ticketText", &C::ticketText);
}
