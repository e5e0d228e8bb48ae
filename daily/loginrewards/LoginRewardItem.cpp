/*
 * Registers the tile's six references with the engine's reflection under their member names;
 * LoginRewardsController::FillTile later goes through them to draw one day of the reward table.
 */
#include "daily/loginrewards/LoginRewardItem.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

MM_REFLECT(Daily::LoginRewardItem, "LoginRewardItem") {
    using T = Daily::LoginRewardItem;
    type.Base<Engine::Component>()
        .Field("dayText", &T::dayText)
        .Field("amountText", &T::amountText)
        .Field("iconImage", &T::iconImage)
        .Field("claimedIconImage", &T::claimedIconImage)
        .Field("nextRewardGlow", &T::nextRewardGlow)
        .Field("backgroundImage", &T::backgroundImage);
}
