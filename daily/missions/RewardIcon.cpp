/*
 * Turns a mission's reward into a drawn icon. The sprite name picks one of three constant looks,
 * with the currency as fallback, and the look is then written onto an image the caller supplies.
 * That image can be restyled repeatedly, because its own properties are overwritten on each call
 * and the band is a child that is kept and switched on or off.
 */
#include "daily/missions/RewardIcon.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/UiFactory.h"

namespace Daily {
namespace {

using Shape = Engine::UI::Image::Shape;

// The currency displays' icons, so a reward looks like what it pays.
const RewardIconLook kCoin{glm::vec4(1.0f), Shape::Rectangle,     0.0f, 1.0f,
                           glm::vec4(0.0f), UI::Icons::Icon::Coin};
const RewardIconLook kGem{glm::vec4(1.0f), Shape::Rectangle,    0.0f, 1.0f,
                          glm::vec4(0.0f), UI::Icons::Icon::Gem};
const RewardIconLook kChest{
    {0.66f, 0.40f, 0.18f, 1.0f}, Shape::RoundedRectangle, 0.0f, 1.0f, {0.96f, 0.72f, 0.18f, 1.0f}};
// Creation and lookup share this name; if they differed, each chest drawn on an image would add
// another band.
constexpr const char* kBandName = "Band";

// The chest's band and lock, under the icon.
Engine::UI::Image* MakeBand(Engine::UI::Image& icon) {
    Engine::World& world = icon.GetWorld();
    Engine::UI::Image* band = UI::Factory::MakeImage(
        world, kBandName, icon.transform,
        {{0.0f, 0.40f}, {1.0f, 0.58f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, glm::vec4(1.0f));
    // The lock is anchored to the band, not the icon: it spans 1.8 of the band's height, which is
    // 0.18 of the icon's, so about 0.32 of the icon.
    UI::Factory::MakeImage(world, "Lock", band->transform,
                           {{0.40f, -0.4f}, {0.60f, 1.4f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                           {0.45f, 0.26f, 0.10f, 1.0f}, 4.0f);
    return band;
}

}  // namespace

std::optional<RewardIconLook> FindRewardIcon(std::string_view sprite) {
    if (sprite == "Coin") return kCoin;
    if (sprite == "Gem") return kGem;
    if (sprite == "Chest") return kChest;
    return std::nullopt;
}

RewardIconLook RewardIconOf(const DailyMission::MissionReward& reward) {
    if (std::optional<RewardIconLook> look = FindRewardIcon(reward.sprite)) return *look;
    return reward.type == DailyMission::MissionReward::RewardType::Gem ? kGem : kCoin;
}

void ApplyRewardIcon(Engine::UI::Image& image, const DailyMission::MissionReward& reward) {
    const RewardIconLook look = RewardIconOf(reward);
    image.color = look.color;
    image.shape = look.shape;
    image.cornerRadius = 14.0f;
    image.sprite =
        look.picture == UI::Icons::Icon::Count ? nullptr : UI::Icons::Get(image.GetWorld(), look.picture);
    image.preserveAspect = image.sprite != nullptr;
    image.transform->SetLocalEulerAngles({0.0f, 0.0f, look.degrees});
    image.transform->SetLocalScale(glm::vec3(look.scale, look.scale, 1.0f));
    Engine::Transform* found = image.transform->Find(kBandName);
    Engine::UI::Image* band = found ? found->gameObject->GetComponent<Engine::UI::Image>() : nullptr;
    // A clear band colour means no band. An image that showed a chest and now shows a coin only
    // hides its band, so a later chest reuses it.
    if (look.bandColor.a <= 0.0f) {
        if (band) band->gameObject->SetActive(false);
        return;
    }
    if (!band) band = MakeBand(image);
    band->color = look.bandColor;
    band->gameObject->SetActive(true);
}

}  // namespace Daily
