/*
 * Builds the upgrade tab's objects in code: the save object, the roulette with its cells, the
 * result panel and the mask upgrade list. BuildUpgradeScreenObjects has the panels created
 * inactive, fills in their data and references, and only then activates them, so that Awake finds
 * its buttons assigned. The helpers each make one part and return its component for the caller to
 * wire. The roulette is linked both ways with the save data and with the result panel, and each
 * link is set once both ends exist.
 */
#include "runner/play/upgrades/UpgradeScreenObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "runner/play/upgrades/MaskUpgradePanel.h"
#include "runner/play/upgrades/UpgradeButton.h"
#include "runner/play/upgrades/UpgradeItem.h"
#include "runner/play/upgrades/UpgradePanel.h"
#include "runner/play/upgrades/UpgradeResultPanel.h"
#include "runner/play/upgrades/UpgradeSaveData.h"
#include "ui/UiFactory.h"
#include "ui/components/BackAction.h"
#include "ui/panels/DialogCard.h"

namespace UI {

namespace {

using Factory::Placement;

constexpr int kColumns = 3;

// A rectangle by fractions of its parent, inset by `inset` reference units on every side.
Placement Fractions(glm::vec2 min, glm::vec2 max, float inset = 0.0f) {
    // The size is relative to the anchored rectangle: an inset of 12 gives -24 in each direction,
    // which the centred pivot splits into 12 units per side.
    return {min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}};
}

template <class P>
P* MakeHidden(Engine::World& world, const char* name, Engine::Transform* parent, const Placement& placement) {
    Engine::GameObject* go = Factory::MakeRect(world, name, parent, placement);
    // Switched off before P is added, so that P's Awake can wait until the caller has assigned its
    // references and turned the object on.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    return go->AddComponent<P>();
}

template <class Group>
Group* Arrange(Engine::GameObject* go, float spacing) {
    auto* group = go->AddComponent<Group>();
    group->spacing = spacing;
    // The group sizes its children and spreads them over its whole area, so the sizes given to
    // Placement::Centered for cells, rows and buttons do not decide how large they end up.
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = true;
    return group;
}

UpgradeItem* MakeItem(Engine::World& world, Engine::Transform* row, int index) {
    Engine::GameObject* cell = Factory::MakeRect(world, "Item" + std::to_string(index), row,
                                                 Placement::Centered({0, 0}, {300, 300}));
    // The highlight fills the cell and the card made after it sits 12 units further in, so a lit
    // highlight shows as a gold rim around the card.
    Engine::UI::Image* highlight =
        Factory::MakeImage(world, "Highlight", cell->transform, Placement::Stretch(), Style::Gold, 44.0f);
    highlight->gameObject->SetActive(false);
    Engine::UI::Image* card = Factory::MakeImage(world, "Card", cell->transform,
                                                 Fractions({0, 0}, {1, 1}, 12.0f), Style::White, 36.0f);
    Engine::Transform* c = card->transform;
    auto* item = cell->AddComponent<UpgradeItem>();
    item->highlight = highlight->gameObject;
    item->icon = Factory::MakeCircle(
        world, "Icon", c, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {110.0f, 110.0f}},
        Style::Teal);
    item->iconText = Factory::MakeText(world, "Glyph", item->icon->transform, Placement::Stretch(), "",
                                       {.fontSize = 64.0f, .color = Style::White, .bold = true});
    // The three texts are stacked in bands that share their edges: the level from 0.03 to 0.18 of
    // the card's height, the value up to 0.34 and the name up to 0.52. The icon hangs from the top
    // edge, so moving one band means moving its neighbours.
    item->nameText = Factory::MakeText(world, "Name", c, Fractions({0.04f, 0.34f}, {0.96f, 0.52f}), "",
                                       {.fontSize = 40.0f, .color = Style::Ink, .bold = true});
    item->valueText = Factory::MakeText(world, "Value", c, Fractions({0.04f, 0.18f}, {0.96f, 0.34f}), "",
                                        {.fontSize = 38.0f, .color = Style::Teal, .bold = true});
    item->levelText = Factory::MakeText(world, "Level", c, Fractions({0.04f, 0.03f}, {0.96f, 0.18f}), "",
                                        {.fontSize = 32.0f, .color = Style::Ink});
    return item;
}

UpgradeResultPanel* MakeResult(Engine::World& world, Engine::Transform* parent) {
    auto* result = MakeHidden<UpgradeResultPanel>(world, "UpgradeResult", parent, Placement::Stretch());
    Panels::DialogParts dialog =
        Panels::MakeDialog(world, result->transform, "UPGRADED!", {.buttonsHeight = 0.3f});
    Engine::Transform* body = dialog.body;
    result->icon = Factory::MakeCircle(
        world, "Icon", body, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {150.0f, 150.0f}},
        Style::Teal);
    result->iconText = Factory::MakeText(world, "Glyph", result->icon->transform, Placement::Stretch(), "",
                                         {.fontSize = 80.0f, .color = Style::White, .bold = true});
    result->nameText = Factory::MakeText(world, "Name", body, Fractions({0.0f, 0.36f}, {1.0f, 0.56f}), "",
                                         {.fontSize = 64.0f, .color = Style::Ink, .bold = true});
    // The old value, the arrow and the new value stand on one line and split its width into 0.42,
    // 0.16 and 0.42.
    result->oldValueText = Factory::MakeText(world, "OldValue", body, Fractions({0.0f, 0.0f}, {0.42f, 0.34f}),
                                             "", {.fontSize = 72.0f, .color = Style::Ink});
    Factory::MakeText(world, "Arrow", body, Fractions({0.42f, 0.0f}, {0.58f, 0.34f}), "\u2192",
                      {.fontSize = 72.0f, .color = Style::Teal, .bold = true});
    result->newValueText = Factory::MakeText(world, "NewValue", body, Fractions({0.58f, 0.0f}, {1.0f, 0.34f}),
                                             "", {.fontSize = 72.0f, .color = Style::GoldDark, .bold = true});
    result->continueButton = Panels::AddDialogButton(world, dialog, "ContinueButton", "CONTINUE");
    result->continueButton->gameObject->AddComponent<BackAction>();
    return result;
}

MaskUpgradePanel* MakeMaskList(Engine::World& world, Engine::Transform* parent) {
    auto* list = MakeHidden<MaskUpgradePanel>(world, "MaskUpgradeList", parent,
                                              Fractions({0.06f, 0.2f}, {0.94f, 0.8f}));
    Factory::MakeImage(world, "Background", list->transform, Placement::Stretch(), Style::White, 48.0f, true);
    Engine::GameObject* rows =
        Factory::MakeRect(world, "Rows", list->transform, Fractions({0, 0}, {1, 1}, 40.0f));
    Arrange<Engine::UI::VerticalLayoutGroup>(rows, 30.0f);
    // The passes match the upgrade types by number. MaskUpgradePanel looks a row up by its type's
    // number, so the rows must be appended in this order.
    for (int i = 0; i < 3; ++i) {
        Engine::UI::Button* b =
            Factory::MakeButton(world, "UpgradeButton" + std::to_string(i), rows->transform,
                                Placement::Centered({0, 0}, {800, 200}), "", Style::Teal);
        // The list above is still inactive, so the row's Awake, which subscribes to `button`, can
        // come after the assignment below.
        auto* row = b->gameObject->AddComponent<UpgradeButton>();
        row->button = b;
        row->upgradeType = static_cast<Game::MaskUpgradeType>(i);
        row->nameText = Factory::MakeText(world, "Name", b->transform, Fractions({0.05f, 0.5f}, {0.7f, 1.0f}),
                                          "", {.fontSize = 52.0f, .color = Style::White, .bold = true});
        row->levelText =
            Factory::MakeText(world, "Level", b->transform, Fractions({0.05f, 0.0f}, {0.7f, 0.5f}), "",
                              {.fontSize = 40.0f, .color = Style::White});
        row->priceText =
            Factory::MakeText(world, "Price", b->transform, Fractions({0.7f, 0.0f}, {0.95f, 1.0f}), "",
                              {.fontSize = 52.0f, .color = Style::Gold, .bold = true});
        list->upgradeButtons.emplace_back(row);
    }
    // This fills the data only; the row texts stay empty until Init runs, which also connects the
    // taps to UpgradeMask.
    list->maskUpgradeData = MaskUpgradeData::Load();
    return list;
}

}  // namespace

UpgradeScreenObjects BuildUpgradeScreenObjects(Engine::World& world, UIPanel* tab) {
    UpgradeScreenObjects objects;
    // Checked before anything is created, so a missing tab leaves no half-built objects behind and
    // the caller gets a default-constructed result.
    if (!tab) {
        Engine::Log::Error(
            "BuildUpgradeScreenObjects: no upgrade tab panel; the upgrade screens are not built");
        return objects;
    }
    Engine::Transform* root = tab->transform;

    // The object's name is part of the save file keys, so renaming it would cut the game off from
    // levels already saved.
    Engine::GameObject* saveObject = world.CreateGameObject(UpgradeSaveData::ObjectName);
    auto* save = saveObject->AddComponent<UpgradeSaveData>();

    // Under the tab's title, above the bottom menu.
    auto* panel =
        MakeHidden<UpgradePanel>(world, "Roulette", root, Fractions({0.05f, 0.14f}, {0.95f, 0.78f}));
    // Loaded before the cells are made, because the number of items decides how many cells and
    // rows there are.
    panel->upgradeData = UpgradeData::Load();
    panel->saveData = save;
    save->upgradePanel = panel;
    Engine::GameObject* grid =
        Factory::MakeRect(world, "Items", panel->transform, Fractions({0.0f, 0.22f}, {1.0f, 1.0f}));
    Arrange<Engine::UI::VerticalLayoutGroup>(grid, 24.0f);
    const int count = static_cast<int>(panel->upgradeData.items.size());
    Engine::Transform* row = nullptr;
    for (int i = 0; i < count; ++i) {
        // Every third item starts a new row: 7 items give rows beginning at items 0, 3 and 6, the
        // last holding a single cell. The first pass takes this branch too, so `row` is set before
        // it is used.
        if (i % kColumns == 0) {
            Engine::GameObject* r =
                Factory::MakeRect(world, "Row" + std::to_string(i / kColumns), grid->transform,
                                  Placement::Centered({0, 0}, {900, 300}));
            Arrange<Engine::UI::HorizontalLayoutGroup>(r, 24.0f);
            row = r->transform;
        }
        // Cells are appended in data order, so cell i, item i and saved level i belong together.
        panel->items.emplace_back(MakeItem(world, row, i));
    }
    panel->upgradeButton = Factory::MakeButton(world, "SpinButton", panel->transform,
                                               Fractions({0.2f, 0.02f}, {0.8f, 0.16f}), "SPIN", Style::Gold);
    // The result panel goes under the tab's root and not under the roulette, so it stretches over
    // the whole tab and is shown and hidden on its own.
    panel->resultPanel = MakeResult(world, root);
    panel->resultPanel->upgradePanel = panel;
    objects.maskUpgradePanel = MakeMaskList(world, root);

    // The spin button, cells, data and save object that Awake and OnShowPanel use are all assigned
    // by now. Activated earlier, Awake would find no button to subscribe Spin to and no cells to
    // fill.
    panel->gameObject->SetActive(true);
    panel->ShowPanel();
    objects.resultPanel = panel->resultPanel.Get();
    // Turning the panel on and off again lets its Awake subscribe the continue button now, while
    // the panel itself stays hidden until the first Show.
    objects.resultPanel->gameObject->SetActive(true);
    objects.resultPanel->gameObject->SetActive(false);
    // Activation lets the list's Awake run, and that hides it again through HidePanel.
    objects.maskUpgradePanel->gameObject->SetActive(true);
    objects.upgradePanel = panel;
    objects.saveData = save;
    return objects;
}

}  // namespace UI
