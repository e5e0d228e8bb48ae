/*
 * Builds the shop, the free-money offer and the rewarded gold button in code, then connects them
 * to the menu, the offer event and the console. BuildFreeGoldObjects loads the amounts once and
 * hands them to one Make function per feature. Each of these builds its objects inactive, fills
 * the component's fields and only then lets it be activated, because the components bind their
 * buttons as they wake or start. The pointers gathered in FreeGoldObjects feed the console
 * commands last, while longer-lived callbacks hold Engine::Ref handles and test them before use.
 */
#include "daily/freegold/FreeGoldObjects.h"

#include <nlohmann/json.hpp>
#include <string>

#include "daily/freegold/ClaimableShopItem.h"
#include "daily/freegold/FreeGoldData.h"
#include "daily/freegold/FreeGoldPanel.h"
#include "daily/freegold/RewardedGoldButton.h"
#include "daily/freegold/RewardedShopItem.h"
#include "daily/freegold/ShopChestRewards.h"
#include "daily/freegold/ShopPanel.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/BigNumberConverter.h"
#include "meta/TimeFormatter.h"
#include "ui/Icons.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/components/LocalizedText.h"
#include "ui/components/ScrollController.h"
#include "ui/menus/BottomMenuButton.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/SettingsPanel.h"

namespace Daily {
namespace {

using UI::Factory::Placement;
namespace Style = UI::Style;

constexpr float kCardWidth = 980.0f;
constexpr float kCardHeight = 330.0f;
constexpr float kCardGap = 40.0f;
constexpr float kListTop = 470.0f;     // below the title
constexpr float kListBottom = 250.0f;  // above the bottom menu's bar
constexpr glm::vec4 kCover{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kChestWood{0.55f, 0.36f, 0.20f, 1.0f};
constexpr glm::vec4 kChestLid{0.45f, 0.28f, 0.15f, 1.0f};
constexpr glm::vec4 kSilver{0.80f, 0.82f, 0.86f, 1.0f};
constexpr glm::vec4 kMoneyGreen{0.30f, 0.66f, 0.36f, 1.0f};

// An amount as its reward line shows it: "+" and the short number.
std::string Plus(int amount) {
    // The cast is exact for whole amounts up to 16,777,216; larger ones may be rounded to the
    // nearest float before they are shortened.
    return Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(amount), "+", "");
}

// A panel object filling `parent`, inactive while it is built so that its Awake sees its fields.
template <class P>
P* MakePanel(Engine::World& world, const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = UI::Factory::MakeRect(world, name, parent, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    // The object is handed back still inactive: the caller fills the fields first and activates it
    // afterwards, otherwise Awake never runs.
    return go->AddComponent<P>();
}

// The rewarded-ad mark on the top-right corner of `parent`: standing on its top edge, inside its right
// edge, so it neither covers the label nor reaches past the control.
Engine::GameObject* MakeAdBadge(Engine::World& world, Engine::Transform* parent) {
    // Anchored to the parent's top-right corner with its own bottom-right corner as pivot. The
    // offset puts its right edge 8 units inside and its bottom 16 units below the parent's top
    // edge, so of its 60 units of height 44 stand above the control.
    Engine::UI::Image* badge = UI::Factory::MakeImage(
        world, "AdBadge", parent, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {-8.0f, -16.0f}, {96.0f, 60.0f}},
        Style::DeepTeal, 24.0f);
    UI::Factory::MakeText(world, "Text", badge->transform, Placement::Stretch(), "AD",
                          {.fontSize = 40.0f, .color = Style::White, .bold = true});
    return badge->gameObject;
}

// The parts of a shop card that both timed items share.
struct Card {
    // Plain pointers into objects that the world holds; the struct only carries them from MakeCard
    // to Fill and to the code that adds the item component.
    Engine::GameObject* root = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* price = nullptr;
    Engine::UI::Image* filter = nullptr;
    Engine::UI::Text* timeLeftInfo = nullptr;
    Engine::UI::Text* timeLeft = nullptr;
};

// What differs between two cards. Each term is paired with the English text passed along with it,
// and `amount` is a ready-made string because it is computed from the data. `drawIcon` is a plain
// function pointer, so a lambda that captures cannot be given here. `index` is the zero-based row
// from the top.
struct CardLook {
    const char* name;
    const char* titleTerm;
    const char* title;
    std::string amount;
    const char* priceTerm;
    const char* price;
    void (*drawIcon)(Engine::World&, Engine::Transform*);
    int index;
};

// The painted gold coin of the currency displays, `size` units across, at `centre` on `parent`.
Engine::UI::Image* MakeCoin(Engine::World& world, const char* name, Engine::Transform* parent,
                            glm::vec2 centre, float size) {
    Engine::UI::Image* coin =
        UI::Factory::MakeImage(world, name, parent, Placement::Centered(centre, {size, size}), Style::White);
    coin->sprite = UI::Icons::Get(world, UI::Icons::Icon::Coin);
    coin->preserveAspect = true;
    // The coin is decoration, so it must not take touches meant for a control beneath it.
    coin->raycastTarget = false;
    return coin;
}

// A gold coin.
void DrawCoin(Engine::World& world, Engine::Transform* icon) {
    MakeCoin(world, "Coin", icon, {0.0f, 0.0f}, 210.0f);
}

// A wooden chest with a silver band and a gold lock.
void DrawChest(Engine::World& world, Engine::Transform* icon) {
    // The parts are drawn in creation order, each over the last. The body spans -100 to 40
    // vertically and the lid 20 to 100, so the lid overlaps the body by 20 units and leaves no
    // gap. The band runs from -100 to 100 across both, and the lock sits on top of it.
    UI::Factory::MakeImage(world, "Body", icon, Placement::Centered({0.0f, -30.0f}, {220.0f, 140.0f}),
                           kChestWood, 18.0f);
    UI::Factory::MakeImage(world, "Lid", icon, Placement::Centered({0.0f, 60.0f}, {230.0f, 80.0f}), kChestLid,
                           30.0f);
    UI::Factory::MakeImage(world, "Band", icon, Placement::Centered({0.0f, 0.0f}, {44.0f, 200.0f}), kSilver,
                           8.0f);
    UI::Factory::MakeCircle(world, "Lock", icon, Placement::Centered({0.0f, 10.0f}, {56.0f, 56.0f}),
                            Style::Gold);
}

// Builds the look of one row without any behaviour: the caller adds the item component and passes
// the returned parts to Fill. The order in which children are created is also their drawing order.
Card MakeCard(Engine::World& world, Engine::Transform* content, const CardLook& look) {
    Card card;
    // Centre of the row, measured down from the content's top edge. With a height of 330 and a gap
    // of 40, row 0 gets -40 - 0 - 165 = -205 and row 1 gets -40 - 370 - 165 = -575, which leaves
    // 40 units between the cards. The content height in MakeShop uses the same step of 370.
    const float y =
        -kCardGap - (kCardHeight + kCardGap) * static_cast<float>(look.index) - kCardHeight * 0.5f;
    Engine::UI::Image* face = UI::Factory::MakeImage(
        world, look.name, content,
        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, y}, {kCardWidth, kCardHeight}}, Style::White,
        56.0f);
    card.root = face->gameObject;
    Engine::Transform* t = face->transform;
    Engine::GameObject* icon =
        UI::Factory::MakeRect(world, "Icon", t, Placement::Centered({-330.0f, 0.0f}, {230.0f, 230.0f}));
    look.drawIcon(world, icon->transform);
    UI::Factory::MakeLocalizedText(world, "Title", t, Placement::Centered({-20.0f, 60.0f}, {380.0f, 90.0f}),
                                   look.titleTerm, look.title,
                                   {.fontSize = 60.0f, .color = Style::Ink, .bold = true});
    UI::Factory::MakeText(world, "Amount", t, Placement::Centered({-20.0f, -40.0f}, {380.0f, 80.0f}),
                          look.amount, {.fontSize = 64.0f, .color = Style::GoldDark, .bold = true});
    card.button = UI::Factory::MakeButton(world, "ClaimButton", t,
                                          Placement::Centered({310.0f, 0.0f}, {300.0f, 160.0f}), look.price);
    // Relies on the factory naming the button's text child "Label"; the lookup is not checked for
    // null, so renaming that child breaks this line. The same holds for the other "Label" lookups
    // below.
    card.price = card.button->transform->Find("Label")->gameObject->GetComponent<Engine::UI::Text>();
    UI::Localize(*card.price, look.priceTerm, look.price);
    // Created after the button and before the two countdown texts, so the cover darkens the whole
    // card, button included, while the countdown stays bright on top of it.
    card.filter = UI::Factory::MakeImage(world, "Filter", t, Placement::Stretch(), kCover, 56.0f);
    card.timeLeftInfo = UI::Factory::MakeLocalizedText(
        world, "TimeLeftInfo", t, Placement::Centered({310.0f, 40.0f}, {300.0f, 60.0f}), "FreeGoldNextIn",
        "Next in", {.fontSize = 44.0f, .color = Style::White, .bold = true});
    card.timeLeft =
        UI::Factory::MakeText(world, "TimeLeft", t, Placement::Centered({310.0f, -25.0f}, {300.0f, 70.0f}),
                              "", {.fontSize = 60.0f, .color = Style::White, .bold = true});
    return card;
}

// A template because it needs only the five fields by name, which both item types have. Call it
// before the item's object is activated: ClaimableShopItem::Start subscribes to `button` once and
// skips it when it is null.
template <class Item>
void Fill(Item& item, const Card& card) {
    item.button = card.button;
    item.priceText = card.price;
    item.filterImage = card.filter;
    item.timeLeftInfoText = card.timeLeftInfo;
    item.timeLeftText = card.timeLeft;
}

// Returns the shop still inactive. The two items are reported through `objects`, the panel through
// the return value, and the caller activates the panel after placing it among its siblings.
ShopPanel* MakeShop(Engine::World& world, Engine::Transform* menuPanel, const FreeGoldData& data,
                    FreeGoldObjects& objects) {
    auto* shop = MakePanel<ShopPanel>(world, "ShopPanel", menuPanel);
    Engine::Transform* root = shop->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Teal, 0.0f, true);
    UI::Factory::MakeLocalizedText(
        world, "Title", root, Placement::Top(330.0f, {960.0f, 140.0f}), "FreeGoldShopTitle", "SHOP",
        {.fontSize = Style::TitleSize, .color = Style::White, .bold = true, .outlineWidth = 4.0f});

    // Stretched over the panel, then shrunk and shifted to leave the two margins free. The height
    // loses 470 + 250 = 720 units and the centre moves by (250 - 470) / 2 = -110, so the top edge
    // lies 110 + 360 = 470 below the panel's top and the bottom edge 360 - 110 = 250 above its
    // bottom.
    Engine::UI::Image* list = UI::Factory::MakeImage(world, "List", root,
                                                     {{0.0f, 0.0f},
                                                      {1.0f, 1.0f},
                                                      {0.5f, 0.5f},
                                                      {0.0f, (kListBottom - kListTop) * 0.5f},
                                                      {-60.0f, -(kListTop + kListBottom)}},
                                                     Style::Clear, 0.0f, true);
    // Clips the cards to the list, so scrolled content does not run over the title or the bottom
    // bar.
    list->gameObject->AddComponent<Engine::UI::RectMask2D>();
    // Must match the number of MakeCard calls below, since it sets the scrollable height: 40 + 370
    // * 2 = 780, which ends 40 units under the second card. A third card without a higher count
    // would lie outside the content.
    constexpr int kItems = 2;
    Engine::GameObject* contentObject =
        UI::Factory::MakeRect(world, "Content", list->transform,
                              {{0.0f, 1.0f},
                               {1.0f, 1.0f},
                               {0.5f, 1.0f},
                               {0.0f, 0.0f},
                               {0.0f, kCardGap + (kCardHeight + kCardGap) * kItems}});
    Engine::UI::RectTransform* content = Engine::UI::RectTransform::Of(*contentObject);

    Card free = MakeCard(world, contentObject->transform,
                         {"FreeGold", "FreeGoldFreeItem", "Free Gold", Plus(data.rewardAmount),
                          "FreeGoldFree", "FREE", DrawCoin, 0});
    // Switched off while the component is added and filled, so its start-up code cannot run with
    // an empty button or the default amount. Switching it on again only takes effect once the
    // panel itself is active.
    free.root->SetActive(false);
    auto* freeItem = free.root->AddComponent<ClaimableShopItem>();
    Fill(*freeItem, free);
    // The same number as in the card's amount text above; keep both on `data`, or the card would
    // promise something other than what Claim pays.
    freeItem->rewardAmount = data.rewardAmount;
    free.root->SetActive(true);

    Card chestCard = MakeCard(world, contentObject->transform,
                              {"SilverChest", "FreeGoldSilverChest", "Silver Chest",
                               Plus(data.silverChestGold), "FreeGoldOpen", "OPEN", DrawChest, 1});
    Engine::GameObject* badge = MakeAdBadge(world, chestCard.button->transform);
    // Placed under the button: the button ends at -80 and this line spans -100 to -150, still
    // inside the card's lower edge at -165.
    Engine::UI::Text* loading = UI::Factory::MakeLocalizedText(
        world, "Loading", chestCard.root->transform, Placement::Centered({310.0f, -125.0f}, {320.0f, 50.0f}),
        "FreeGoldLoadingAd", "Loading ad...", {.fontSize = 36.0f, .color = Style::Ink, .bold = true});
    chestCard.root->SetActive(false);
    auto* chest = chestCard.root->AddComponent<RewardedShopItem>();
    Fill(*chest, chestCard);
    // Selects the silver chest, in line with the card's title and the amount shown on it.
    chest->isGoldChest = false;
    chest->loadingIndicator = loading->gameObject;
    chest->rewardedIcon = badge;
    chestCard.root->SetActive(true);

    auto* scroll = list->gameObject->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Clamped keeps the content within its bounds instead of letting it be pulled past the ends.
    scroll->movementType = Engine::UI::ScrollRect::MovementType::Clamped;
    auto* controller = list->gameObject->AddComponent<UI::ScrollController>();
    controller->scrollRect = scroll;
    controller->content = content;
    shop->scrollController = controller;

    // Sits on the panel rather than on the card and gets both chest amounts, although only a
    // silver chest card is built here.
    auto* chestRewards = shop->gameObject->AddComponent<ShopChestRewards>();
    chestRewards->silverChestGold = data.silverChestGold;
    chestRewards->goldChestGems = data.goldChestGems;
    chestRewards->origin = chestCard.root;

    objects.freeItem = freeItem;
    objects.chest = chest;
    return shop;
}

// Lets the bottom menu's shop tab open the shop; every other tab closes it.
void WireShopTab(UI::BottomMenuController& bottom, ShopPanel& shop) {
    // A missing tab or button only skips the unlocking; the subscription below is made in either
    // case.
    if (UI::BottomMenuButton* tab = bottom.shopButton.Get()) {
        if (Engine::UI::Button* button = tab->button.Get()) {
            button->interactable = true;
            // The tab's touch area is invisible; the menu drew it as a pale cover while disabled.
            if (auto* image = button->gameObject->GetComponent<Engine::UI::Image>())
                image->color = Style::Clear;
        }
    }
    // The callback holds a handle instead of the reference, so an event that arrives after the
    // shop was destroyed finds null and does nothing.
    Engine::Ref<ShopPanel> target(&shop);
    bottom.OnPanelActivated.Subscribe(
        [target](UI::BottomMenuController::PanelType type) {
            ShopPanel* panel = target.Get();
            if (!panel) return;
            if (type == UI::BottomMenuController::PanelType::Shop) {
                panel->ShowPanel();
            } else if (panel->IsShown()) {
                // Reached for tabs other than the shop, and only while the shop is open, so
                // switching between other tabs does not hide it again.
                panel->HidePanel(false);
            }
        },
        &shop);
}

// Returns the panel inactive with its fields filled. Its Awake, run when the caller activates it,
// binds both buttons and writes the reward, so the fields have to be set by then.
FreeGoldPanel* MakeFreeGoldPanel(Engine::World& world, Engine::Transform* canvas, const FreeGoldData& data) {
    auto* panel = MakePanel<FreeGoldPanel>(world, "FreeGoldPanel", canvas);
    Engine::Transform* root = panel->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Engine::UI::Image* card = UI::Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 40.0f}, {880.0f, 1000.0f}), Style::White, 64.0f);
    Engine::Transform* c = card->transform;
    UI::Factory::MakeLocalizedText(world, "Title", c, Placement::Top(110.0f, {800.0f, 120.0f}),
                                   "FreeGoldTitle", "FREE MONEY",
                                   {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    Engine::UI::Text* short_ = UI::Factory::MakeLocalizedText(
        world, "NotEnoughMoney", c, Placement::Top(210.0f, {800.0f, 70.0f}), "FreeGoldNotEnoughMoney",
        "Not enough money!", {.fontSize = Style::BodySize, .color = Style::Ink});
    // The reward is gold: the coin says so.
    MakeCoin(world, "Icon", c, {0.0f, 110.0f}, 190.0f);
    // Left empty here; FreeGoldPanel::ShowReward writes the amount in Awake and again when the
    // reward is raised.
    Engine::UI::Text* reward =
        UI::Factory::MakeText(world, "Reward", c, Placement::Centered({0.0f, -60.0f}, {700.0f, 130.0f}), "",
                              {.fontSize = Style::TitleSize, .color = Style::GoldDark, .bold = true});
    Engine::UI::Button* claim = UI::Factory::MakeButton(world, "ClaimButton", c,
                                                        Placement::Bottom(260.0f, {560.0f, 160.0f}), "CLAIM");
    UI::Factory::LocalizeLabel(*claim, "FreeGoldClaim", "CLAIM");
    Engine::GameObject* badge = MakeAdBadge(world, claim->transform);
    Engine::UI::Button* noThanks =
        UI::Factory::MakeButton(world, "NoThanksButton", c, Placement::Bottom(100.0f, {420.0f, 110.0f}),
                                "No thanks", Style::Clear, Style::Teal);
    Engine::UI::Text* noThanksLabel =
        noThanks->transform->Find("Label")->gameObject->GetComponent<Engine::UI::Text>();
    noThanksLabel->fontSize = Style::BodySize;
    UI::Localize(*noThanksLabel, "FreeGoldNoThanks", "No thanks");

    panel->freeGoldButton = claim;
    panel->noThanksButton = noThanks;
    panel->noThanksButtonText = noThanksLabel;
    panel->rewardText = reward;
    panel->RWSpace = badge;
    panel->notEnoughMoney = short_->gameObject;
    // Only the starting amount: the panel replaces it with its high-level amount once the player's
    // level is high enough.
    panel->reward = data.reward;
    return panel;
}

RewardedGoldButton* MakeGoldButton(Engine::World& world, Engine::Transform* hud, const FreeGoldData& data) {
    constexpr glm::vec2 size{240.0f, 150.0f};
    // Anchored to the HUD's top-right corner by its own centre. The x offset is -120 - 30 = -150,
    // half the width plus a margin, so the right edge stays 30 units from the HUD's edge; the top
    // edge lies 420 - 75 = 345 units down.
    Engine::UI::Button* button = UI::Factory::MakeButton(
        world, "RewardedGoldButton", hud,
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-size.x * 0.5f - 30.0f, -420.0f}, size}, "", kMoneyGreen);
    MakeAdBadge(world, button->transform);
    // Inactive while the component is added, so that it wakes with its button, text and amount in
    // place.
    button->gameObject->SetActive(false);
    auto* gold = button->gameObject->AddComponent<RewardedGoldButton>();
    gold->button = button;
    gold->buttonText = button->transform->Find("Label")->gameObject->GetComponent<Engine::UI::Text>();
    gold->goldReward = data.goldReward;
    button->gameObject->SetActive(true);
    return gold;
}

// A null item becomes JSON null, so the answer keeps its key even when the item is gone.
nlohmann::json ItemState(const TimedShopItem* item) {
    if (!item) return nullptr;
    // Seconds until the next claim. It can be negative while `isClaimable` is still false, when
    // the period has passed but the item has not checked it yet; the time is then reported as an
    // empty string, as for a claimable item.
    const double left = item->Period() - item->SecondsSinceClaim();
    return {{"claimable", item->isClaimable},
            {"timeLeft", item->isClaimable || left < 0.0 ? "" : Tools::TimeFormatter::FormatTime(left)}};
}

void RegisterCommands(Engine::World& world, const FreeGoldObjects& objects) {
    // Handles are copied into the commands, because the console may call them after these objects
    // are destroyed. Without the panel the answer has no "offer" key, while a lost item is
    // reported as null.
    const Engine::Ref<FreeGoldPanel> offer(objects.freeGoldPanel);
    const Engine::Ref<ClaimableShopItem> freeItem(objects.freeItem);
    const Engine::Ref<RewardedShopItem> chest(objects.chest);
    auto describe = [offer, freeItem, chest] {
        nlohmann::json state;
        if (const FreeGoldPanel* panel = offer.Get())
            state["offer"] = {{"shown", panel->IsShown()},
                              {"reward", panel->reward},
                              {"canRequested", panel->canRequested},
                              {"upgradeCount", panel->upgradeCount}};
        state["freeItem"] = ItemState(freeItem.Get());
        state["chest"] = ItemState(chest.Get());
        return state;
    };
    Engine::Console& console = world.Get<Engine::Console>();
    console.Register("freegold", "freegold: the free-money offer and the shop's timed items",
                     [describe](const Engine::Console::Args& args) {
                         if (!args.empty()) return Engine::CommandResult::Fail("usage: freegold");
                         return Engine::CommandResult::Ok(describe());
                     });
    console.Register("freegold shortfall",
                     "freegold shortfall: the player lacks arcade money (PlayerNeedGold), which may ask for "
                     "the offer half a second later",
                     [describe](const Engine::Console::Args& args) {
                         if (!args.empty()) return Engine::CommandResult::Fail("usage: freegold shortfall");
                         // Only starts the panel's delay, so the state returned next is the one
                         // before the request: `canRequested` has not been changed by this call
                         // yet.
                         Game::EventManager::OnPlayerNeedGold();
                         return Engine::CommandResult::Ok(describe());
                     });
    console.Register(
        "freegold reset",
        "freegold reset: forgets both shop claims, so the items are claimable at their next check",
        [describe](const Engine::Console::Args& args) {
            if (!args.empty()) return Engine::CommandResult::Fail("usage: freegold reset");
            // The earliest date counts as a claim long past, so the cooldown is over for both
            // items. `isClaimable` is not touched here, hence the answer can still say false.
            Game::PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::MinValue());
            Game::PlayerPrefKeys::SetLastChestClaimDate(Game::Dates::MinValue());
            return Engine::CommandResult::Ok(describe());
        });
}

}  // namespace

FreeGoldObjects BuildFreeGoldObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus) {
    FreeGoldObjects objects;
    Engine::Transform* menuPanel = ui.menuPanel ? ui.menuPanel->transform : nullptr;
    // The canvas is taken to be the menu panel's parent. A null canvas therefore covers both a
    // missing menu panel and one without a parent, and the single check below is enough.
    Engine::Transform* canvas = menuPanel ? menuPanel->Parent() : nullptr;
    if (!canvas) {
        Engine::Log::Error(
            "BuildFreeGoldObjects: the UI shell has no menu panel on a canvas; nothing is built");
        return objects;
    }
    const FreeGoldData data = FreeGoldData::Load(world);

    ShopPanel* shop = MakeShop(world, menuPanel, data, objects);
    // Over the menu's own content and under its settings panel, with the bottom menu's bar drawn right
    // after it: the bar (and its raised tab icon) stays over the shop and usable.
    if (menus.settingsPanel)
        shop->transform->SetSiblingIndex(menus.settingsPanel->transform->GetSiblingIndex());
    if (UI::BottomMenuController* bottom = menus.bottomMenu) {
        // Works with the bottom menu standing before the shop: taking it out moves the shop down
        // one place, and the old index is then the place right behind it. For example, in menu 1,
        // shop 2, settings 3, moving the menu to 2 gives shop 1, menu 2, settings 3.
        bottom->transform->SetSiblingIndex(shop->transform->GetSiblingIndex());
        WireShopTab(*bottom, *shop);
    }
    shop->gameObject->SetActive(true);  // wakes it; it hides itself on its first frame
    objects.shopPanel = shop;

    FreeGoldPanel* offer = MakeFreeGoldPanel(world, canvas, data);
    offer->gameObject->SetActive(true);  // runs Awake, which hides the panel again
    // An offer asked for where the player spends money (the arcade, the menu's upgrades, the renovation
    // step) opens this panel over that screen.
    Engine::Ref<FreeGoldPanel> offerRef(offer);
    // The panel raises this event itself from RequestOffer, after its cooldown check; the decision
    // whether the current screen may show the offer is made here.
    FreeGoldPanel::arcadeMoneyOfferNeeded.Subscribe(
        [offerRef] {
            FreeGoldPanel* panel = offerRef.Get();
            const Game::GameManager* manager = Game::GameManager::Instance;
            if (!panel || !manager) return;
            const Game::GameState state = manager->CurrentGameState();
            // In other states the request is dropped and not repeated later, and the panel's
            // cooldown, started before the event, keeps running.
            if (state != Game::GameState::ArcadeIdle && state != Game::GameState::Menu &&
                state != Game::GameState::ShopRestoration)
                return;
            // Moved to the end on each showing, so it also covers siblings that were added to the
            // canvas since.
            panel->transform->SetAsLastSibling();
            panel->ShowPanel();
        },
        offer);
    objects.freeGoldPanel = offer;

    UI::UIPanel* hud = ui.uiManager ? ui.uiManager->arcadeGameplayPanel.Get() : nullptr;
    if (hud)
        objects.goldButton = MakeGoldButton(world, hud->transform, data);
    else
        Engine::Log::Error("BuildFreeGoldObjects: no arcade HUD; the rewarded gold button is not built");
    // Comes last because the commands copy the pointers as they are now; objects built after this
    // call would be unknown to them.
    RegisterCommands(world, objects);
    return objects;
}

}  // namespace Daily
