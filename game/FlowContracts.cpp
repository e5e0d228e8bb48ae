// Registers the flow's component bases, so that derived components and the console see one type each.

#include "game/FlowContracts.h"

#include "engine/core/ReflectionBuilder.h"

namespace Game {

// Each registration here names Engine::Component as the reflected base, restating by hand what the
// class declaration says, so the two have to be changed together. No field is registered, because
// these contracts consist of virtual functions alone.
MM_REFLECT(LevelControllerBase, "LevelControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(SceneLevelControllerBase, "SceneLevelControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(CameraControllerBase, "CameraControllerBase") {
    type.Base<Engine::Component>();
}
// The string repeats the class name, so renaming the class means changing both macro arguments.
MM_REFLECT(TavlinSDKManagerBase, "TavlinSDKManagerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(ArcadeSceneControllerBase, "ArcadeSceneControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(SkinSelectionSceneControllerBase, "SkinSelectionSceneControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(PlayerRankSystemBase, "PlayerRankSystemBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(AudioControllerBase, "AudioControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(BottomMenuControllerBase, "BottomMenuControllerBase") {
    type.Base<Engine::Component>();
}
MM_REFLECT(LocalizationBase, "LocalizationBase") {
    type.Base<Engine::Component>();
}

}  // namespace Game
