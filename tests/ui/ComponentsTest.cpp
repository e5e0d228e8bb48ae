// Button press feedback, the shine sweep, the list scroll aids and the camera-facing label.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameManager.h"
#include "ui/UiFactory.h"
#include "ui/components/ButtonAnimator.h"
#include "ui/components/LocalizedText.h"
#include "ui/components/LookToCamera.h"
#include "ui/components/ScrollController.h"
#include "ui/components/ShineEffect.h"

namespace UiTest {
namespace {

using UI::Factory::Placement;

// These tests run UI components on a bare canvas in a headless world: the pressed-button
// animation, the shine sweep, list scrolling, a camera-facing label and localized text. Widgets
// mostly come from the UI factory, and simulated pointer input or direct calls set them going.
// Advance then moves time in fixed frames, and the tests read back scales, anchors, positions,
// texts and recorded haptics. Time checks sit slightly before or after the moment an animation
// should end, since time moves in whole frames.
class ComponentsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        world = std::make_unique<Engine::World>();
        // The result is unused; the event system is requested here so that it is present before a
        // test sends pointer input.
        world->Get<Engine::UI::EventSystem>();
        canvas = world->CreateGameObject("Canvas");
        Engine::UI::RectTransform::Of(*canvas);
        canvas->AddComponent<Engine::UI::Canvas>();
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    glm::vec2 ScreenCentre(Engine::GameObject& go) {
        // Layout is brought up to date first, because a widget made in the same frame may not have
        // its screen rectangle yet.
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        return Engine::UI::RectTransformUtility::ScreenRectOf(*Engine::UI::RectTransform::Of(go)).Center();
    }

    /// Presses the finger at `at`, holds it for `hold` seconds, then lifts it.
    void Press(glm::vec2 at) {
        world->Get<Engine::Input>().PointerDown(at);
        world->Step(kFrame);
    }
    // Press leaves the finger down, so a test sets the holding time by advancing between Press and
    // Release. Each of the two steps a frame so that the input is processed.
    void Release() {
        world->Get<Engine::Input>().PointerUp();
        world->Step(kFrame);
    }

    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvas = nullptr;
};

TEST_F(ComponentsTest, PressedButtonShrinksKeepsItsTouchAreaAndSpringsBack) {
    Engine::UI::Button* button = UI::Factory::MakeButton(*world, "Button", canvas->transform,
                                                         Placement::Centered({0, 0}, {400, 200}), "GO");
    auto* animator = button->GetComponent<UI::ButtonAnimator>();
    Engine::UI::Image* area = animator->clickableAreaPlaceholder.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject->Name(), "ClickableArea");
    // The area is fully transparent: it exists to catch touches, not to be seen.
    EXPECT_EQ(area->color.a, 0.0f);
    auto& haptics = world->Get<Engine::Haptics>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    Press(ScreenCentre(*button->gameObject));
    Advance(0.25);
    EXPECT_NEAR(button->transform->LocalScale().x, 0.8f, 1e-4f);
    // The touch area keeps the button's original size on screen.
    const glm::vec2 areaSize = Engine::UI::RectTransform::Of(*area->gameObject)->sizeDelta;
    // The area is a child of the shrunken button, so its own size must grow to make up for the
    // scale: 400 / 0.8 = 500 wide and 200 / 0.8 = 250 high.
    EXPECT_NEAR(areaSize.x * 0.8f, 400.0f, 0.5f);
    EXPECT_NEAR(areaSize.y * 0.8f, 200.0f, 0.5f);
    ASSERT_EQ(haptics.Played().size(), 1u);
    EXPECT_EQ(haptics.Played()[0].type, Engine::HapticType::LightImpact);

    Release();
    Advance(0.25);
    EXPECT_NEAR(button->transform->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComponentsTest, DisabledButtonDoesNotShrinkAndVibrationOffPlaysNoHaptic) {
    Engine::UI::Button* button = UI::Factory::MakeButton(*world, "Button", canvas->transform,
                                                         Placement::Centered({0, 0}, {400, 200}), "GO");
    auto& haptics = world->Get<Engine::Haptics>();
    button->interactable = false;
    Press(ScreenCentre(*button->gameObject));
    Advance(0.25);
    EXPECT_EQ(button->transform->LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(haptics.Played().empty());
    // Lifts the finger so that the next Press is a new touch on the button, which is interactable
    // by then.
    Release();

    button->interactable = true;
    Game::GameManager::SetIsVibrationEnabled(false);
    haptics.SetEnabled(true);  // only the setting keeps the haptic out
    Press(ScreenCentre(*button->gameObject));
    Advance(0.25);
    EXPECT_NEAR(button->transform->LocalScale().x, 0.8f, 1e-4f);
    // The list was never cleared, so this covers both presses. The shrink above shows that the
    // second press did reach the button.
    EXPECT_TRUE(haptics.Played().empty());
    Release();
}

TEST_F(ComponentsTest, ShineSweepsOnceOrLoopsUntilDestroyed) {
    Engine::UI::Image* image = UI::Factory::MakeImage(
        *world, "Shiny", canvas->transform, Placement::Centered({0, 0}, {300, 100}), UI::Style::Gold);
    // Made inactive first, because the sweep starts on enabling and must find its speed and type
    // already set.
    image->gameObject->SetActive(false);
    auto* shine = image->gameObject->AddComponent<UI::ShineEffect>();
    shine->shineSpeed = 2.0f;  // 0.5 s per sweep
    shine->shineAnimationType = UI::ShineEffect::ShineAnimationType::OnEnableSingle;
    image->gameObject->SetActive(true);
    Advance(0.25);
    // 0.25 s at speed 2 gives 0.5. One frame moves the shine by 2/60, about 0.033, so the
    // tolerance of 0.05 allows for one frame of difference.
    EXPECT_NEAR(shine->ShineLocation(), 0.5f, 0.05f);
    Advance(0.3);
    EXPECT_FALSE(shine->IsShining());
    EXPECT_EQ(shine->ShineLocation(), 1.0f);
    auto* band = Engine::UI::RectTransform::Of(*image->transform->Find("ShineMask/Shine")->gameObject);
    EXPECT_GE(band->anchorMin.x, 1.0f) << "a finished sweep leaves the band past the right edge";

    // Disabling a single sweep midway resets it.
    image->gameObject->SetActive(false);
    image->gameObject->SetActive(true);
    // At speed 2 this is about 0.2 of the way, so the sweep is cut off well before its end.
    Advance(0.1);
    image->gameObject->SetActive(false);
    EXPECT_FALSE(shine->IsShining());
    EXPECT_EQ(shine->ShineLocation(), 0.0f);
    // The reset parks the band beyond the left edge, ready for a new sweep, unlike a finished one,
    // which rests beyond the right edge.
    EXPECT_LE(band->anchorMax.x, 0.0f);

    shine->shineAnimationType = UI::ShineEffect::ShineAnimationType::OnEnableLoop;
    image->gameObject->SetActive(true);
    // Longer than three 0.5 s sweeps, so a single sweep would have stopped by now.
    Advance(1.6);
    EXPECT_TRUE(shine->IsShining());
    EXPECT_GT(shine->ShineLocation(), 0.0f);
    world->Destroy(image->gameObject);
    Advance(0.1);
    // The count covers all tweens, not just the shine's. A loop has no end of its own, so
    // destroying the object has to stop it.
    EXPECT_EQ(Engine::DOTween::TotalActiveTweens(), 0);
}

TEST_F(ComponentsTest, ScrollControllerScrollsToPositionsAndItemsAndPopsTheListOpen) {
    Engine::GameObject* view =
        UI::Factory::MakeRect(*world, "List", canvas->transform, Placement::Centered({0, 0}, {400, 400}));
    // The content is pinned to the top of the view and is 1200 high in a 400 high view, so it can
    // scroll by 800.
    Engine::GameObject* contentObject = UI::Factory::MakeRect(*world, "Content", view->transform,
                                                              {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200}});
    Engine::UI::RectTransform* content = Engine::UI::RectTransform::Of(*contentObject);
    Engine::UI::RectTransform* items[6];
    // Item centres lie 100 + 200 * i below the content's top: 100 for item 0, 700 for item 3 and
    // 1100 for item 5.
    for (int i = 0; i < 6; ++i)
        items[i] = Engine::UI::RectTransform::Of(*UI::Factory::MakeRect(
            *world, "Item", contentObject->transform,
            {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100.0f - 200.0f * i}, {380, 180}}));
    auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = Engine::UI::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    auto* controller = view->AddComponent<UI::ScrollController>();
    controller->scrollRect = scroll;
    controller->content = content;
    // 500 lies inside the 0 to 800 range, so clamping alone would leave it there; the move to the
    // top on the first frame must come from the controller.
    content->SetAnchoredPosition({0, 500});
    world->Step(kFrame);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f) << "starts at the top";

    // The normalized position runs from 1 at the top to 0 at the bottom, so this scrolls down to
    // the end over 0.5 s.
    controller->ScrollToPos(0.0f, 0.5f);
    Advance(0.55);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);

    // Item 3 needs an offset of 700, which is within the range of 800. Item 4 would need 900 and
    // be held back by the clamp.
    controller->ScrollToItem(items[3]);
    Advance(0.35);
    EXPECT_NEAR(content->anchoredPosition.y, 700.0f, 0.5f) << "the item's centre comes to the top";

    const glm::vec3 scale = view->transform->LocalScale();
    // The view is hidden at once and appears after the 0.5 s delay: still inactive at 0.45 s,
    // active at 0.55 s and at full size by 1.0 s. The delay therefore has to run while the view
    // itself is inactive.
    controller->AnimateItemOpen(0.5f, true);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(view->transform->LocalScale().y, 0.0f);
    Advance(0.45);
    EXPECT_FALSE(view->ActiveSelf());
    Advance(0.1);
    EXPECT_TRUE(view->ActiveSelf());
    Advance(0.45);
    EXPECT_EQ(view->transform->LocalScale(), scale);
    // The list had been left scrolled to item 3, so opening it also takes it back to the top.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ComponentsTest, LabelFacesTheMainCameraOnceOnItsFirstFrame) {
    Engine::GameObject* cameraObject = world->CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->transform->SetEulerAngles({30.0f, 45.0f, 0.0f});
    Engine::GameObject* label = world->CreateGameObject("Label");
    label->AddComponent<UI::LookToCamera>();
    world->Step(kFrame);
    // Taken as a copy before the camera turns, so the later check compares with the first
    // direction. A dot product of 1 means that the label looks the same way as the camera, not
    // back towards it.
    const glm::vec3 facing = cameraObject->transform->Forward();
    EXPECT_NEAR(glm::dot(label->transform->Forward(), facing), 1.0f, 1e-4f);

    cameraObject->transform->SetEulerAngles({0.0f, -90.0f, 0.0f});
    world->Step(kFrame);
    EXPECT_NEAR(glm::dot(label->transform->Forward(), facing), 1.0f, 1e-4f)
        << "later camera moves are not followed";
}

TEST_F(ComponentsTest, LocalizedTextFollowsTheLanguageFromBuildThroughWakeAndCopies) {
    Engine::Localization& localization = world->Get<Engine::Localization>();
    // Keeps the language of the machine running the test from replacing the one chosen below.
    localization.SetLanguageDetection(false);
    localization.SetCurrentLanguage("English");
    Engine::UI::Text* title = UI::Factory::MakeLocalizedText(*world, "Title", canvas->transform,
                                                             Placement::Stretch(), "SpinWheelTitle", "WHEEL");
    Engine::UI::Text* missing = UI::Factory::MakeLocalizedText(
        *world, "Missing", canvas->transform, Placement::Stretch(), "NoSuchTerm", "Fallback");
    Engine::UI::Text* bare = UI::Factory::MakeLocalizedText(*world, "Bare", canvas->transform,
                                                            Placement::Stretch(), "NoSuchTerm", "");
    // The translation differs from the fallback "WHEEL", which shows that the term was looked up.
    // No frame has run, so the text is already set when the factory returns.
    EXPECT_EQ(title->text, "LUCKY WHEEL");
    EXPECT_EQ(missing->text, "Fallback");
    EXPECT_EQ(bare->text, "NoSuchTerm") << "no fallback: the term itself";

    // A screen built hidden misses the change while it sleeps and catches up when it first wakes.
    Engine::GameObject* hidden = world->CreateGameObject("Hidden", canvas->transform);
    hidden->SetActive(false);
    Engine::UI::Text* caption = UI::Factory::MakeLocalizedText(
        *world, "Caption", hidden->transform, Placement::Stretch(), "SpinWheelTitle", "WHEEL");
    localization.SetCurrentLanguage("German");
    // Visible text changes within the SetCurrentLanguage call, with no frame stepped in between.
    EXPECT_EQ(title->text, "GLÜCKSRAD");
    EXPECT_EQ(missing->text, "Fallback");
    hidden->SetActive(true);
    EXPECT_EQ(caption->text, "GLÜCKSRAD");

    // Copied while German is active, so the English text expected below can only appear if the
    // copy follows language changes itself.
    Engine::GameObject* copy = Engine::Instantiate(*title->gameObject);
    ASSERT_NE(copy, nullptr);
    localization.SetCurrentLanguage("English");
    EXPECT_EQ(copy->GetComponent<Engine::UI::Text>()->text, "LUCKY WHEEL") << "a copy keeps its term";
    // Awake since the last change, the caption now follows the language directly, without being
    // hidden and shown again.
    EXPECT_EQ(caption->text, "LUCKY WHEEL");
}

}  // namespace
}  // namespace UiTest
