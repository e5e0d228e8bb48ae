#include "arcade/tutorial/TutorialManager.h"

#include "engine/core/StaticState.h"

namespace ArcadeIdle::Scripts::Managers {

int TutorialManager::unlockIndex = 0;
MM_STATIC_RESET(TutorialManager::unlockIndex);

}  // namespace ArcadeIdle::Scripts::Managers
