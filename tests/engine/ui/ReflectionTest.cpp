/*
 * Reads and writes UI components through the type registry, the way data files would, with JSON in
 * place of direct member access. Apply looks a type up by name, hands the JSON fields to
 * DeserializeFields and returns the errors, so an empty result means that every field was
 * accepted. The tests then read the component's members directly, and in places serialize them
 * back to compare the JSON form.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using nlohmann::json;

namespace {

using Engine::UI::Image;  // not the CPU picture of engine/render

// The name must be registered, since the lookup result is dereferenced unchecked. nlohmann::json
// makes an object of a braced list whose elements are all pairs starting with a string, which is
// how the calls below write their fields.
std::vector<std::string> Apply(const char* typeName, Component* component, const json& fields) {
    std::vector<std::string> errors;
    DeserializeFields(*TypeRegistry::Instance().Find(typeName), component, fields, errors);
    return errors;
}

TEST(UiReflection, EveryComponentCanBeAuthoredInData) {
    for (const char* name :
         {"RectTransform", "Canvas", "CanvasGroup", "RectMask2D", "Image", "Text", "Button", "Toggle",
          "Slider", "ScrollRect", "Dropdown", "InputField", "LayoutElement", "HorizontalLayoutGroup",
          "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter"}) {
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        // Fatal, because the next line dereferences the pointer. The loop includes Button, so the
        // lookup after it needs no check of its own.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->addComponent) << name;
    }
    const TypeInfo* button = TypeRegistry::Instance().Find("Button");
    for (const char* field : {"interactable", "transition", "colors", "targetGraphic", "pressedSprite"})
        EXPECT_NE(button->FindField(field), nullptr) << field;
}

TEST(UiReflection, FieldsReadAndWriteTheirJsonForms) {
    World world;
    GameObject* go = world.CreateGameObject("Panel");
    auto* image = go->AddComponent<Image>();
    EXPECT_TRUE(Apply("Image", image,
                      {{"color", "#ff000080"},
                       {"sprite", "checker"},
                       {"type", 1},
                       {"fillAmount", 0.5},
                       {"raycastTarget", false}})
                    .empty());
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_FALSE(image->raycastTarget);
    const json back = SerializeFields(*TypeRegistry::Instance().Find("Image"), image);
    // The sprite is a pointer in memory but a name in JSON, so writing has to give back the name
    // it was read from.
    EXPECT_EQ(back["sprite"], "checker");
    EXPECT_EQ(back["fillAmount"], 0.5);

    // A bad value is reported by field and skipped; the rest still applies.
    const std::vector<std::string> errors =
        Apply("Image", image, {{"sprite", "no-such-picture"}, {"fillAmount", 0.25}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no texture named 'no-such-picture'"), std::string::npos) << errors[0];
    // The picture set earlier survives the failed lookup; a bad name must not clear it.
    EXPECT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->fillAmount, 0.25f);

    auto* button = go->AddComponent<Button>();
    EXPECT_TRUE(
        Apply("Button", button, {{"colors", {{"pressedColor", {0.5, 0.5, 0.5, 1}}, {"fadeDuration", 0}}}})
            .empty());
    EXPECT_EQ(button->colors.pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(button->colors.normalColor, glm::vec4(1.0f));  // untouched members keep their defaults
    std::string error;
    // References go through a separate call that takes game objects, not JSON values. The object
    // passed is the panel itself, and the field ends up holding the Image on it.
    ASSERT_TRUE(TypeRegistry::Instance()
                    .Find("Button")
                    ->FindField("targetGraphic")
                    ->setReferences(button, {go}, error));
    EXPECT_EQ(button->targetGraphic.Get(), image);

    GameObject* list = world.CreateGameObject("List");
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    EXPECT_TRUE(Apply("VerticalLayoutGroup", group,
                      {{"padding", {{"left", 5}, {"top", 7}}}, {"spacing", 3}, {"childAlignment", 4}})
                    .empty());
    // The keys that were left out, right and bottom, stay 0.
    EXPECT_EQ(group->padding, (RectOffset{5, 0, 7, 0}));
    // Enums are written as numbers. Alignments count row by row from the upper left, so 4 is the
    // middle of the nine.
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);

    auto* dropdown = world.CreateGameObject("Quality")->AddComponent<Dropdown>();
    EXPECT_TRUE(
        Apply("Dropdown", dropdown,
              {{"options", {{{"text", "Low"}}, {{"text", "High"}, {"image", "white"}}}}, {"value", 1}})
            .empty());
    // Fatal, since the next lines index the list. The first option names no image, which is
    // accepted without an error.
    ASSERT_EQ(dropdown->options.size(), 2u);
    EXPECT_EQ(dropdown->options[1].text, "High");
    EXPECT_NE(dropdown->options[1].image, nullptr);
    EXPECT_EQ(SerializeFields(*TypeRegistry::Instance().Find("Dropdown"), dropdown)["options"][0]["text"],
              "Low");
}

}  // namespace
