/*
 * Gathers a read-only snapshot of the tutorial as JSON, from the step chain found under the
 * factory and from the guide line found on the player. The two sources are independent, and a part
 * that does not exist is left out of the result. Positions pass through one helper that makes them
 * relative to the factory and rounds them.
 */
#include "arcade/tutorial/TutorialStatus.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/tutorial/PlayerPathDrawer.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/Transform.h"

namespace ArcadeIdle {

using Scripts::Managers::TutorialManager;

TutorialManager* FindTutorialManager(const Engine::GameObject& factory) {
    // Passing true includes inactive objects, so a switched-off chain is still found. With several
    // managers the first one wins.
    const auto managers = factory.GetComponentsInChildren<TutorialManager>(true);
    return managers.empty() ? nullptr : managers.front();
}

namespace {

/// `p` in the factory's space, in hundredths.
nlohmann::json Local(const Engine::GameObject& factory, const glm::vec3& p) {
    // A local coordinate of 1.2345 becomes 123.45, rounds to 123 and is written as 1.23.
    const glm::vec3 l = factory.transform->InverseTransformPoint(p);
    return {std::round(l.x * 100.0f) / 100.0f, std::round(l.y * 100.0f) / 100.0f,
            std::round(l.z * 100.0f) / 100.0f};
}

}  // namespace

nlohmann::json TutorialStatus(const Engine::GameObject& factory) {
    nlohmann::ordered_json j;
    const TutorialManager* manager = FindTutorialManager(factory);
    // Without a chain the answer ends here, so the guide line is left out too.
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
        if (const Engine::Transform* target = step->Target())
            s["target"] = Local(factory, target->Position());
        else
            s["target"] = nullptr;
        j["step"] = s;
    }
    auto* handler = Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
    // No player handler, or a handler without a path drawer, means no "guide" key at all.
    if (const auto* line = handler ? handler->GetComponent<Scripts::PlayerPathDrawer>() : nullptr) {
        nlohmann::json corners = nlohmann::json::array();
        // A disabled line reports an empty list, whatever corners it still holds.
        if (line->isEnabled)
            for (const glm::vec3& c : line->Corners())
                corners.push_back(Local(factory, c));
        j["guide"] = {{"on", line->isEnabled}, {"corners", corners}};
    }
    return nlohmann::json(j);
}

}  // namespace ArcadeIdle
