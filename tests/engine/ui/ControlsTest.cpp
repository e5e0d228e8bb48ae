/*
 * Drives a dropdown, a text field, a slider and a toggle the way a player would and checks what
 * each one stores, shows and reports. Each test builds its control under the fixture's canvas,
 * subscribes lists that record the notifications, and steps the world once so the visuals catch up
 * with the fields. Input then arrives through the simulated finger, the Input service or a console
 * command. State is read straight after a finger gesture, whereas typed text and keys are checked
 * only after a further world step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCommands.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Finger;
using UiTest::MakeCanvas;
using UiTest::MakeRect;

namespace {

// Members initialise in declaration order, so world has to stay above finger, which is constructed
// from it. The 1080 x 1920 screen gives one canvas unit per pixel, and the positions in these
// tests depend on that.
struct ControlsFixture : ::testing::Test {
    World world;
    Finger finger{world};
    Canvas* canvas;
    ControlsFixture() {
        world.Get<Input>().SetScreenSize(1080, 1920);
        canvas = MakeCanvas(world);
    }
    // Turns an offset from the screen centre into a screen point, with y growing upward: At(0,
    // -800) is (540, 160), near the bottom edge.
    static glm::vec2 At(float x, float y) { return {540.0f + x, 960.0f + y}; }
    // Anchors and pivot all sit at the parent's centre, so under the canvas the position here and
    // the offset given to At name the same point.
    RectTransform* Box(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(world, name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    }
    Text* Label(Transform* parent, const std::string& name) {
        RectTransform* rt = MakeRect(world, name, parent);
        rt->StretchToParent();
        return rt->gameObject->AddComponent<Text>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(UiTest::kFrame);
    }
};

using Controls = ControlsFixture;

// Covers three ways to act on the list: opening it by touch, choosing through a console command,
// and dismissing it by a touch elsewhere.
TEST_F(Controls, DropdownOpensAListAndTakesAChoice) {
    // The box spans y 115 to 205 on screen. Three rows of 90 need 270, more than the 115 left
    // beneath it, which forces the list upward.
    RectTransform* rt = Box("Quality", canvas->transform, {0, -800}, {400, 90});  // near the bottom
    rt->gameObject->AddComponent<Image>();
    auto* dropdown = rt->gameObject->AddComponent<Dropdown>();
    dropdown->captionText = Label(rt->transform, "Caption");
    dropdown->AddOptions({"Low", "Medium", "High"});
    std::vector<int> changes;
    dropdown->onValueChanged.Subscribe([&changes](int v) { changes.push_back(v); });
    world.Step(UiTest::kFrame);
    EXPECT_EQ(dropdown->captionText->text, "Low");

    finger.Tap(At(0, -800));
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = world.Find("Canvas/Dropdown List");
    ASSERT_NE(list, nullptr);
    // No room below: the list opens upward, over everything else.
    const Rect listBox = RectTransformUtility::ScreenRectOf(*list->GetComponent<RectTransform>());
    // Rect y is the lower edge, so the list's bottom at 205 touches the dropdown's top.
    EXPECT_NEAR(listBox.y, RectTransformUtility::ScreenRectOf(*rt).y + 90, 1e-2f);
    EXPECT_NEAR(listBox.height, 270.0f, 1e-2f);

    // The click command has to be registered before the console can run it. Item objects are named
    // by index and label, hence "Item 2: High" for the third option.
    RegisterUiCommands(world);
    Console& console = world.Get<Console>();
    const nlohmann::json answer =
        console.ExecuteJson("click \"Canvas/Dropdown List/Viewport/Content/Item 2: High\"");
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(dropdown->captionText->text, "High");
    // The dropdown counts as closed at once, but the list object is looked up again only after a
    // step, by which time it must be gone.
    EXPECT_FALSE(dropdown->IsExpanded());
    world.Step(UiTest::kFrame);
    EXPECT_EQ(world.Find("Canvas/Dropdown List"), nullptr);

    // A touch outside the open list closes it without a choice.
    finger.Tap(At(0, -800));
    ASSERT_TRUE(dropdown->IsExpanded());
    finger.Tap(At(0, 500));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    // Still the single entry from the console choice: dismissing the list notifies nobody.
    EXPECT_EQ(changes.size(), 1u);
}

// One field goes through three edits, ended in turn by return, by escape and by a touch elsewhere.
// Later expectations build on the text left by earlier ones.
TEST_F(Controls, InputFieldEditsWithFilterLimitCaretAndSubmit) {
    RectTransform* rt = Box("Name", canvas->transform, {0, 0}, {500, 100});
    rt->gameObject->AddComponent<Image>();
    auto* field = rt->gameObject->AddComponent<InputField>();
    field->textComponent = Label(rt->transform, "Text");
    Text* placeholder = Label(rt->transform, "Placeholder");
    placeholder->text = "Enter a number";
    field->placeholder = placeholder;
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    std::vector<std::string> changed, submitted, ended;
    field->onValueChanged.Subscribe([&](const std::string& s) { changed.push_back(s); });
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    Input& input = world.Get<Input>();
    world.Step(UiTest::kFrame);
    EXPECT_TRUE(placeholder->Enabled());

    finger.Tap(At(0, 0));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(world.Get<EventSystem>().CurrentSelectedGameObject(), rt->gameObject);
    // Traced by character: "-", "1" and "2" enter, "a" is refused, "3" fills the fourth place and
    // "4" no longer fits, leaving "-123".
    input.TextInput("-12a34");  // letters refused, cut at four characters
    world.Step(UiTest::kFrame);
    EXPECT_EQ(field->text, "-123");
    EXPECT_EQ(field->textComponent->text, "-123");
    EXPECT_FALSE(placeholder->Enabled());
    // The caret is a child object of the text component, found by path while the field is being
    // edited.
    EXPECT_NE(world.Find("Canvas/Name/Text/Caret"), nullptr);

    // Backspace leaves "-12" with the caret at 3, left moves it to 2, and "9" goes in there:
    // "-192" with the caret at 3. Each key is released before the next is pressed, so every step
    // handles one edit.
    input.KeyDown("backspace");
    world.Step(UiTest::kFrame);
    input.KeyUp("backspace");
    input.KeyDown("left");
    world.Step(UiTest::kFrame);
    input.KeyUp("left");
    input.TextInput("9");
    world.Step(UiTest::kFrame);
    EXPECT_EQ(field->text, "-192");
    EXPECT_EQ(field->CaretPosition(), 3);
    // Three entries for four inputs, because moving the caret does not change the text.
    EXPECT_EQ(changed, (std::vector<std::string>{"-123", "-12", "-192"}));

    input.KeyDown("return");
    world.Step(UiTest::kFrame);
    input.KeyUp("return");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submitted, std::vector<std::string>{"-192"});
    EXPECT_EQ(ended, std::vector<std::string>{"-192"});

    // Escape restores the text the edit began with; a touch elsewhere ends an edit too.
    field->characterLimit = 0;
    finger.Tap(At(0, 0));
    input.TextInput("55");
    world.Step(UiTest::kFrame);
    // Six characters fit now, so a limit of 0 means no limit. The new digits land at the end,
    // which shows that focusing by this tap puts the caret after the existing text.
    EXPECT_EQ(field->text, "-19255");
    input.KeyDown("escape");
    world.Step(UiTest::kFrame);
    input.KeyUp("escape");
    EXPECT_EQ(field->text, "-192");
    EXPECT_FALSE(field->IsFocused());
    finger.Tap(At(0, 0));
    EXPECT_TRUE(field->IsFocused());
    finger.Tap(At(0, 600));
    EXPECT_FALSE(field->IsFocused());
    // Return, escape and the outside touch each report one end of edit, so a cancelled edit counts
    // too.
    EXPECT_EQ(ended.size(), 3u);
    world.Step(UiTest::kFrame);
    // Text typed while nothing is focused must not reach the field.
    input.TextInput("7");
    world.Step(UiTest::kFrame);
    EXPECT_EQ(field->text, "-192");
}

// The track runs from -200 to 200 around the centre, so an offset x lies at (x + 200) / 400 of its
// length.
TEST_F(Controls, SliderShowsItsValueAndFollowsTheFinger) {
    RectTransform* rt = Box("Volume", canvas->transform, {0, 0}, {400, 40});
    rt->gameObject->AddComponent<Image>();
    auto* slider = rt->gameObject->AddComponent<Slider>();
    RectTransform* fill = MakeRect(world, "Fill", rt->transform);
    fill->StretchToParent();
    fill->gameObject->AddComponent<Image>();
    // Both horizontal anchors coincide, giving a handle 20 wide that stretches only in height. A
    // value of 0.25 puts its centre at -200 + 0.25 * 400 = -100.
    RectTransform* handle =
        MakeRect(world, "Handle", rt->transform, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> values;
    slider->onValueChanged.Subscribe([&values](float v) { values.push_back(v); });
    slider->value = 0.25f;  // written directly: shown at the next pass, without a notification
    world.Step(UiTest::kFrame);
    EXPECT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_NEAR(RectTransformUtility::ScreenRectOf(*handle).Center().x, At(-100, 0).x, 1e-3f);
    EXPECT_TRUE(values.empty());

    finger.Down(At(100, 0));  // three quarters along
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    finger.Move(At(300, 0));  // past the end
    EXPECT_EQ(slider->Value(), 1.0f);
    finger.Up(At(300, 0));
    // One notification for the press and one for the move. The direct write and the release add
    // none.
    EXPECT_EQ(values.size(), 2u);

    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->direction = Slider::Direction::RightToLeft;
    // With the range now 0 to 10, 65 % is 6.5, which whole numbers round to 7. The fill grows from
    // the right, so its left anchor is 1 - 0.7 = 0.3.
    finger.Tap(At(-60, 0));  // 35 % from the left: 65 % of a reversed range
    EXPECT_EQ(slider->Value(), 7.0f);
    EXPECT_NEAR(fill->anchorMin.x, 0.3f, 1e-5f);

    slider->interactable = false;
    // An enabled slider would have gone to 1 here: 12.5 % of the reversed range is 1.25.
    finger.Tap(At(150, 0));
    EXPECT_EQ(slider->Value(), 7.0f);
}

// The toggle starts on without being told to, so the first tap turns it off.
TEST_F(Controls, ToggleFlipsAndShowsItsMark) {
    RectTransform* rt = Box("Vibration", canvas->transform, {0, 0}, {100, 100});
    rt->gameObject->AddComponent<Image>();
    auto* toggle = rt->gameObject->AddComponent<Toggle>();
    RectTransform* mark = MakeRect(world, "Mark", rt->transform);
    auto* markImage = mark->gameObject->AddComponent<Image>();
    // Keeps the mark out of hit testing, so the touch lands on the box's own image.
    markImage->raycastTarget = false;
    toggle->graphic = markImage;
    std::vector<bool> values;
    toggle->onValueChanged.Subscribe([&values](bool v) { values.push_back(v); });
    world.Step(UiTest::kFrame);
    EXPECT_EQ(markImage->Tint().a, 1.0f);
    finger.Tap(At(0, 0));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(markImage->Tint().a, 0.0f);
    // Turning it back on silently leaves no entry, so both recorded values come from taps that
    // switched it off.
    toggle->SetIsOnWithoutNotify(true);
    finger.Tap(At(0, 0));
    EXPECT_EQ(values, (std::vector<bool>{false, false}));
}

}  // namespace
