#include "arcade/tutorial/TutorialStatus.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/Transform.h"

namespace ArcadeIdle {

using Scripts::Managers::TutorialManager;

TutorialManager* FindTutorialManager(const Engine::GameObject& factory) {
    const auto managers = factory.GetComponentsInChildren<TutorialManager>(true);
    return managers.empty() ? nullptr : managers.front();
}

nlohmann::json TutorialStatus(const Engine::GameObject& factory) {
    nlohmann::ordered_json j;
    const TutorialManager* manager = FindTutorialManager(factory);
    if (!manager) return nlohmann::json{{"steps", 0}};
    j["index"] = TutorialManager::unlockIndex;
    j["steps"] = manager->tutorials.size();
    j["state"] = Scripts::Managers::ToString(manager->tutorialState);
    j["active"] = manager->TutorialActive();
    if (const Scripts::Tutorial* step = manager->CurrentTutorial()) {
        nlohmann::ordered_json s;
        s["name"] = step->Name();
        s["kind"] = std::string(step->TypeName());
        s["text"] = step->tutorialInfo.info;
        s["completed"] = std::round(step->Completed() * 100.0f) / 100.0f;
        s["amount"] = step->tutorialInfo.amount;
        s["reward"] = step->tutorialInfo.reward;
        s["conditionMet"] = step->conditionMet;
        s["started"] = step->started;
        if (const Engine::Transform* target = step->Target()) {
            const glm::vec3 p = target->Position();
            s["target"] = {std::round(p.x * 100.0f) / 100.0f, std::round(p.y * 100.0f) / 100.0f,
                           std::round(p.z * 100.0f) / 100.0f};
        } else {
            s["target"] = nullptr;
        }
        j["step"] = s;
    }
    return nlohmann::json(j);
}

}  // namespace ArcadeIdle
