#include "arcade/production/FactoryStatus.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/StackBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ArcadeIdle {

namespace {

std::string RelativePath(const Engine::GameObject& factory, const Engine::GameObject& go) {
    const std::string base = factory.Path() + "/", path = go.Path();
    return path.rfind(base, 0) == 0 ? path.substr(base.size()) : path;
}

nlohmann::json Local(const Engine::GameObject& factory, const glm::vec3& world) {
    const glm::vec3 p = factory.transform->InverseTransformPoint(world);
    auto r = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return nlohmann::json::array({r(p.x), r(p.y), r(p.z)});
}

}  // namespace

Engine::GameObject* FindFactory() {
    Engine::World* world = Engine::World::Current();
    auto* controller = world ? world->FindObjectOfType<Scripts::ArcadeSceneController>(true) : nullptr;
    Engine::Transform* factory = controller ? controller->transform->Find(FactoryName) : nullptr;
    return factory ? factory->gameObject : nullptr;
}

nlohmann::json PileStatus(const Engine::GameObject& factory) {
    nlohmann::json piles = nlohmann::json::object();
    for (auto* pile : factory.GetComponentsInChildren<Scripts::Stack::StackBase>(true)) {
        nlohmann::json kinds = nlohmann::json::object();
        for (int i = 0; i < pile->GetCount(); ++i)
            if (const auto* item = pile->Get(i)) {
                const std::string kind(Game::ToString(item->collectableType));
                kinds[kind] = kinds.value(kind, 0) + 1;
            }
        piles[RelativePath(factory, *pile->gameObject)] = {{"count", pile->GetCount()}, {"kinds", kinds}};
    }
    return piles;
}

int ProducedTotal(const Engine::GameObject& factory) {
    int total = 0;
    for (auto* machine : factory.GetComponentsInChildren<Scripts::ProductionLine::ProductionLineBase>(true))
        total += machine->ProducedCount();
    return total;
}

nlohmann::json FactoryStatus(const Engine::GameObject& factory) {
    nlohmann::json status;
    const auto* controller = factory.GetComponentInParent<Scripts::ArcadeSceneController>();
    const bool active = controller && controller->IsActive();
    status["visit"] = {{"active", active},
                       {"seconds", active ? std::round(static_cast<double>(Engine::Time::TimeSinceStart() -
                                                                           controller->StartTime()) *
                                                       100.0) /
                                                100.0
                                          : 0.0}};
    status["piles"] = PileStatus(factory);
    nlohmann::json machines = nlohmann::json::object();
    for (auto* m : factory.GetComponentsInChildren<Scripts::ProductionLine::ProductionLineBase>(true)) {
        const char* runBy = m->HasWorker() ? (m->HasPlayer() ? "worker+player" : "worker")
                                           : (m->HasPlayer() ? "player" : "nobody");
        machines[RelativePath(factory, *m->gameObject)] = {
            {"state", m->StateName()},
            {"runBy", runBy},
            {"percent", std::round(static_cast<double>(m->Percent()) * 100.0) / 100.0},
            {"input", std::string(Game::ToString(m->data.input))},
            {"output", std::string(Game::ToString(m->data.output))},
            {"produced", m->ProducedCount()}};
    }
    status["machines"] = machines;
    nlohmann::json carriers = nlohmann::json::object();
    for (auto* c : factory.GetComponentsInChildren<Scripts::Carrier>(true)) {
        // The pile it walks to (or waits at).
        const Scripts::Stack::StackBase* target =
            c->carrierState == Scripts::Carrier::CarrierState::GotoOutput ? c->outputStack.Get()
                                                                          : c->inputStack.Get();
        const auto* carried = c->carrierStack.Get();
        carriers[RelativePath(factory, *c->gameObject)] = {
            {"active", c->gameObject->ActiveInHierarchy()},
            {"state", c->StateName()},
            {"position", Local(factory, c->transform->Position())},
            {"target", target ? RelativePath(factory, *target->gameObject) : std::string()},
            {"carrying", carried ? carried->GetCount() : 0},
            {"deliveries", c->Deliveries()}};
    }
    status["carriers"] = carriers;
    nlohmann::json player = nullptr;
    if (auto* handler = Scripts::Managers::ArcadeGameManager::playerReferenceHandler) {
        nlohmann::json kinds = nlohmann::json::array();
        const auto* stack = handler->playerStack.Get();
        for (int i = 0; stack && i < stack->GetCount(); ++i)
            if (const auto* item = stack->Get(i))
                kinds.push_back(std::string(Game::ToString(item->collectableType)));
        player = {{"position", Local(factory, handler->transform->Position())},
                  {"carried", kinds},
                  {"capacity", stack ? stack->Capacity() : 0}};
    }
    status["player"] = player;
    return status;
}

}  // namespace ArcadeIdle
