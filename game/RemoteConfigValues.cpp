/*
 * Expands one table of tunables four times: into the static field definitions, the body of
 * ResetToDefaults, the resets at the end of a World, and the reflection entries. Because all four
 * share the rows, a default or type changed in the table changes everywhere at once. A new tunable
 * needs a row here and a matching declaration in the class.
 */
#include "game/RemoteConfigValues.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"

namespace TavlinSDK {

// Every tunable once, in declaration order: type, name, built-in default.
#define MM_REMOTE_CONFIG_VALUES(X)                                              \
    X(std::string, levelOrder, RemoteConfigValues::DefaultLevelOrder)           \
    X(std::string, repeatingLevels, RemoteConfigValues::DefaultRepeatingLevels) \
    X(float, playerMoveSpeed, 6.0f)                                             \
    X(float, positiveGateMultiplier, 1.0f)                                      \
    X(float, negativeGateMultiplier, 1.0f)                                      \
    X(bool, moneyThrow, true)                                                   \
    X(bool, isMoneyThrowSpeed, true)                                            \
    X(int, interCooldown, 0)                                                    \
    X(int, bannerStartLevel, 3)                                                 \
    X(int, interStartLevel, 3)                                                  \
    X(float, arcadeAdDuration, 30.0f)                                           \
    X(int, arcadeInterInterval, 60)                                             \
    X(int, arcadeStartLevel, 4)                                                 \
    X(int, arcadeRepeatPerLevel, 3)                                             \
    X(int, arcadeTutorialAdStartIndex, 16)                                      \
    X(bool, isRainbowRW, false)                                                 \
    X(bool, isDiamondRW, true)                                                  \
    X(float, fireSpeedMultiplier, 1.0f)                                         \
    X(bool, isRestorationEnabled, true)                                         \
    X(int, restorationRepeatLevel, 3)                                           \
    X(int, bgMusicIndex, 0)                                                     \
    X(int, hoursBetweenFreeChestResets, 4)                                      \
    X(int, hoursBetweenFreeGoldResets, 4)                                       \
    X(int, adBreakTime, 2)                                                      \
    X(float, autoplayArcadeSeconds, 60.0f)

// The row for interCooldown, for example, becomes `int RemoteConfigValues::interCooldown = 0;`.
#define MM_DEFINE_VALUE(type, name, initial) type RemoteConfigValues::name = initial;
MM_REMOTE_CONFIG_VALUES(MM_DEFINE_VALUE)
#undef MM_DEFINE_VALUE

void RemoteConfigValues::ResetToDefaults() {
// Plain assignments this time: the names need no qualifier inside a member function.
#define MM_RESET_VALUE(type, name, initial) name = initial;
    MM_REMOTE_CONFIG_VALUES(MM_RESET_VALUE)
#undef MM_RESET_VALUE
}

// A new World starts from the built-in defaults.
#define MM_RESET_ON_WORLD_END(type, name, initial) \
    static const bool mm_reset_##name = Engine::ResetOnWorldEnd(&RemoteConfigValues::name, type(initial));
// Each row yields a constant with its own name, such as mm_reset_adBreakTime, whose initialiser
// makes the registration call. `type(initial)` turns the level list literals into std::string,
// matching the field's type.
MM_REMOTE_CONFIG_VALUES(MM_RESET_ON_WORLD_END)
#undef MM_RESET_ON_WORLD_END

MM_REFLECT(RemoteConfigValues, "RemoteConfigValues") {
    type.Base<Engine::Component>();
// The first parameter is `type_` because the body uses `type`, the builder; a parameter of that
// name would replace it with the field's type. `#name` makes the field's name the registered text,
// which RemoteConfig also uses as the service key, so renaming a field changes the remote key it
// reads.
#define MM_REFLECT_VALUE(type_, name, initial) type.Static(#name, &RemoteConfigValues::name);
    MM_REMOTE_CONFIG_VALUES(MM_REFLECT_VALUE)
#undef MM_REFLECT_VALUE
}

#undef MM_REMOTE_CONFIG_VALUES

}  // namespace TavlinSDK
