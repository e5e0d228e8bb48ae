/*
 * Holds the look of each reward icon in a constant table and paints it onto an existing image and
 * its glyph text. ApplyRewardIcon looks the name up with Find, falls back to the reward type's
 * icon through DefaultIcon, then writes the result multiplied by the tint.
 */
#include "daily/loginrewards/LoginRewardIcons.h"

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
};

// The coin and the gem match the currency displays' icons.
constexpr IconLook kLooks[] = {
    {"Coin", {0.96f, 0.72f, 0.18f, 1.0f}, Image::Shape::Circle, 0.0f, 0.0f, "$", {0.62f, 0.40f, 0.04f, 1.0f}},
    {"Gem", {0.35f, 0.85f, 1.0f, 1.0f}, Image::Shape::RoundedRectangle, 10.0f, 45.0f, "", {1, 1, 1, 1}},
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

// Matches the exact, case-sensitive name; null when there is none.
const IconLook* Find(std::string_view name) {
    for (const IconLook& look : kLooks)
        if (look.name == name) return &look;
    return nullptr;
}

std::string_view DefaultIcon(LoginReward::RewardType type) {
    switch (type) {
        case LoginReward::RewardType::Gem:
            return "Gem";
        case LoginReward::RewardType::AdSkip:
            return "Ticket";
        case LoginReward::RewardType::Gold:
            // Gold leaves the switch for the shared return, so a value outside the enum also gets
            // the coin.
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
        // Kept for the life of the program, because tiles are rebuilt often and would repeat the
        // same error each time.
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(name).second)
            Engine::Log::Error("LoginRewardIcons: no icon named '", name, "'; showing the ", ToString(type),
                               " icon");
    }
    // DefaultIcon returns only names found in kLooks, so look is not null from here on. A new
    // default name needs a table entry too.
    if (!look) look = Find(DefaultIcon(type));
    // The tint multiplies each channel: (0.5, 0.5, 0.5, 1) turns the coin's (0.96, 0.72, 0.18)
    // into (0.48, 0.36, 0.09) and keeps its alpha.
    icon.color = look->color * tint;
    icon.shape = look->shape;
    icon.cornerRadius = look->cornerRadius;
    // Written even when it is 0, so that an image reused for another icon loses its old turn.
    icon.transform->SetLocalEulerAngles({0.0f, 0.0f, look->degrees});
    if (Engine::Transform* glyph = icon.transform->Find("Glyph"))
        if (auto* text = glyph->gameObject->GetComponent<Engine::UI::Text>()) {
            text->text = look->glyph;
            text->color = look->glyphColor * tint;
        }
}

}  // namespace Daily
