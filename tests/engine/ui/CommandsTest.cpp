/*
 * Drives the "ui" and "click" console commands against a small scene and compares their JSON
 * answers. The fixture builds one button for each situation: tappable, disabled, inside an
 * inactive panel, off the screen, and under an image on a second canvas. Each button counts its
 * own clicks, so a test can tell a reported click from one that reached the button. The expected
 * rectangles, order and error texts all follow from that scene, so moving or adding an object in
 * the fixture changes several tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCommands.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using nlohmann::json;
using UiTest::MakeButton;
using UiTest::MakeCanvas;
using UiTest::MakeRect;

namespace {

struct CommandsFixture : ::testing::Test {
    World world;
    Console& console = world.Get<Console>();
    // An entry appears on a button's first click, so a button that was never clicked has none.
    std::map<std::string, int> clicks;

    CommandsFixture() {
        // The expected rectangles depend on this size; the screen centre is (540, 960).
        world.Get<Input>().SetScreenSize(1080, 1920);
        RegisterUiCommands(world);
        Canvas* canvas = MakeCanvas(world, "Canvas");
        RectTransform* menu = MakeRect(world, "Menu", canvas->transform);
        menu->StretchToParent();
        menu->gameObject->AddComponent<CanvasGroup>();
        Count(MakeButton(world, "Play", menu->transform, {0, -300}, {300, 120}, "PLAY"));
        // Count returns the button it was given, so the flag can be set in the same statement.
        Count(MakeButton(world, "Settings", menu->transform, {0, 300}, {300, 120}, "SETTINGS"))
            ->interactable = false;
        RectTransform* shop = MakeRect(world, "Shop", canvas->transform);
        Count(MakeButton(world, "Buy", shop->transform, {0, 0}, {100, 100}, "BUY"));
        // The button exists and can be found by path, but its inactive parent keeps it from being
        // shown.
        shop->gameObject->SetActive(false);
        // Its centre is at x = 540 + 2000 = 2540, far beyond the right edge at 1080.
        Count(MakeButton(world, "Far", canvas->transform, {2000, 0}, {100, 100}, "FAR"));
        Count(MakeButton(world, "Covered", canvas->transform, {0, 700}, {100, 100}, "HIDDEN BEHIND"));
        // Hangs 20 below the top edge, so it spans y 1820 to 1900 and just clears the Fade image,
        // which ends at 1810.
        RectTransform* gold = MakeRect(world, "Gold", canvas->transform,
                                       {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {300, 80}});
        gold->gameObject->AddComponent<Text>()->text = "x 120";

        Canvas* overlay = MakeCanvas(world, "Overlay", 10);
        // Shares its centre, (540, 1660), with the Covered button and is 300 wide against 100, so
        // it hides the button completely.
        RectTransform* fade = MakeRect(world, "Fade", overlay->transform,
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 700}, {300, 300}});
        fade->gameObject->AddComponent<Image>()->color = glm::vec4(0, 0, 0, 0.5f);
        world.Step(UiTest::kFrame);
    }
    Button* Count(Button* b) {
        const std::string name = b->gameObject->Name();
        // The name is copied into the callback, since the local string is gone by the time a click
        // arrives.
        b->onClick.Subscribe([this, name] { ++clicks[name]; });
        return b;
    }
    json Run(const std::string& line) { return console.ExecuteJson(line); }
};

// Accepts both shapes found in the answers: plain path strings and objects with a "path" field.
std::vector<std::string> Paths(const json& list) {
    std::vector<std::string> out;
    for (const json& e : list)
        out.push_back(e.is_string() ? e.get<std::string>() : e["path"].get<std::string>());
    return out;
}

using UiCommands = CommandsFixture;

TEST_F(UiCommands, UiListsWhatIsShownByPath) {
    const json answer = Run("ui");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(Paths(answer["canvases"]), (std::vector<std::string>{"Canvas", "Overlay"}));
    EXPECT_EQ(Paths(answer["panels"]), std::vector<std::string>{"Canvas/Menu"});
    // Disabled and covered buttons are still listed, because they are shown; Buy and Far are
    // missing, because they are not.
    EXPECT_EQ(Paths(answer["buttons"]),
              (std::vector<std::string>{"Canvas/Menu/Play", "Canvas/Menu/Settings", "Canvas/Covered"}));
    // The centre is (540, 960 - 300) = (540, 660); subtracting half of 300 by 120 gives the corner
    // (390, 600).
    EXPECT_EQ(answer["buttons"][0], json({{"path", "Canvas/Menu/Play"},
                                          {"text", "PLAY"},
                                          {"interactable", true},
                                          {"rect", {390.0, 600.0, 300.0, 120.0}},
                                          {"coveredBy", nullptr},
                                          {"behind", nullptr}}));
    EXPECT_EQ(answer["buttons"][1]["interactable"], false);
    const std::vector<std::string> texts = Paths(answer["texts"]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Canvas/Gold"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Canvas/Menu/Play/Label"), texts.end());
    // The inactive Shop hides the text inside its button as well.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Canvas/Shop/Buy/Label"), texts.end());
    for (const json& t : answer["texts"])
        if (t["path"] == "Canvas/Gold") {
            EXPECT_EQ(t["text"], "x 120");
        }
    // The command takes no arguments and refuses extra ones instead of ignoring them.
    EXPECT_FALSE(Run("ui extra")["ok"].get<bool>());
}

// The layout facts: each control's screen box, what takes the touch at its centre, whether a text fits
// its box, and what full-screen layer it lies behind.
TEST_F(UiCommands, UiTellsWhereThingsAreAndWhatCoversThem) {
    Transform* canvas = world.Find("Canvas")->transform;
    Text* tight =
        MakeRect(world, "Tight", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40}})
            ->gameObject->AddComponent<Text>();
    // 31 characters at size 36 cannot fit a box of 120 by 40, which has height for about one line.
    tight->text = "A text far too long for its box";
    tight->fontSize = 36.0f;
    json ui = Run("ui");
    EXPECT_EQ(ui["screen"], json({1080.0, 1920.0}));
    EXPECT_EQ(ui["safeArea"], json({0.0, 0.0, 1080.0, 1920.0}));
    // Returns a null value when the path is not listed; indexing that gives null again, so the
    // comparison fails without throwing.
    auto find = [](const json& list, const std::string& path) {
        for (const json& e : list)
            if (e["path"] == path) return e;
        return json();
    };
    EXPECT_EQ(find(ui["buttons"], "Canvas/Covered")["coveredBy"], "Overlay/Fade");
    EXPECT_EQ(find(ui["texts"], "Canvas/Tight")["fits"], false);
    EXPECT_EQ(find(ui["texts"], "Canvas/Gold")["fits"], true);
    // For a text, coveredBy is an object with a path, while for a button it is the path itself.
    EXPECT_TRUE(find(ui["texts"], "Canvas/Covered/Label")["coveredBy"]["path"] == "Overlay/Fade");

    // A layer over the whole screen puts everything under it behind it; a reserved edge shrinks the
    // safe area.
    RectTransform* cover = MakeRect(world, "Cover", world.Find("Overlay")->transform);
    cover->StretchToParent();
    cover->gameObject->AddComponent<Image>()->color = glm::vec4(0, 0, 0, 0.5f);
    world.Get<Input>().reservedInsets = [] { return glm::vec4(0.0f, 150.0f, 0.0f, 0.0f); };
    ui = Run("ui");
    EXPECT_EQ(find(ui["buttons"], "Canvas/Menu/Play")["behind"], "Overlay/Cover");
    // The 150 reserved at the bottom moves the origin up to y = 150 and leaves 1920 - 150 = 1770
    // of height.
    EXPECT_EQ(ui["safeArea"], json({0.0, 150.0, 1080.0, 1770.0}));
}

TEST_F(UiCommands, ClickTapsTheButtonLikeAFinger) {
    const json answer = Run("click Canvas/Menu/Play");
    EXPECT_EQ(answer, json({{"ok", true}, {"clicked", "Canvas/Menu/Play"}}));
    EXPECT_EQ(clicks["Play"], 1);
    // A label inside the button is part of it: clicking still lands on the button.
    EXPECT_TRUE(Run("click Canvas/Menu/Play")["ok"].get<bool>());
    EXPECT_EQ(clicks["Play"], 2);

    // A toggle is clicked the same way and flips.
    auto* toggle = MakeRect(world, "Sound", world.Find("Canvas")->transform,
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {100, 100}})
                       ->gameObject->AddComponent<Toggle>();
    toggle->gameObject->AddComponent<Image>();
    EXPECT_TRUE(Run("click Canvas/Sound")["ok"].get<bool>());
    // Nothing here sets isOn, so reading false after one click means that the toggle starts on.
    EXPECT_FALSE(toggle->isOn);
    const json ui = Run("ui");
    ASSERT_EQ(ui["controls"].size(), 1u);
    EXPECT_EQ(ui["controls"][0]["type"], "Toggle");
    EXPECT_EQ(ui["controls"][0]["isOn"], false);
}

TEST_F(UiCommands, ClickFailsAndChangesNothingWhenTheButtonCannotBeTapped) {
    struct Case {
        const char* line;
        const char* error;
    };
    // An inactive parent and a place off the screen give the same message, while disabled and
    // covered buttons each get their own.
    const Case cases[] = {
        {"click Canvas/Nope", "no object at path 'Canvas/Nope'"},
        {"click Canvas/Gold", "'Canvas/Gold' has no button"},
        {"click Canvas/Shop/Buy", "'Canvas/Shop/Buy' is not visible"},
        {"click Canvas/Far", "'Canvas/Far' is not visible"},
        {"click Canvas/Menu/Settings", "'Canvas/Menu/Settings' is not interactable"},
        {"click Canvas/Covered", "'Canvas/Covered' is covered by 'Overlay/Fade'"},
        {"click", "usage: click PATH"},
    };
    for (const Case& c : cases) {
        const json answer = Run(c.line);
        // Compares the whole object, so an extra field in a failed answer would fail too.
        EXPECT_EQ(answer, json({{"ok", false}, {"error", c.error}})) << c.line;
    }
    // While the finger is down a click would fight it.
    world.Get<Input>().PointerDown({10, 10});
    world.Step(UiTest::kFrame);
    EXPECT_FALSE(Run("click Canvas/Menu/Play")["ok"].get<bool>());
    // The finger is lifted and a frame run, so the last check below fails for its own reason and
    // not because of a held touch. The point (10, 10) is away from the buttons, so this press
    // clicks none of them.
    world.Get<Input>().PointerUp({10, 10});
    world.Step(UiTest::kFrame);
    // Checks every recorded entry; a refused click that still reached its button would show up
    // here with a count of 1.
    for (const auto& [name, n] : clicks)
        EXPECT_EQ(n, 0) << name;
    // A group that stops blocking makes the panel's buttons untouchable: the click reports it.
    world.Find("Canvas/Menu")->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Run("click Canvas/Menu/Play")["error"], "'Canvas/Menu/Play' takes no touches there");
}

}  // namespace
