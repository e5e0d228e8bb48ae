// The panels of the game states: the launch walk, the panel and currency panels of every state, the
// fade path, the connection retry, the arcade loading bar, panel replacement, slides and the pop-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Reachability.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventLog.h"
#include "game/EventManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/FadePanel.h"
#include "ui/PanelAnimator.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/IntroPanel.h"
#include "ui/panels/LoadingPanel.h"
#include "ui/panels/NoConnectionPanel.h"

namespace UiTest {
namespace {

using Game::GameState;
using Strings = std::vector<std::string>;

using PanelFlowTest = UiFixture;

// Reads the label the player sees, so the tests check the displayed percentage apart from
// Progress().
std::string LoadingText(UI::Panels::LoadingPanel& panel) {
    return panel.loadingText->text;
}

TEST_F(PanelFlowTest, LaunchWalksIntroThenLoadingThenMenu) {
    EXPECT_EQ(State(), GameState::Intro);
    EXPECT_EQ(ShownPanels(), Strings{"IntroPanel"});

    // The two steps bracket the end of the intro: it is still up at 0.95 s and gone by 1.05 s.
    Advance(0.95);
    EXPECT_EQ(State(), GameState::Intro);
    Advance(0.1);
    ASSERT_EQ(State(), GameState::Loading);
    EXPECT_EQ(ShownPanels(), Strings{"LoadingPanel"});
    EXPECT_FALSE(ui.introPanel->gameObject->ActiveSelf());
    UI::Panels::LoadingPanel& loading = *ui.loadingPanel;
    EXPECT_FALSE(loading.loadingInfo->text.empty());

    // First half: 50 % over startWaitTime (10 s).
    Advance(5.0);
    // Half of the first 10 s has passed, and that part fills half the bar: 0.5 * 5 / 10 = 0.25.
    // The tolerance absorbs the few frames by which Loading began before this step.
    EXPECT_NEAR(loading.Progress(), 0.25f, 0.01f);
    // The label drops the fraction instead of rounding, so a progress of 0.258 reads "25%".
    EXPECT_EQ(LoadingText(loading), std::to_string(static_cast<int>(loading.Progress() * 100.0f)) + "%");
    Advance(10.0);
    // At 15 s the bar has its first half, then 4.5 s at 0.05 per second: 0.5 + 0.225 = 0.725.
    EXPECT_NEAR(loading.Progress(), 0.5f + 4.5f * 0.05f,
                0.01f);  // 0.5 s pause, then 4.5 s of the second half
    // At 0.05 per second the second half needs 10 s, so the bar is full at 10 + 0.5 + 10 = 20.5 s.
    // This step stops at about 20.2 s, just short of it, and the next one passes it.
    Advance(5.2);
    EXPECT_EQ(State(), GameState::Loading);
    Advance(0.4);  // about 20.5 s after Loading began
    ASSERT_EQ(State(), GameState::Menu);
    EXPECT_EQ(LoadingText(loading), "100%");
    EXPECT_EQ(ShownPanels(), Strings{"MenuPanel"});
    EXPECT_FALSE(loading.gameObject->ActiveSelf());
}

// Raising the bus event directly shows each state's panel with the currency panels of that state.
TEST_F(PanelFlowTest, EveryStateShowsItsPanelAndCurrencyPanels) {
    struct Case {
        GameState state;
        Strings shown;
    };
    // The lists compare in order, the state's own panel before its currency panel. An empty list
    // means that the panels of the state before must be hidden with nothing put in their place.
    const Case cases[] = {
        {GameState::Loading, {"LoadingPanel"}},
        {GameState::Menu, {"MenuPanel"}},
        {GameState::Gameplay, {"GameplayPanel", "CurrencyPanel"}},
        {GameState::FinishSuccess, {"FinishSuccessPanel"}},
        {GameState::FinishFail, {"FinishFailPanel"}},
        {GameState::NoConnection, {"NoConnectionPanel"}},
        {GameState::Intro, {"IntroPanel"}},
        {GameState::ArcadeIdle, {"ArcadeGameplayPanel", "ArcadeCurrencyPanel"}},
        {GameState::SkinSelection, {"SkinSelectionPanel", "ArcadeCurrencyPanel"}},
        {GameState::ShopRestoration, {"ShopRenovationPanel"}},
        {GameState::SkinSelectionLoading, {}},
        {GameState::None, {}},
    };
    GameState previous = State();
    for (const Case& c : cases) {
        Game::EventManager::OnGameStateChanged(previous, c.state);
        EXPECT_EQ(ShownPanels(), c.shown) << Game::ToString(c.state);
        // Each raise names the state before it as the one being left, so the cases form one chain
        // of transitions and every case also checks that the previous case's panels went away.
        previous = c.state;
    }
}

TEST_F(PanelFlowTest, StartButtonAndTapAreaStartTheLevel) {
    Manager().ShowLoading();
    Manager().OpenMenu();
    ASSERT_EQ(ShownPanels(), Strings{"MenuPanel"});
    Tap(*Panels().startBattle);
    EXPECT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(ShownPanels(), (Strings{"GameplayPanel", "CurrencyPanel"}));

    // The first tap already led to Gameplay, so the scene is built anew; otherwise the last check
    // would pass without the second tap doing anything.
    Build();
    Manager().ShowLoading();
    Manager().OpenMenu();
    // The next tap goes to a screen position instead of a named button, so the layout has to be up
    // to date before the event system looks for what lies there.
    Engine::UI::Canvas::ForceUpdateCanvases(*world);
    world->Get<Engine::UI::EventSystem>().Tap({60.0f, 480.0f});  // the left edge: only the tap area is there
    EXPECT_EQ(State(), GameState::Gameplay);
}

// Both times count from the start of the transition, so `total` includes `cover`.
struct FadeCase {
    UI::FadePanel::FadeType type;
    double cover;  // seconds until the screen is covered
    double total;  // seconds until the transition has ended
};

class FadeTest : public UiFixture, public ::testing::WithParamInterface<FadeCase> {};

// Menu -> Gameplay behind the fade: the panels swap, and GameStateChanged comes, only once covered.
TEST_P(FadeTest, PanelsSwapOnlyOnceTheScreenIsCovered) {
    Game::FlowSceneOptions flowOptions;
    // The fade is asked for on this one pair of states; the walk through Loading to the menu below
    // is not listed and needs no time to settle.
    flowOptions.fadeTransitions = {{GameState::Menu, GameState::Gameplay}};
    UI::UiSceneOptions uiOptions;
    uiOptions.fadeType = GetParam().type;
    Build(flowOptions, uiOptions);
    Manager().ShowLoading();
    Manager().OpenMenu();
    Advance(0.1);
    // Empties the log of the events raised on the way to the menu, so that the reads below see
    // only what the fade lets through.
    world->Get<Game::EventLog>().TakeNew();
    Engine::UI::CanvasGroup& cover = *ui.fadePanel->gameObject->GetComponent<Engine::UI::CanvasGroup>();
    EXPECT_EQ(cover.alpha, 0.0f);
    EXPECT_FALSE(cover.blocksRaycasts);

    Manager().CheckConnectionAndStartGameplay();
    // The group turns opaque and blocks input at once, although the screen counts as covered only
    // after `cover` seconds. The menu is therefore still the shown panel while taps on it are
    // already blocked.
    EXPECT_EQ(cover.alpha, 1.0f);
    EXPECT_TRUE(cover.blocksRaycasts);
    // Stops 0.03 s before the cover time, and the next step ends 0.03 s after it: for 0.25 s the
    // checks fall at 0.22 s and 0.28 s.
    Advance(GetParam().cover - 0.03);
    EXPECT_EQ(ShownPanels(), Strings{"MenuPanel"});
    for (const Game::EventRecord& r : world->Get<Game::EventLog>().TakeNew())
        EXPECT_NE(r.name, "GameStateChanged");

    Advance(0.06);
    EXPECT_EQ(ShownPanels(), (Strings{"GameplayPanel", "CurrencyPanel"}));
    int changes = 0;
    for (const Game::EventRecord& r : world->Get<Game::EventLog>().TakeNew())
        changes += r.name == "GameStateChanged";
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ui.fadePanel->IsPlaying());

    // The clock stands at cover + 0.03, so this step ends at total - 0.03 and the next at total +
    // 0.03. For HorizontalFade that is 0.28 + 0.34 = 0.62 s, then 0.68 s, around the end at 0.65
    // s.
    Advance(GetParam().total - GetParam().cover - 0.06);
    EXPECT_TRUE(ui.fadePanel->IsPlaying());
    Advance(0.06);
    EXPECT_FALSE(ui.fadePanel->IsPlaying());
    EXPECT_EQ(cover.alpha, 0.0f);
    EXPECT_FALSE(cover.blocksRaycasts);
}

// The checks leave only 0.03 s on either side of these times, so a changed fade duration must be
// changed here too. Grow ends one 60 Hz frame after its 0.5 s.
INSTANTIATE_TEST_SUITE_P(Styles, FadeTest,
                         ::testing::Values(FadeCase{UI::FadePanel::FadeType::HorizontalFade, 0.25, 0.65},
                                           FadeCase{UI::FadePanel::FadeType::VerticalFade, 0.5, 1.0},
                                           FadeCase{UI::FadePanel::FadeType::Grow, 0.25, 0.5 + 1.0 / 60.0}));

TEST_F(PanelFlowTest, RetryButtonReturnsToTheMenuOnceOnline) {
    Manager().ShowLoading();
    Manager().OpenMenu();
    auto& reachability = world->Get<Engine::Reachability>();
    reachability.Force(false);
    Manager().CheckConnectionAndStartGameplay();
    ASSERT_EQ(State(), GameState::NoConnection);
    EXPECT_EQ(ShownPanels(), Strings{"NoConnectionPanel"});

    Engine::UI::Button& retry = *ui.noConnectionPanel->retryConnectionButton;
    // Drops the clips played so far, so the list at the end holds only the sounds of the two retry
    // taps.
    TakePlayedClips();
    Tap(retry);  // still offline: stays
    EXPECT_EQ(State(), GameState::NoConnection);
    reachability.Force(true);
    Tap(retry);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_EQ(ShownPanels(), Strings{"MenuPanel"});
    // One click for each tap: the button sounds even when the retry fails for want of a
    // connection.
    EXPECT_EQ(TakePlayedClips(), (Strings{"click", "click"}));
}

TEST_F(PanelFlowTest, ArcadeLoadingBarFillsByItselfWithoutBeingAShownPanel) {
    UI::Panels::LoadingPanel& loading = *ui.loadingPanel;
    // Raised on the bus without the manager, so nothing else ends the arcade load and the test
    // decides when ArcadeLoaded comes.
    Game::EventManager::OnGameStateChanged(GameState::Menu, GameState::ArcadeLoad);
    EXPECT_TRUE(loading.gameObject->ActiveSelf());
    EXPECT_FALSE(loading.IsShown());
    EXPECT_EQ(LoadingText(loading), "0%");
    Advance(1.0);
    // One second is half of the first part, which runs to 33 % in 2 s. The bounds only ask that
    // the bar is under way and not yet there, and leave its exact curve open.
    EXPECT_GT(loading.Progress(), 0.1f);
    EXPECT_LT(loading.Progress(), 0.33f);

    Game::EventManager::OnArcadeLoaded();
    Game::EventManager::OnGameStateChanged(GameState::ArcadeLoad, GameState::ArcadeIdle);
    EXPECT_TRUE(loading.gameObject->ActiveSelf()) << "the manager leaves the unshown loading panel alone";
    // After ArcadeLoaded the bar needs about 1 s to fill and hide itself: still active at 0.97 s,
    // gone at 1.02 s.
    Advance(0.97);
    EXPECT_TRUE(loading.gameObject->ActiveSelf());
    Advance(0.05);
    EXPECT_EQ(LoadingText(loading), "100%");
    EXPECT_FALSE(loading.gameObject->ActiveSelf());

    // Without ArcadeLoaded the first part hides the bar at 33 % after 2 s.
    Game::EventManager::OnGameStateChanged(GameState::Menu, GameState::ArcadeLoad);
    // The bar starts over on the second load: it ends at 33 % and not at the 100 % left from the
    // first run.
    Advance(2.05);
    EXPECT_EQ(LoadingText(loading), "33%");
    EXPECT_FALSE(loading.gameObject->ActiveSelf());
}

TEST_F(PanelFlowTest, ReplacePanelPutsALaterFeaturesPanelInPlace) {
    Engine::GameObject* go =
        world->CreateGameObject("MyFinishPanel", ui.finishSuccessPanel->transform->Parent());
    auto* mine = go->AddComponent<UI::UIPanel>();
    // Kept from before the replacement so that the old object can be checked afterwards. No frame
    // runs in between, so it is still there to be read, marked as being destroyed.
    Engine::GameObject* old = ui.finishSuccessPanel->gameObject;
    ASSERT_TRUE(Panels().ReplacePanel(ui.finishSuccessPanel, mine));
    EXPECT_TRUE(old->IsDestroying());
    EXPECT_FALSE(go->ActiveSelf());
    Game::EventManager::OnGameStateChanged(GameState::Gameplay, GameState::FinishSuccess);
    EXPECT_EQ(ShownPanels(), Strings{"MyFinishPanel"});
    // Leaving the state must hide the new panel as well, which shows that it took over the old
    // one's place in both directions.
    Game::EventManager::OnGameStateChanged(GameState::FinishSuccess, GameState::Menu);
    EXPECT_EQ(ShownPanels(), Strings{"MenuPanel"});

    Engine::LogCapture log;
    auto* plain = world->CreateGameObject("Plain")->AddComponent<UI::UIPanel>();
    // The menu's place takes only a CasualMenuPanel, so a plain UIPanel is refused with a logged
    // error and a false result.
    EXPECT_FALSE(Panels().ReplacePanel(ui.menuPanel, plain));
    EXPECT_TRUE(log.Contains("can only be replaced by a CasualMenuPanel"));
    // Refused for the other reason: `plain` was never put in place of a panel, so there is nothing
    // to replace.
    EXPECT_FALSE(Panels().ReplacePanel(plain, mine));
    EXPECT_TRUE(log.Contains("is not one of its panels"));
}

TEST_F(PanelFlowTest, MovePanelSlidesByTheParentWidth) {
    // Positive values lie to the right of the parent. LeftIn thus starts one width to the right
    // and travels left to 0, while RightOut starts at 0 and ends one width to the right of
    // nothing, at -1 on the left side.
    struct Case {
        UI::UIMoveDirection direction;
        float from, to;  // in widths of the parent
    };
    UI::UIPanel& panel = *ui.gameplayPanel;
    panel.ShowPanel();
    Engine::UI::Canvas::ForceUpdateCanvases(*world);
    auto* rect = Engine::UI::RectTransform::Of(*panel.gameObject);
    const float w = rect->Size().x;
    ASSERT_GT(w, 0.0f);
    // Where the panel's left edge sits on screen from its parent's, in widths of the parent.
    auto offset = [&] {
        // The slide moves the anchors, so the canvases are laid out again before each reading; the
        // screen rectangles would otherwise be those of an earlier position.
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect own = Engine::UI::RectTransformUtility::ScreenRectOf(*rect);
        const Engine::UI::Rect parent = Engine::UI::RectTransformUtility::ScreenRectOf(*rect->ParentRect());
        return (own.x - parent.x) / parent.width;
    };
    const Case cases[] = {{UI::UIMoveDirection::LeftIn, 1.0f, 0.0f},
                          {UI::UIMoveDirection::RightIn, -1.0f, 0.0f},
                          {UI::UIMoveDirection::LeftOut, 0.0f, 1.0f},
                          {UI::UIMoveDirection::RightOut, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        // Starts from an offset other than zero, so the check after MovePanel proves that the
        // slide clears it.
        rect->SetAnchoredPosition({5.0f, 7.0f});
        panel.MovePanel(c.direction);
        EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f)) << "the slide is on the anchors";
        EXPECT_NEAR(offset(), c.from, 1e-4f);
        Advance(0.1);
        const float mid = panel.Slide();
        // The product is positive only when the panel has left `from` in the direction of `to`,
        // whichever way it goes. For RightIn at -0.4: (-0.4 + 1) * (0 + 1) = 0.6.
        EXPECT_TRUE((mid - c.from) * (c.to - c.from) > 0.0f) << "moving toward the end";
        Advance(0.2);
        // Compared exactly, since the slide must land on its end value within 0.3 s and not merely
        // come near it.
        EXPECT_EQ(panel.Slide(), c.to);
        EXPECT_NEAR(offset(), c.to, 1e-4f);
    }
}

TEST_F(PanelFlowTest, PopInStartsEachChildInTurnAndCallsBackAfterAll) {
    Engine::GameObject* panel = world->CreateGameObject("Popup", ui.menuPanel->transform);
    std::vector<Engine::Transform*> parts;
    for (const char* name : {"A", "B", "C"}) {
        Engine::GameObject* part = world->CreateGameObject(name, panel->transform);
        part->AddComponent<Engine::UI::Image>();
        // A scale other than 1 shows that the pop-in returns each part to its own scale, as the
        // last checks require.
        part->transform->SetLocalScale(glm::vec3(2.0f));
        parts.push_back(part->transform);
    }
    world->CreateGameObject("NoGraphic", panel->transform);  // not animated
    auto* animator = panel->AddComponent<UI::PanelAnimator>();
    // Counted apart because the end is announced twice, through the callback passed to
    // AnimatePanelOpen and through the OnAnimationFinished event; each must come exactly once.
    int callbacks = 0, finished = 0;
    animator->OnAnimationFinished.Subscribe([&] { ++finished; });
    animator->AnimatePanelOpen([&] { ++callbacks; });
    ASSERT_EQ(animator->animatedTransforms.size(), 3u);

    // Each part starts growing 0.2 s after the previous one.
    Advance(0.1);
    // The parts start at 0, 0.2 and 0.4 s, and the checks fall between at 0.1, 0.3 and 0.5 s. A
    // part whose turn has not come is held at scale 0, not at its full size.
    EXPECT_GT(parts[0]->LocalScale().x, 0.0f);
    EXPECT_EQ(parts[1]->LocalScale().x, 0.0f);
    Advance(0.2);
    EXPECT_GT(parts[1]->LocalScale().x, 0.0f);
    EXPECT_EQ(parts[2]->LocalScale().x, 0.0f);
    Advance(0.2);
    EXPECT_GT(parts[2]->LocalScale().x, 0.0f);
    Advance(0.45);  // 0.95 s
    EXPECT_EQ(callbacks, 0);
    Advance(0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(parts[0]->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(parts[2]->LocalScale(), glm::vec3(2.0f));  // the last one takes 0.6 s: done at 1.0 s
}

}  // namespace
}  // namespace UiTest
