/*
 * Turns an icon name or a reward type into the look of one UI image and its glyph child.
 * ApplyRewardIcon looks the name up in a fixed table, falls back to the reward type's entry, and
 * then writes every property a look controls, so an image that showed one icon can be redrawn as
 * another without leftovers.
 */
#include "daily/loginrewards/LoginRewardIcons.h"

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Icons.h"

namespace Daily {
namespace {

using Engine::UI::Image;

struct IconLook {
    std::string_view name;
    glm::vec4 color;
    Image::Shape shape;
    float cornerRadius;
    float degrees;  // about the screen's normal
    const char* glyph;
    glm::vec4 glyphColor;
    // Count means no painted icon; the rows that leave this field out are drawn from shape and
    // glyph.
    UI::Icons::Icon picture = UI::Icons::Icon::Count;  // a painted icon instead of the shape and glyph
};

// The coin and the gem are the currency displays' painted icons.
constexpr IconLook kLooks[] = {
    {"Coin", {1, 1, 1, 1}, Image::Shape::Rectangle, 0.0f, 0.0f, "", {1, 1, 1, 1}, UI::Icons::Icon::Coin},
    {"Gem", {1, 1, 1, 1}, Image::Shape::Rectangle, 0.0f, 0.0f, "", {1, 1, 1, 1}, UI::Icons::Icon::Gem},
    {"Ticket",
     {0.62f, 0.36f, 0.86f, 1.0f},
     Image::Shape::RoundedRectangle,
     14.0f,
     -12.0f,
     "AD",
     {1, 1, 1, 1}},
    {"Chest",
     {0.62f, 0.36f, 0.16f, 1.0f},
     Image::Shape::RoundedRectangle,
     18.0f,
     0.0f,
     "\xE2\x98\x85",
     {0.96f, 0.72f, 0.18f, 1.0f}},
};

const IconLook* Find(std::string_view name) {
    for (const IconLook& look : kLooks)
        if (look.name == name) return &look;
    return nullptr;
}

// Every name returned here must have a row in kLooks, because ApplyRewardIcon uses the result
// without a null check.
std::string_view DefaultIcon(LoginReward::RewardType type) {
    switch (type) {
        case LoginReward::RewardType::Gem:
            return "Gem";
        case LoginReward::RewardType::AdSkip:
            return "Ticket";
        case LoginReward::RewardType::Gold:
            break;
    }
    return "Coin";
}

}  // namespace

bool IsRewardIconName(std::string_view name) {
    return Find(name) != nullptr;
}

void ApplyRewardIcon(Engine::UI::Image& icon, std::string_view name, LoginReward::RewardType type,
                     glm::vec4 tint) {
    const IconLook* look = name.empty() ? nullptr : Find(name);
    if (!look && !name.empty()) {
        // Kept for the whole run and shared by all icons, so tiles that are rebuilt often do not
        // repeat the error.
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(name).second)
            Engine::Log::Error("LoginRewardIcons: no icon named '", name, "'; showing the ", ToString(type),
                               " icon");
    }
    if (!look) look = Find(DefaultIcon(type));
    // Multiplied per channel: the ticket's 0.62, 0.36, 0.86 under a tint of 0.5 becomes 0.31,
    // 0.18, 0.43, and the tint's alpha fades it likewise.
    icon.color = look->color * tint;
    icon.shape = look->shape;
    icon.cornerRadius = look->cornerRadius;
    // A look without a picture clears the sprite, which removes a coin or gem drawn here earlier.
    icon.sprite =
        look->picture == UI::Icons::Icon::Count ? nullptr : UI::Icons::Get(icon.GetWorld(), look->picture);
    icon.preserveAspect = icon.sprite != nullptr;
    // The glyph is a child and turns along, so the ticket's letters tilt with its shape.
    icon.transform->SetLocalEulerAngles({0.0f, 0.0f, look->degrees});
    if (Engine::Transform* glyph = icon.transform->Find("Glyph"))
        if (auto* text = glyph->gameObject->GetComponent<Engine::UI::Text>()) {
            // Painted icons have an empty glyph, which wipes the text of an earlier look.
            text->text = look->glyph;
            text->color = look->glyphColor * tint;
        }
}

}  // namespace Daily
