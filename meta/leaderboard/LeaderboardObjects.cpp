/*
 * Builds the leaderboard's object tree in code and wires its components together, then adds two
 * console commands that report its state and play turns. BuildLeaderboardObjects loads the data,
 * makes the board, the profile panel and the league-up panel from the small Make helpers, and
 * links them to the rank and league systems. The main roots stay inactive until their fields are
 * filled, then are switched on in a fixed order, because components wake on activation. One const
 * data object is shared by the rows and pickers. The commands keep only the world and look the
 * components up on each call.
 */
#include "meta/leaderboard/LeaderboardObjects.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameSettingsHandler.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/CountryButton.h"
#include "meta/leaderboard/CountrySelectionPanel.h"
#include "meta/leaderboard/CustomizationPanelController.h"
#include "meta/leaderboard/IconSelectionPanel.h"
#include "meta/leaderboard/LeaderboardArt.h"
#include "meta/leaderboard/LeaderboardData.h"
#include "meta/leaderboard/LeaderboardItem.h"
#include "meta/leaderboard/LeaderboardPanel.h"
#include "meta/leaderboard/LeagueSystem.h"
#include "meta/leaderboard/LeagueUpAnimator.h"
#include "meta/leaderboard/LeagueUpPanel.h"
#include "meta/leaderboard/NameSelectionPanel.h"
#include "meta/leaderboard/PlayerRankSystem.h"
#include "ui/MainSceneUi.h"
#include "ui/UiFactory.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace UI::Leaderboard {
namespace {

using Engine::GameObject;
using Engine::Transform;
using UI::Factory::Placement;
using UI::Factory::TextLook;
namespace Style = UI::Style;

// Rival rows: six in view and one waiting below the list for the scroll's turn-over.
constexpr int kRivalRows = 7;
// The player's row stands in the third slot; with seven rows the rivals just above and below it are
// dealt scores around the player's own (see LeaderboardPanel::PointList).
constexpr int kPlayerSlot = 2;
// Rows are 144 high, so a spacing of 160 leaves a gap of 16 between neighbours. A change to either
// number also changes how many rows fit in the list.
constexpr float kSlotSpacing = 160.0f;
// Slot centres count down from here: slot 0 at 400, slot 5 at -400, slot 6 at -560. The list is
// 960 high, so it shows -480 to 480. Slot 5 ends at -472 and is whole, while slot 6 starts at -488
// and is fully clipped.
constexpr float kTopSlotY = 400.0f;
constexpr glm::vec2 kRowSize{840.0f, 144.0f};
// The list clips rows to the card's full width, so that the player's highlighted (enlarged) row still
// shows whole; its dark backing is narrower.
constexpr glm::vec2 kListSize{1000.0f, 960.0f};
// Keep the height equal to that of kListSize, since both are placed at the same offset on the card
// and the rows are clipped by the list, not by this backing.
constexpr glm::vec2 kListBackingSize{920.0f, 960.0f};
constexpr glm::vec4 kBadgeRed{0.90f, 0.22f, 0.20f, 1.0f};

// Anchors to the middle of the parent's left edge, so x is the distance from that edge to the
// pivot. With the default pivot x is the element's centre; with a pivot of {0, 0.5} it is the left
// edge, which is how names start at a fixed column whatever their width.
Placement Left(float x, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    return {{0.0f, 0.5f}, {0.0f, 0.5f}, pivot, {x, 0.0f}, size};
}

// Makes a button whose label follows a localisation term. The fallback is used twice: as the label
// the button is created with, and again as the text passed along with the term.
Engine::UI::Button* MakeTermButton(Engine::World& world, std::string name, Transform* parent,
                                   const Placement& placement, const char* term, const char* fallback,
                                   glm::vec4 color = Style::Gold, glm::vec4 labelColor = Style::White) {
    Engine::UI::Button* button =
        UI::Factory::MakeButton(world, std::move(name), parent, placement, fallback, color, labelColor);
    UI::Factory::LocalizeLabel(*button, term, fallback);
    return button;
}

// One row: background, rank (number or medal), portrait, flag, name and score. A preview row shows the
// profile only.
LeaderboardItem* MakeRow(Engine::World& world, std::string name, Transform* parent,
                         const Placement& placement, const std::shared_ptr<const LeaderboardData>& data,
                         bool playerRow, bool preview = false) {
    // data must not be null, because the background colour is read from it here, and the row keeps
    // a share of it. Texts start empty, and the row is returned for the caller to place in the
    // panel or hand to the pickers.
    GameObject* go = UI::Factory::MakeRect(world, std::move(name), parent, placement);
    auto* row = go->AddComponent<LeaderboardItem>();
    row->leaderboardData = data;
    row->rectTransform = Engine::UI::RectTransform::Of(*go);
    Transform* t = go->transform;
    row->background = UI::Factory::MakeImage(world, "Background", t, Placement::Stretch(),
                                             playerRow ? data->highightBG : data->defaultBG, 40.0f);
    // x is the left edge of the portrait column, and the portrait, flag and name are placed
    // relative to it. A preview has no rank column and keeps 40; other rows move it to 160. The
    // portrait centre is therefore at 100 or 220, and the flag centre at 212 or 332.
    float x = 40.0f;
    if (!preview) {
        row->rankText = UI::Factory::MakeText(world, "Rank", t, Left(80.0f, {130.0f, 90.0f}), "",
                                              {.fontSize = 58.0f, .color = Style::Ink, .bold = true});
        // The medal shares its centre with the rank number, so the two would overlap if both were
        // shown. It starts hidden, leaving the number as the initial state.
        Engine::UI::Image* medal =
            UI::Factory::MakeImage(world, "RankIcon", t, Left(80.0f, {108.0f, 108.0f}), Style::White);
        medal->preserveAspect = true;
        medal->gameObject->SetActive(false);
        row->rankImage = medal;
        x = 160.0f;
    }
    // The ring is 12 units wider than the portrait and made before it, so a white edge 6 units
    // thick remains visible around the picture.
    UI::Factory::MakeCircle(world, "PortraitRing", t, Left(x + 60.0f, {124.0f, 124.0f}), Style::White);
    row->playerIcon =
        UI::Factory::MakeCircle(world, "Portrait", t, Left(x + 60.0f, {112.0f, 112.0f}), Style::LightTeal);
    // A thin frame keeps white flag edges apart from a white row.
    UI::Factory::MakeImage(world, "FlagFrame", t, Left(x + 172.0f, {90.0f, 62.0f}), {0.0f, 0.0f, 0.0f, 0.22f},
                           12.0f);
    row->countryFlag =
        UI::Factory::MakeImage(world, "Flag", t, Left(x + 172.0f, {84.0f, 56.0f}), Style::LightTeal, 10.0f);
    // The name takes what is left of the 840 wide row. In a preview it starts at 270 and gets 840
    // - 270 - 40 = 530 units; in a full row it starts at 390 and gets 840 - 390 - 200 = 250, the
    // 200 being kept for the score.
    const float nameX = x + 230.0f;
    const float nameWidth = preview ? kRowSize.x - nameX - 40.0f : kRowSize.x - nameX - 200.0f;
    row->nameText = UI::Factory::MakeText(world, "Name", t, Left(nameX, {nameWidth, 80.0f}, {0.0f, 0.5f}), "",
                                          {.fontSize = 50.0f,
                                           .color = Style::Ink,
                                           .bold = true,
                                           .alignment = Engine::UI::TextAnchor::MiddleLeft});
    // The score is anchored to the right edge, so its last digit stays in place as the number
    // grows. A preview row leaves pointText, rankText and rankImage unset, so code that handles
    // both kinds of row has to allow for that.
    if (!preview)
        row->pointText = UI::Factory::MakeText(
            world, "Score", t, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-36.0f, 0.0f}, {170.0f, 80.0f}},
            "",
            {.fontSize = 54.0f,
             .color = playerRow ? Style::DeepTeal : Style::Teal,
             .bold = true,
             .alignment = Engine::UI::TextAnchor::MiddleRight});
    return row;
}

// Used both to place the rows and to fill the panel's stored positions, so the two agree. For
// example, slot 2 gives y = 400 - 160 * 2 = 80.
glm::vec3 SlotPosition(int slot) {
    return {0.0f, kTopSlotY - kSlotSpacing * static_cast<float>(slot), 0.0f};
}

// A selection button of the portrait or flag picker: a white tile that turns gold when chosen.
CountryButton* MakeChoice(Engine::World& world, Transform* parent, const char* prefix, glm::vec2 pictureSize,
                          bool captioned) {
    // The number is the parent's child count before this tile is added, so in a grid that holds
    // only tiles the names run Icon0, Icon1, Icon2 and so on.
    const std::string name = prefix + std::to_string(parent->Children().size());
    Engine::UI::Button* button =
        UI::Factory::MakeButton(world, name, parent, Placement::Centered({0.0f, 0.0f}, {180.0f, 180.0f}), "",
                                Style::White, Style::Ink);
    Transform* t = button->transform;
    auto* choice = button->gameObject->AddComponent<CountryButton>();
    choice->button = button;
    // The gold marker covers the whole tile and is made before the picture, so the picture stays
    // visible on top of it. It starts hidden, which means no tile looks chosen until
    // choice->selected is switched on.
    Engine::UI::Image* marker =
        UI::Factory::MakeImage(world, "Selected", t, Placement::Stretch(), Style::Gold, Style::ButtonRadius);
    marker->gameObject->SetActive(false);
    choice->selected = marker->gameObject;
    // A captioned tile lifts its picture by 22 units to make room for the text at the bottom. The
    // frame uses the same offset and is 8 units larger, so it shows 4 units on each side of the
    // picture.
    const float pictureY = captioned ? 22.0f : 0.0f;
    if (captioned)
        UI::Factory::MakeImage(world, "Frame", t,
                               Placement::Centered({0.0f, pictureY}, pictureSize + glm::vec2(8.0f)),
                               {0.0f, 0.0f, 0.0f, 0.22f}, 14.0f);
    Engine::UI::Image* picture =
        captioned
            ? UI::Factory::MakeImage(world, "Picture", t, Placement::Centered({0.0f, pictureY}, pictureSize),
                                     Style::LightTeal, 10.0f)
            : UI::Factory::MakeCircle(world, "Picture", t, Placement::Centered({0.0f, pictureY}, pictureSize),
                                      Style::LightTeal);
    // Picture and caption are only exposed here, with a plain colour and an empty text. The label
    // is left unset for tiles without a caption.
    choice->icon = picture;
    if (captioned)
        choice->label = UI::Factory::MakeText(world, "Caption", t, Placement::Bottom(24.0f, {170.0f, 40.0f}),
                                              "", {.fontSize = 30.0f, .color = Style::Ink, .bold = true});
    return choice;
}

// Four columns of 180 with three gaps of 24 take 792 units, which fits both the 880 wide portrait
// page and the 860 wide flag viewport. Check both widths before changing the column count, the
// cell size or the spacing.
Engine::UI::GridLayoutGroup* MakeGrid(GameObject* go, glm::vec2 cell) {
    auto* grid = go->AddComponent<Engine::UI::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {24.0f, 24.0f};
    grid->constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = Engine::UI::TextAnchor::UpperCenter;
    grid->padding = {0, 0, 30, 30};
    return grid;
}

// Carries the pieces of the profile panel from MakeCustomization to BuildLeaderboardObjects, which
// needs them later to fill in the controller. The pointers refer to objects that live in the
// world, and the struct itself is dropped once the wiring is done.
struct CustomizationParts {
    GameObject* root = nullptr;
    Engine::UI::Button* nameTab = nullptr;
    Engine::UI::Button* iconTab = nullptr;
    Engine::UI::Button* flagTab = nullptr;
    Engine::UI::Button* apply = nullptr;
    NameSelectionPanel* names = nullptr;
    IconSelectionPanel* icons = nullptr;
    CountrySelectionPanel* flags = nullptr;
};

// The customisation panel without its controller (added once its pickers have woken).
CustomizationParts MakeCustomization(Engine::World& world, Transform* parent,
                                     const std::shared_ptr<const LeaderboardData>& data,
                                     LeaderboardItem* playerRow) {
    // The parent has to be inactive while this runs. The pickers are added before their fields are
    // set, so under an active parent they could wake with nothing to work on.
    CustomizationParts parts;
    parts.root = UI::Factory::MakeRect(world, "CustomizationPanel", parent, Placement::Stretch());
    Transform* root = parts.root->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Engine::UI::Image* card = UI::Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 0.0f}, {960.0f, 1500.0f}), Style::White, 64.0f, true);
    Transform* c = card->transform;
    UI::Factory::MakeLocalizedText(world, "Title", c, Placement::Top(80.0f, {880.0f, 100.0f}),
                                   "LeaderboardProfile", "PROFILE",
                                   {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    // The preview uses the player's row colours and is given to all three pickers together with
    // the real player row, so each picker can reach both.
    LeaderboardItem* preview =
        MakeRow(world, "Preview", c, Placement::Top(210.0f, kRowSize), data, true, true);

    GameObject* tabs = UI::Factory::MakeRect(world, "Tabs", c, Placement::Top(360.0f, {880.0f, 120.0f}));
    parts.nameTab = MakeTermButton(world, "NameTab", tabs->transform,
                                   Placement::Centered({-295.0f, 0.0f}, {270.0f, 110.0f}),
                                   "LeaderboardNameTab", "NAME", Style::Teal);
    parts.iconTab =
        MakeTermButton(world, "IconTab", tabs->transform, Placement::Centered({0.0f, 0.0f}, {270.0f, 110.0f}),
                       "LeaderboardIconTab", "AVATAR", Style::Teal);
    parts.flagTab = MakeTermButton(world, "FlagTab", tabs->transform,
                                   Placement::Centered({295.0f, 0.0f}, {270.0f, 110.0f}),
                                   "LeaderboardFlagTab", "FLAG", Style::Teal);

    GameObject* pages = UI::Factory::MakeRect(world, "Pages", c, Placement::Top(870.0f, {880.0f, 840.0f}));
    // The pages all stretch over the same rectangle, so showing one means hiding the other two.
    // None is switched off here, which lets the pickers on all of them wake together when the
    // board is first activated.
    auto page = [&](const char* name) {
        Engine::UI::Image* bg = UI::Factory::MakeImage(world, name, pages->transform, Placement::Stretch(),
                                                       {0.93f, 0.97f, 0.97f, 1.0f}, 40.0f, true);
        return bg->gameObject;
    };

    // Name: a hint and the one-line input.
    GameObject* namePage = page("NamePage");
    UI::Factory::MakeLocalizedText(
        world, "Hint", namePage->transform, Placement::Top(140.0f, {780.0f, 80.0f}), "LeaderboardNameHint",
        "Your name", {.fontSize = Style::BodySize, .color = Style::Teal, .bold = true});
    UI::Factory::MakeImage(world, "InputFrame", namePage->transform, Placement::Top(290.0f, {772.0f, 152.0f}),
                           Style::LightTeal, 46.0f);
    Engine::UI::Image* box =
        UI::Factory::MakeImage(world, "Input", namePage->transform, Placement::Top(290.0f, {760.0f, 140.0f}),
                               Style::White, 40.0f, true);
    // The input field sits on the same object as its white box and uses that box as its target
    // graphic. Its text and placeholder are children of the box.
    auto* field = box->gameObject->AddComponent<Engine::UI::InputField>();
    field->targetGraphic = box;
    // Anchors span the whole box, so the size is a difference from the box and not an absolute
    // width: 760 - 60 leaves 700 units, a margin of 30 on each side. Text and placeholder share
    // it, so they start at the same point.
    const Placement inner{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-60.0f, 0.0f}};
    field->textComponent = UI::Factory::MakeText(world, "Text", box->transform, inner, "",
                                                 {.fontSize = 60.0f,
                                                  .color = Style::Ink,
                                                  .bold = true,
                                                  .alignment = Engine::UI::TextAnchor::MiddleLeft});
    // Keeps typed text at size 60 instead of letting it shrink to fit the box as the name gets
    // longer.
    field->textComponent->bestFit = false;
    Engine::UI::Text* placeholder = UI::Factory::MakeText(world, "Placeholder", box->transform, inner,
                                                          NameSelectionPanel::DisplayName(""),
                                                          {.fontSize = 60.0f,
                                                           .color = {0.10f, 0.16f, 0.18f, 0.35f},
                                                           .alignment = Engine::UI::TextAnchor::MiddleLeft});
    field->placeholder = placeholder;
    field->caretColor = Style::Teal;
    field->caretWidth = 5.0f;
    parts.names = namePage->AddComponent<NameSelectionPanel>();
    parts.names->leaderboardItem = playerRow;
    parts.names->leaderboardItemFake = preview;
    parts.names->inputField = field;

    // Portraits: a grid of every avatar.
    GameObject* iconPage = page("IconPage");
    // This grid has no scroll or mask, unlike the flags. Four rows take 4 * 180 + 3 * 24 = 792
    // units before padding, close to the page height of 840, so a longer list of portraits needs
    // another layout.
    GameObject* iconGrid = UI::Factory::MakeRect(world, "Grid", iconPage->transform, Placement::Stretch());
    MakeGrid(iconGrid, {180.0f, 180.0f});
    parts.icons = iconPage->AddComponent<IconSelectionPanel>();
    parts.icons->leaderboardData = data;
    parts.icons->content = iconGrid->transform;
    parts.icons->leaderboardItem = playerRow;
    parts.icons->leaderboardItemFake = preview;
    // The picker receives a factory instead of finished tiles, and passes the parent for each new
    // one. The world is captured by reference, so it must outlive the picker that holds the
    // function.
    parts.icons->countryButton = [&world](Transform* p) {
        return MakeChoice(world, p, "Icon", {150.0f, 150.0f}, false);
    };

    // Flags: a scrolling grid of every country.
    GameObject* flagPage = page("FlagPage");
    // The viewport is inset by 20 and 30 units in total, giving 860 by 810. It carries the mask
    // and the scroll component itself, so the clipped area and the scrolled area are the same
    // rectangle.
    Engine::UI::Image* viewport = UI::Factory::MakeImage(
        world, "Viewport", flagPage->transform,
        {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-20.0f, -30.0f}}, Style::Clear, 0.0f, true);
    viewport->gameObject->AddComponent<Engine::UI::RectMask2D>();
    // Anchored and pivoted at the top edge with a height of 0, so the grid grows downwards from
    // the top of the viewport as its height increases.
    GameObject* flagGrid =
        UI::Factory::MakeRect(world, "Grid", viewport->transform,
                              {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    MakeGrid(flagGrid, {180.0f, 180.0f});
    // Gives the grid the height its rows need. Without it the height would stay at 0 and the
    // scroll would have no measure of how far the content reaches.
    flagGrid->AddComponent<Engine::UI::ContentSizeFitter>()->verticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = Engine::UI::RectTransform::Of(*flagGrid);
    scroll->viewport = Engine::UI::RectTransform::Of(*viewport->gameObject);
    // The grid is exactly as wide as the viewport, so only vertical movement is of use. Clamped
    // stops the content at its ends without letting it be pulled past them.
    scroll->horizontal = false;
    scroll->movementType = Engine::UI::ScrollRect::MovementType::Clamped;
    parts.flags = flagPage->AddComponent<CountrySelectionPanel>();
    parts.flags->leaderboardData = data;
    parts.flags->content = flagGrid->transform;
    parts.flags->leaderboardItem = playerRow;
    parts.flags->leaderboardItemFake = preview;
    parts.flags->countryButton = [&world](Transform* p) {
        return MakeChoice(world, p, "Flag", {150.0f, 100.0f}, true);
    };

    parts.apply = MakeTermButton(world, "ApplyButton", c, Placement::Bottom(110.0f, {460.0f, 140.0f}),
                                 "LeaderboardApply", "APPLY");
    return parts;
}

LeagueUpPanel* MakeLeagueUp(Engine::World& world, Transform* canvas) {
    GameObject* go = UI::Factory::MakeRect(world, "LeagueUpPanel", canvas, Placement::Stretch());
    // Switched off before any component is added, so that the panel and its animator do not wake
    // until BuildLeaderboardObjects activates them with all their fields set. The function returns
    // the panel still inactive.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<LeagueUpPanel>();
    auto* animator = go->AddComponent<LeagueUpAnimator>();
    Transform* root = go->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), {0.0f, 0.0f, 0.0f, 0.7f}, 0.0f,
                           true);
    Engine::UI::Image* card =
        UI::Factory::MakeImage(world, "Card", root, Placement::Centered({0.0f, 0.0f}, {960.0f, 1100.0f}),
                               Style::DeepTeal, 64.0f, true);
    Transform* c = card->transform;
    Engine::UI::Text* title = UI::Factory::MakeLocalizedText(
        world, "Title", c, Placement::Top(120.0f, {880.0f, 150.0f}), "LeagueUpTitle", "LEAGUE UP!",
        {.fontSize = Style::TitleSize, .color = Style::Gold, .bold = true, .outlineWidth = 5.0f});

    // Both textures are painted at build time. They are registered in the library under their
    // names and also assigned straight to the images below, so the images do not depend on a
    // lookup by name.
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    ArtShape rays;
    rays.shape = "star";
    rays.count = 16;
    rays.inner = 0.28f;
    rays.color = {1.0f, 0.85f, 0.35f, 0.45f};
    auto raysTexture = MakeArtTexture(PaintShapes({rays}, 192, 192, "Leaderboard/Rays"), "Leaderboard/Rays");
    library.DefineTexture("Leaderboard/Rays", raysTexture);
    ArtShape arrowShape;
    arrowShape.shape = "polygon";
    // Points are fractions of the texture size. The shaft runs from 0.05 to 0.55 across and 0.36
    // to 0.64 high, and the head widens to 0.12 to 0.88 before meeting at 0.95, 0.5. The outline
    // is symmetrical about the middle height, so it points right whichever way the vertical axis
    // runs.
    arrowShape.points = {{0.05f, 0.36f}, {0.55f, 0.36f}, {0.55f, 0.12f}, {0.95f, 0.5f},
                         {0.55f, 0.88f}, {0.55f, 0.64f}, {0.05f, 0.64f}};
    auto arrowTexture =
        MakeArtTexture(PaintShapes({arrowShape}, 96, 80, "Leaderboard/Arrow"), "Leaderboard/Arrow");
    library.DefineTexture("Leaderboard/Arrow", arrowTexture);

    GameObject* oldLeague =
        UI::Factory::MakeRect(world, "OldLeague", c, Placement::Centered({-270.0f, 20.0f}, {300.0f, 380.0f}));
    panel->oldLeagueIcon =
        UI::Factory::MakeImage(world, "Icon", oldLeague->transform,
                               Placement::Centered({0.0f, 40.0f}, {220.0f, 220.0f}), Style::White);
    panel->oldLeagueIcon->preserveAspect = true;
    panel->oldLeagueName =
        UI::Factory::MakeText(world, "Name", oldLeague->transform, Placement::Bottom(30.0f, {300.0f, 80.0f}),
                              "", {.fontSize = 46.0f, .color = Style::LightTeal, .bold = true});
    // The image is 110 by 92, nearly the same proportion as the 96 by 80 texture, so the arrow is
    // not visibly stretched.
    Engine::UI::Image* arrow = UI::Factory::MakeImage(
        world, "Arrow", c, Placement::Centered({-60.0f, 60.0f}, {110.0f, 92.0f}), Style::White);
    arrow->sprite = arrowTexture;
    // Centred on the new league's icon: the group sits at (200, 20) and its icon 40 higher, which
    // gives (200, 60). Move the two together. The rays are made before the group, so they lie
    // behind the icon, and at 560 wide they reach the card's right edge at 480.
    Engine::UI::Image* rayImage = UI::Factory::MakeImage(
        world, "Rays", c, Placement::Centered({200.0f, 60.0f}, {560.0f, 560.0f}), Style::White);
    rayImage->sprite = raysTexture;
    GameObject* newLeague =
        UI::Factory::MakeRect(world, "NewLeague", c, Placement::Centered({200.0f, 20.0f}, {380.0f, 440.0f}));
    panel->newLeagueIcon =
        UI::Factory::MakeImage(world, "Icon", newLeague->transform,
                               Placement::Centered({0.0f, 40.0f}, {300.0f, 300.0f}), Style::White);
    panel->newLeagueIcon->preserveAspect = true;
    panel->newLeagueName =
        UI::Factory::MakeText(world, "Name", newLeague->transform, Placement::Bottom(0.0f, {380.0f, 90.0f}),
                              "", {.fontSize = 58.0f, .color = Style::Gold, .bold = true});
    panel->continueButton =
        MakeTermButton(world, "ContinueButton", c, Placement::Bottom(110.0f, {460.0f, 140.0f}),
                       "LeaderboardContinue", "CONTINUE");
    panel->animator = animator;
    // The animator gets transforms of whole groups, so each league's icon and name move together.
    // The rays are separate from the new league and can be animated on their own.
    animator->title = title->transform;
    animator->oldLeague = oldLeague->transform;
    animator->arrow = arrow->transform;
    animator->newLeague = newLeague->transform;
    animator->rays = rayImage->transform;
    return panel;
}

// ---------------------------------------------------------------- console

std::optional<float> ParseRate(const std::string& text) {
    // Reads the text without exceptions and accepts it only if every character is used. So "0.5"
    // gives 0.5, while "0.5x", "+0.5", " 0.5" and an empty text give no value. The finite check is
    // needed because from_chars also accepts "inf" and "nan". The range is left to the caller.
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

void RegisterLeaderboardCommands(Engine::World& world) {
    using Engine::CommandResult;
    using Engine::Console;
    // The handlers capture the world by reference, so it must outlive their registration. They
    // hold no component pointers, and a scene without a leaderboard gives an error reply instead
    // of a stale access.
    Console& console = world.Get<Console>();
    console.Register(
        "leaderboard", "leaderboard: the player's rank, score, league and profile, and the panel's state",
        [&world](const Console::Args& a) {
            if (!a.empty()) return CommandResult::Fail("usage: leaderboard");
            auto* rank = world.FindObjectOfType<PlayerRankSystem>(true);
            auto* leagues = world.FindObjectOfType<LeagueSystem>(true);
            auto* panel = world.FindObjectOfType<LeaderboardPanel>(true);
            if (!rank || !panel) return CommandResult::Fail("no leaderboard in the scene");
            nlohmann::json out{{"rank", rank->currentRank},
                               {"score", rank->playerScore},
                               {"pendingTurn", rank->HasPendingTurn()},
                               {"name", Game::PlayerPrefKeys::GetPlayerName()},
                               {"icon", Game::PlayerPrefKeys::GetSelectedIcon()},
                               {"country", Game::PlayerPrefKeys::GetSelectedCountry()},
                               {"shown", panel->IsShown() && panel->gameObject->ActiveInHierarchy()},
                               {"playing", panel->IsPlaying()},
                               {"finished", panel->isFinished}};
            // The league system is optional in the reply: the rank and panel must exist, but
            // without leagues the two league keys are just left out. currentLeague is an index
            // into leagueData, so an empty list has no entry to name.
            if (leagues && !leagues->leagueData.empty()) {
                out["league"] = leagues->currentLeague;
                out["leagueName"] = LeagueSystem::LeagueName(
                    leagues->leagueData[static_cast<size_t>(leagues->currentLeague)]);
            }
            return CommandResult::Ok(out);
        });
    console.Register(
        "leaderboard turn",
        "leaderboard turn [RATE]: show the leaderboard and play a rank-progress turn at success rate RATE "
        "(0..1; "
        "random 0.2..1 without)",
        [&world](const Console::Args& a) {
            if (a.size() > 1) return CommandResult::Fail("usage: leaderboard turn [RATE]");
            // Stays empty when no argument is given, which is what later selects the random turn.
            // That keeps an explicit rate of 0 distinct from no rate at all.
            std::optional<float> rate;
            if (a.size() == 1) {
                rate = ParseRate(a[0]);
                if (!rate || *rate < 0.0f || *rate > 1.0f)
                    return CommandResult::Fail("RATE must be a number from 0 to 1, got '" + a[0] + "'");
            }
            auto* rank = world.FindObjectOfType<PlayerRankSystem>(true);
            auto* panel = world.FindObjectOfType<LeaderboardPanel>(true);
            if (!rank || !panel) return CommandResult::Fail("no leaderboard in the scene");
            // Refuses a second turn while one is running, since both would drive the same rows.
            if (panel->IsPlaying()) return CommandResult::Fail("a turn is playing");
            // The stored rank is the one a turn starts from (the board reloads it on its first opening).
            const int from = Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::PlayerRank,
                                                                  rank->playerStartRank);
            // There may be no game manager or no gameplay controller, and either case leaves this
            // null. The command then starts the rank system directly.
            Game::GameplayController* gameplay =
                Game::GameManager::Instance ? Game::GameManager::Instance->gameplayController.Get() : nullptr;
            // Three ways to start a turn. A given rate goes straight to the rank system. Without
            // one, the gameplay controller is used if it is linked to this same rank system, so
            // the turn follows the game's own route; otherwise the rank system is activated and
            // started here.
            if (rate) {
                rank->gameObject->SetActive(true);
                rank->UpdateLeaderboard(*rate, nullptr);
            } else if (gameplay && gameplay->playerRankSystem.Get() == rank) {
                gameplay->ShowLeaderboard(nullptr);
            } else {
                rank->gameObject->SetActive(true);
                rank->StartLeaderboard(nullptr);
            }
            // The starting rank was read before the turn began, because the turn can change it.
            // The new rank and score are read as soon as the start call returns, without waiting
            // for the panel to finish playing.
            return CommandResult::Ok(
                {{"from", from}, {"to", rank->currentRank}, {"score", rank->playerScore}});
        });
}

LeaderboardObjects BuildLeaderboardObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                           Game::GameSettingsHandler& settingsHandler) {
    LeaderboardObjects objects;
    // The canvas is found as the menu panel's parent, so both must exist. On failure the result is
    // returned as constructed, and neither the settings handler nor the console is touched, so the
    // commands do not exist either.
    if (!ui.menuPanel || !ui.menuPanel->transform->Parent()) {
        Engine::Log::Error("BuildLeaderboardObjects: the UI shell has no menu panel; no leaderboard built");
        return objects;
    }
    Transform* canvas = ui.menuPanel->transform->Parent();

    RankSystemSettings rankSettings;
    // Also fills rankSettings through the pointer, and those values are copied into the rank
    // system further down.
    std::shared_ptr<const LeaderboardData> data = LoadLeaderboardData(world, &rankSettings);
    std::vector<LeagueData> leagues;
    {
        // Leagues keep the order of the records, so index i means the same league in the records,
        // in leagueData and in the call that paints its icon.
        const std::vector<LeagueRecord> records = LoadLeagueRecords(world);
        for (size_t i = 0; i < records.size(); ++i)
            leagues.push_back(
                {PaintLeagueIcon(world, records[i], static_cast<int>(i)), records[i].leagueName});
    }

    // ---------------------------------------------------------------- the leaderboard panel
    GameObject* panelObject = UI::Factory::MakeRect(world, "LeaderboardPanel", canvas, Placement::Stretch());
    // Everything made below this object stays asleep until it is activated near the end. That lets
    // components be added first and linked later, including links to systems that do not exist
    // yet.
    panelObject->SetActive(false);
    panelObject->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = panelObject->AddComponent<LeaderboardPanel>();
    Transform* root = panelObject->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), {0.02f, 0.12f, 0.15f, 0.92f},
                           0.0f, true);
    Engine::UI::Image* card = UI::Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 0.0f}, {1000.0f, 1600.0f}), Style::Teal, 64.0f, true);
    Transform* c = card->transform;
    UI::Factory::MakeLocalizedText(
        world, "Title", c, Placement::Top(85.0f, {900.0f, 110.0f}), "LeaderboardTitle", "LEADERBOARD",
        {.fontSize = 96.0f, .color = Style::White, .bold = true, .outlineWidth = 4.0f});
    GameObject* league = UI::Factory::MakeRect(world, "League", c, Placement::Top(235.0f, {900.0f, 170.0f}));
    Engine::UI::Image* leagueIcon = UI::Factory::MakeImage(world, "Icon", league->transform,
                                                           Left(110.0f, {160.0f, 160.0f}), Style::White);
    leagueIcon->preserveAspect = true;
    Engine::UI::Text* leagueName = UI::Factory::MakeText(world, "Name", league->transform,
                                                         Left(220.0f, {660.0f, 110.0f}, {0.0f, 0.5f}), "",
                                                         {.fontSize = 72.0f,
                                                          .color = Style::Gold,
                                                          .bold = true,
                                                          .alignment = Engine::UI::TextAnchor::MiddleLeft,
                                                          .outlineWidth = 3.0f});

    UI::Factory::MakeImage(world, "ListBacking", c, Placement::Top(815.0f, kListBackingSize), Style::DeepTeal,
                           40.0f);
    GameObject* list = UI::Factory::MakeRect(world, "List", c, Placement::Top(815.0f, kListSize));
    list->AddComponent<Engine::UI::RectMask2D>();
    GameObject* content = UI::Factory::MakeRect(world, "Content", list->transform, Placement::Stretch());
    // The two lists grow together, so entry i in both describes the row that starts in slot i.
    // Keep them the same length if rows are added or removed.
    for (int i = 0; i < kRivalRows; ++i) {
        LeaderboardItem* row =
            MakeRow(world, "Row" + std::to_string(i), content->transform,
                    Placement::Centered(glm::vec2(SlotPosition(i)), kRowSize), data, false);
        panel->leaderboardItems.emplace_back(row);
        panel->leaderboardItemData.push_back({i, SlotPosition(i)});
    }
    // Starts at the same position as Row2, at y = 80, and is made after the rivals so that it lies
    // over them. It is not part of leaderboardItems; the panel gets it separately through its
    // player field.
    LeaderboardItem* playerRow =
        MakeRow(world, "PlayerRow", content->transform,
                Placement::Centered(glm::vec2(SlotPosition(kPlayerSlot)), kRowSize), data, true);
    Engine::UI::Button* customize =
        MakeTermButton(world, "CustomizeButton", c,
                       {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {-235.0f, 120.0f}, {430.0f, 140.0f}},
                       "LeaderboardEditProfile", "EDIT PROFILE", Style::LightTeal, Style::DeepTeal);
    Engine::UI::Button* continueButton =
        MakeTermButton(world, "ContinueButton", c,
                       {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {235.0f, 120.0f}, {430.0f, 140.0f}},
                       "LeaderboardContinue", "CONTINUE");
    // Sets one font size on both labels so the pair looks alike. A button without a child called
    // Label, or without a text on it, is skipped and keeps its size.
    for (Engine::UI::Button* b : {customize, continueButton})
        if (Transform* label = b->transform->Find("Label"))
            if (auto* text = label->gameObject->GetComponent<Engine::UI::Text>()) text->fontSize = 54.0f;
    // Made after the card and under the same root, so it covers the board when open and disappears
    // with it when the board is hidden.
    CustomizationParts custom = MakeCustomization(world, root, data, playerRow);

    panel->content = Engine::UI::RectTransform::Of(*content);
    panel->player = playerRow;
    panel->continueButton = continueButton;
    panel->customizationButton = customize;
    // The continue button's object also serves as the close button, so anything that shows or
    // hides one affects the other.
    panel->closeButton = continueButton->gameObject;
    panel->customizationPanel = custom.root;
    // Must match the slot the player's row was placed in above, so both use kPlayerSlot.
    panel->playerIndex = kPlayerSlot;

    // The menu's button opens the board; its badge marks a pending rank turn.
    Engine::UI::Button* menuButton = nullptr;
    if (auto it = menus.featureButtons.find("Leaderboard"); it != menus.featureButtons.end())
        menuButton = it->second;
    Engine::GameObject* badge = nullptr;
    if (menuButton) {
        // The button is made clickable and its face fully opaque, whatever state the menus left it
        // in. The badge is added as its child and starts hidden.
        menuButton->interactable = true;
        if (auto* face = menuButton->gameObject->GetComponent<Engine::UI::Image>()) face->color.a = 1.0f;
        UI::Factory::LocalizeLabel(*menuButton, "LeaderboardButton", "RANK");
        Engine::UI::Image* dot = UI::Factory::MakeCircle(
            world, "Badge", menuButton->transform,
            {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-6.0f, -6.0f}, {56.0f, 56.0f}}, kBadgeRed);
        UI::Factory::MakeText(world, "Text", dot->transform, Placement::Stretch(), "!",
                              {.fontSize = 44.0f, .color = Style::White, .bold = true});
        dot->gameObject->SetActive(false);
        badge = dot->gameObject;
        panel->showButton = menuButton;
    } else {
        Engine::Log::Error(
            "BuildLeaderboardObjects: the menus have no \"Leaderboard\" button; the board opens only "
            "from the console");
    }

    // ---------------------------------------------------------------- league-up panel (drawn above)
    LeagueUpPanel* leagueUp = MakeLeagueUp(world, canvas);
    panel->leagueUpPanel = leagueUp;

    // ---------------------------------------------------------------- rank and league systems
    GameObject* systems = world.CreateGameObject("Leaderboard", world.MainScene());
    systems->SetActive(false);
    auto* rankSystem = systems->AddComponent<PlayerRankSystem>();
    rankSystem->leaderboardPanel = panel;
    rankSystem->playerStartRank = rankSettings.playerStartRank;
    rankSystem->rankIncrease = rankSettings.rankIncrease;
    rankSystem->scoreIncrease = rankSettings.scoreIncrease;
    // Null when the menus have no leaderboard button, since the badge hangs on that button. Code
    // that updates the badge has to allow for it.
    rankSystem->pendingBadge = badge;
    auto* leagueSystem = systems->AddComponent<LeagueSystem>();
    leagueSystem->leaderboard = panel;
    leagueSystem->leagueData = std::move(leagues);
    leagueSystem->leagueUpPanel = leagueUp;
    leagueSystem->leagueNameText = leagueName;
    leagueSystem->leagueIcon = leagueIcon;
    // Closes the loop between panel and rank system. It has to come before the first activation
    // below, so that each can reach the other as it wakes.
    panel->playerRankSystem = rankSystem;

    // Wake order: the panel (its rows and pickers), the league-up panel (hides itself), the systems,
    // and last the customisation controller, which hides its panel once the pickers are set up.
    panelObject->SetActive(true);
    leagueUp->gameObject->SetActive(true);
    systems->SetActive(true);
    // The pickers woke with the panel above, as this root was active under it. It is switched off
    // again only so that the controller can be added and filled in before it wakes, which happens
    // when the root is switched back on.
    custom.root->SetActive(false);
    auto* controller = custom.root->AddComponent<CustomizationPanelController>();
    controller->nameButton = custom.nameTab;
    controller->iconButton = custom.iconTab;
    controller->flagButton = custom.flagTab;
    controller->nameSelectionPanel = custom.names;
    controller->iconSelectionPanel = custom.icons;
    controller->flagSelectionPanel = custom.flags;
    controller->applyButton = custom.apply;
    custom.root->SetActive(true);

    // Keeps the badge up to date while the menu is running. The callback holds a Ref and checks it
    // on each call, so it does nothing once the rank system is gone. The rank system is also
    // passed as the subscription's second argument.
    if (menus.mainMenu)
        menus.mainMenu->onMainMenuUpdatePerSecond.Subscribe(
            [ref = Engine::Ref<PlayerRankSystem>(rankSystem)] {
                if (PlayerRankSystem* r = ref.Get()) r->RefreshBadge();
            },
            rankSystem);
    // Refreshes the badge as soon as the board closes, without waiting for the menu's next tick.
    panel->OnPanelHidden.Subscribe(
        [ref = Engine::Ref<PlayerRankSystem>(rankSystem)] {
            if (PlayerRankSystem* r = ref.Get()) r->RefreshBadge();
        },
        rankSystem);

    // Gives the gameplay controller its link to the rank system, which is also what the turn
    // command compares against. With no manager or controller this is skipped and the board still
    // works from its button.
    if (Game::GameManager* manager = Game::GameManager::Instance)
        if (Game::GameplayController* gameplay = manager->gameplayController.Get())
            gameplay->playerRankSystem = rankSystem;
    // The handler receives the systems object and the menu button, not the panel. The button may
    // be null here if the menus did not supply one.
    settingsHandler.leaderboard = systems;
    settingsHandler.leaderboardButton = menuButton ? menuButton->gameObject : nullptr;

    RegisterLeaderboardCommands(world);
    objects.rankSystem = rankSystem;
    objects.leagueSystem = leagueSystem;
    objects.panel = panel;
    objects.leagueUpPanel = leagueUp;
    return objects;
}

}  // namespace UI::Leaderboard
