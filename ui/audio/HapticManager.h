#pragma once
// Device haptics that honour the vibration setting: nothing plays while it is off.

#include "engine/services/Haptics.h"

namespace UI {

class HapticManager {
public:
    HapticManager() = delete;

    /// Plays `type` through the World's haptics when GameManager::IsVibrationEnabled().
    static void Haptic(Engine::HapticType type);
};

}  // namespace UI
