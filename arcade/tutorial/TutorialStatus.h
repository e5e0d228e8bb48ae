#pragma once
// The tutorial's state for the console's `arcade` command and the autoplay bot.

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class GameObject;
}

namespace ArcadeIdle {

namespace Scripts::Managers {
class TutorialManager;
}

/// The factory's tutorial chain, or null when it has none.
Scripts::Managers::TutorialManager* FindTutorialManager(const Engine::GameObject& factory);

/// {"index", "steps", "state", "active"}; while a step is current, {"step": {"name", "kind", "text",
/// "completed", "amount", "reward", "conditionMet", "started", "target": [x, y, z] or null}}; and the
/// guide line, {"guide": {"on", "corners": [[x, y, z], ...]}}. Positions are in the factory's space.
/// {"steps": 0} without a chain.
nlohmann::json TutorialStatus(const Engine::GameObject& factory);

}  // namespace ArcadeIdle
