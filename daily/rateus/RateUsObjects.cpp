/*
 * Reads the tunables, then assembles the notification manager, the review handler, the rating
 * panel and the toast in code. The components that need references or settings are added to
 * inactive objects, filled, and only then activated, because their Awake works with those fields.
 * The notification manager and the handler come first since they need no canvas; the panel and the
 * toast follow once one is found.
 */
#include "daily/rateus/RateUsObjects.h"

#include <string>

#include "daily/rateus/NotificationManager.h"
#include "daily/rateus/PlatformToast.h"
#include "daily/rateus/RateUsHandler.h"
#include "daily/rateus/RateUsPanel.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSettingsHandler.h"
#include "ui/MainSceneUi.h"
#include "ui/UiFactory.h"
#include "ui/panels/CasualMenuPanel.h"

MM_REFLECT(Daily::RateUsData, "RateUsData") {
    type.Field("isActive", &Daily::RateUsData::isActive)
        .Field("reviewLevel", &Daily::RateUsData::reviewLevel)
        .Field("hours", &Daily::RateUsData::hours);
}

namespace Daily {
namespace {

using UI::Factory::Placement;
namespace Style = UI::Style;

constexpr int kStars = 5;
constexpr glm::vec4 kUnlitStar{0.80f, 0.83f, 0.85f, 1.0f};

// Finds the label by its child name "Label"; the result is null when the child or its Text is
// absent, which the panel allows for by testing backButtonText before each use.
Engine::UI::Text* LabelOf(Engine::UI::Button& button) {
    Engine::Transform* label = button.transform->Find("Label");
    return label ? label->gameObject->GetComponent<Engine::UI::Text>() : nullptr;
}

Engine::UI::Button* MakeTermButton(Engine::World& world, const char* name, Engine::Transform* parent,
                                   const Placement& placement, const char* term, const char* fallback,
                                   glm::vec4 color) {
    Engine::UI::Button* button = UI::Factory::MakeButton(world, name, parent, placement, fallback, color);
    UI::Factory::LocalizeLabel(*button, term, fallback);
    return button;
}

// Leaves the panel's object inactive while its fields are filled, because Awake binds the buttons
// and paints the stars it finds in them. The caller must activate the object afterwards.
RateUsPanel* MakePanel(Engine::World& world, Engine::Transform* canvas, const RateUsData& data) {
    Engine::GameObject* go = UI::Factory::MakeRect(world, "RateUsPanel", canvas, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<RateUsPanel>();
    panel->isActive = data.isActive;
    panel->reviewLevel = data.reviewLevel;
    Engine::Transform* root = go->transform;
    UI::Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Engine::UI::Image* card = UI::Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 60.0f}, {900.0f, 980.0f}), Style::White, 64.0f);
    Engine::Transform* c = card->transform;
    UI::Factory::MakeEmblem(world, c, {0.0f, 340.0f}, 260.0f);
    UI::Factory::MakeLocalizedText(world, "Title", c, Placement::Top(270.0f, {820.0f, 110.0f}), "RateUsTitle",
                                   "ENJOYING THE GAME?",
                                   {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    panel->tapOnStarsText = UI::Factory::MakeLocalizedText(
        world, "TapOnStars", c, Placement::Top(370.0f, {820.0f, 70.0f}), "RateUsTapOnStars",
        "Tap a star to rate us", {.fontSize = Style::BodySize, .color = Style::Ink});
    Engine::GameObject* stars =
        UI::Factory::MakeRect(world, "Stars", c, Placement::Centered({0.0f, -10.0f}, {820.0f, 170.0f}));
    for (int i = 0; i < kStars; ++i) {
        // Centres the row on x = 0 with 160 units from star to star: i = 0 gives (0 - 2) * 160 =
        // -320, i = 2 gives 0 and i = 4 gives 320. Stars 150 wide leave gaps of 10 and make a row
        // of 790, inside the parent's 820.
        const float x = (static_cast<float>(i) - (kStars - 1) * 0.5f) * 160.0f;
        Engine::UI::Button* star =
            UI::Factory::MakeButton(world, "Star" + std::to_string(i + 1), stars->transform,
                                    Placement::Centered({x, 0.0f}, {150.0f, 150.0f}), "", Style::Clear);
        // The child must be named "Star", since the panel's Paint finds the text to redraw by that
        // name; the button's own label is empty.
        UI::Factory::MakeText(world, "Star", star->transform, Placement::Stretch(),
                              panel->unlightStarSprite.glyph,
                              {.fontSize = 150.0f, .color = kUnlitStar, .bold = true});
        // The order of adding is the rating: the panel takes index + 1 as the number of stars, so
        // the leftmost button must come first.
        panel->starButtons.emplace_back(star);
    }
    // Both looks must be complete before the panel is activated, as Awake paints the stars unlit.
    // The loop above reads only the glyph, so the colours can still be set here.
    panel->lightStarSprite.color = Style::Gold;
    panel->unlightStarSprite.color = kUnlitStar;
    // Shares its centre with the row of stars; ShowRatingStep shows one and hides the other, so
    // the two are not drawn over each other.
    panel->thankYouText = UI::Factory::MakeLocalizedText(
        world, "ThankYou", c, Placement::Centered({0.0f, -10.0f}, {820.0f, 160.0f}), "RateUsThankYou",
        "Thank you for your rating!", {.fontSize = 64.0f, .color = Style::Teal, .bold = true});
    panel->rateButton = MakeTermButton(world, "RateButton", c, Placement::Bottom(280.0f, {560.0f, 150.0f}),
                                       "RateUsRate", "RATE", Style::Gold);
    Engine::UI::Button* back =
        MakeTermButton(world, "BackButton", c, Placement::Bottom(100.0f, {460.0f, 130.0f}), "RateUsBack",
                       "BACK", Style::Teal);
    panel->backButton = back;
    panel->backButtonText = LabelOf(*back);
    return panel;
}

// The object stays inactive until the card and both texts are assigned, since Awake hides the card
// through that reference and would find nothing to hide if it ran earlier.
PlatformToast* MakeToast(Engine::World& world, Engine::Transform* canvas) {
    Engine::GameObject* go = UI::Factory::MakeRect(world, "PlatformToast", canvas, Placement::Stretch());
    go->SetActive(false);
    Engine::UI::Image* card =
        UI::Factory::MakeImage(world, "Card", go->transform, Placement::Top(250.0f, {940.0f, 190.0f}),
                               {Style::DeepTeal.r, Style::DeepTeal.g, Style::DeepTeal.b, 0.92f}, 40.0f);
    Engine::UI::Text* title = UI::Factory::MakeText(world, "Title", card->transform,
                                                    Placement::Centered({0.0f, 35.0f}, {880.0f, 70.0f}), "",
                                                    {.fontSize = 52.0f, .color = Style::Gold, .bold = true});
    Engine::UI::Text* body = UI::Factory::MakeText(world, "Text", card->transform,
                                                   Placement::Centered({0.0f, -40.0f}, {880.0f, 60.0f}), "",
                                                   {.fontSize = 42.0f, .color = Style::White});
    auto* toast = go->AddComponent<PlatformToast>();
    toast->card = card->gameObject;
    toast->titleText = title;
    toast->bodyText = body;
    go->SetActive(true);
    return toast;
}

}  // namespace

RateUsData RateUsData::Load(Engine::World& world) {
    // An untouched copy supplies the fallback values, so the defaults are written in one place,
    // the struct itself.
    const RateUsData defaults;
    RateUsData data;
    world.Get<Engine::Assets>().LoadData(ResourcePath, data);  // a bad file or field is logged there
    if (data.reviewLevel < 1) {
        Engine::Log::Error(ResourcePath, ": 'reviewLevel' is ", data.reviewLevel, "; ", defaults.reviewLevel,
                           " is used");
        data.reviewLevel = defaults.reviewLevel;
    }
    if (data.hours < 1) {
        Engine::Log::Error(ResourcePath, ": 'hours' is ", data.hours, "; ", defaults.hours, " is used");
        data.hours = defaults.hours;
    }
    return data;
}

RateUsObjects BuildRateUsObjects(Engine::World& world, UI::UiObjects& ui,
                                 Game::GameSettingsHandler& settingsHandler) {
    RateUsObjects objects;
    const RateUsData data = RateUsData::Load(world);

    // Under the handler's object, so that it wakes after the switches were applied (or never, when off).
    Engine::GameObject* notifications =
        world.CreateGameObject("NotificationManager", settingsHandler.transform);
    // Inactive while the component is added and filled, so that Awake cannot run before the title,
    // text and hours of the general reminder are set.
    notifications->SetActive(false);
    auto* manager = notifications->AddComponent<NotificationManager>();
    manager->notificationTitle =
        world.Get<Engine::Localization>().TextOr("RateUsReminderTitle", "Your shop misses you!");
    manager->notificationText = world.Get<Engine::Localization>().TextOr(
        "RateUsReminderText", "New customers are waiting for your masks");
    manager->hours = data.hours;
    notifications->SetActive(true);
    settingsHandler.notificationManager = notifications;
    objects.notificationManager = manager;

    objects.handler = world.CreateGameObject("RateUsHandler")->AddComponent<RateUsHandler>();

    // The menu panel's parent serves as the canvas, which makes the rate-us panel and the toast
    // siblings of the menu; SetAsLastSibling can then raise them over it.
    Engine::Transform* canvas =
        ui.menuPanel && ui.menuPanel->transform->Parent() ? ui.menuPanel->transform->Parent() : nullptr;
    if (!canvas) {
        Engine::Log::Error(
            "BuildRateUsObjects: the UI shell has no menu panel on a canvas; no rate-us panel");
        // Here panel and toast are still null and settingsHandler.rateUsPanel has not been
        // assigned, so a caller must test these pointers before using them.
        return objects;
    }
    RateUsPanel* panel = MakePanel(world, canvas, data);
    panel->gameObject->SetActive(true);  // runs Awake; the panel hides itself on its first frame
    settingsHandler.rateUsPanel = panel->gameObject;
    objects.panel = panel;
    objects.toast = MakeToast(world, canvas);
    return objects;
}

}  // namespace Daily
