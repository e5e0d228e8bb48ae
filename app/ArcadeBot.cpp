#include "app/ArcadeBot.h"
#include "app/ArcadeBotTutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "app/ArcadeBotBonus.h"
#include "app/ArcadeBotUpgrades.h"

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/FactoryStatus.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/SellCollectArea.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/stacks/StackCollectArea.h"
#include "arcade/stacks/StackGetArea.h"
#include "arcade/stacks/TrashCan.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "arcade/upgrades/UpgradeStatus.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "game/RemoteConfigValues.h"
#include "meta/CurrencySaveController.h"

namespace App {

namespace {

using ArcadeIdle::Scripts::ActivationArea;
using ArcadeIdle::Scripts::ProductionLine::ProductionLineBase;
using ArcadeIdle::Scripts::Stack::PlayerStack;
using ArcadeIdle::Scripts::Stack::StackBase;
using ArcadeIdle::Scripts::Stack::StackCollectArea;
using ArcadeIdle::Scripts::Stack::StackGetArea;
using ArcadeIdle::Scripts::UnlockSystem::UnlockItem;
using ArcadeIdle::Scripts::UnlockSystem::UnlockManager;
using Kind = Game::CollectableType;

/// Within this flat distance of a pad's centre the player stands on it.
constexpr float kOnPad = 0.35f;
/// Game seconds without moving that count as stuck while walking.
constexpr float kStuckSeconds = 1.2f;
/// A machine is left once this many products wait on its output pile.
constexpr int kFullLoad = 6;
/// Game seconds before the end of a visit from which what is carried goes to the sale first.
constexpr double kSellAtEndSeconds = 20.0;
/// Game seconds the bot tries to reach the upgrade desk and have its panel open.
constexpr double kDeskSeconds = 15.0;
/// An unlock is paid into once this much arcade money is held (or its whole rest).
constexpr float kPayFrom = 30.0f;

float Balance() {
    return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
}

/// The unlock pad open now, or null.
UnlockItem* OpenUnlock(const Engine::GameObject& factory) {
    const auto* order = factory.GetComponent<UnlockManager>();
    UnlockItem* item = order ? order->OpenItem() : nullptr;
    return item && item->gameObject->ActiveInHierarchy() && !item->isUnlocked && item->activationArea
               ? item
               : nullptr;
}

/// True when `get` is the pad of a money pile.
bool IsMoneyPile(const StackGetArea& get) {
    const StackBase* pile = get.stackBase.Get();
    return pile && pile->collectableType == Kind::Money;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool Carries(const PlayerStack& stack, Kind kind) {
    for (int i = 0; i < stack.GetCount(); ++i)
        if (const auto* item = stack.Get(i); item && item->collectableType == kind) return true;
    return false;
}

}  // namespace

std::string ArcadeVisitReport::ToJsonLine() const {
    nlohmann::ordered_json j;
    j["arcade"] = arcade;
    j["level"] = level;
    j["time"] = std::round(time * 1000.0) / 1000.0;
    j["carried"] = carried;
    j["produced"] = produced;
    j["piles"] = piles;
    j["sold"] = sold;
    j["earned"] = earned;
    j["spent"] = spent;
    j["unlockIndex"] = unlockIndex;
    j["arcadeMoney"] = arcadeMoney;
    j["upgrades"] = upgrades;
    j["tutorial"] = tutorial;
    j["bonuses"] = bonuses;
    return j.dump();
}

struct ArcadeBot::State {
    Engine::World& world;
    Engine::Console& console;
    bool inVisit = false;
    int visits = 0;
    ArcadeVisitReport report;
    double startedAt = 0.0;
    int producedAtStart = 0;
    nlohmann::json earningAtStart;
    int lastCount = 0;

    // The job: the pad to stand on and why.
    enum class Job { None, RunMachine, Drop, Take, Collect, Pay, Upgrade };
    Job job = Job::None;
    Engine::Ref<Engine::GameObject> pad;
    Engine::Ref<ProductionLineBase> machine;
    double jobSince = 0.0;
    glm::vec2 stick{0.0f};

    // Stuck watch while walking.
    glm::vec3 lastPosition{0.0f};
    double lastMovedAt = 0.0;
    double dodgeUntil = 0.0;
    float dodgeSide = 1.0f;

    // The arcade upgrades, bought through the HUD and the upgrade desk.
    ArcadeBotUpgrades upgrades;
    // The bonus items, taken when a rewarded ad is ready.
    ArcadeBotBonus bonus;

    State(Engine::World& w, Engine::Console& c) : world(w), console(c), upgrades(w, c), bonus(w, c) {}

    double Now() const { return world.time.time; }

    void Hold(glm::vec2 s) {
        if (glm::length(s - stick) < 1e-3f) return;
        stick = s;
        console.ExecuteJson("joystick " + std::to_string(s.x) + " " + std::to_string(s.y));
    }

    /// The factory, found by a scene scan once and kept while it exists.
    const Engine::GameObject* Factory() {
        if (const Engine::GameObject* kept = factoryRef.Get()) return kept;
        Engine::GameObject* found = ArcadeIdle::FindFactory();
        factoryRef = found;
        return found;
    }
    Engine::Ref<Engine::GameObject> factoryRef;

    PlayerStack* Carried() const {
        auto* handler = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
        return handler ? handler->playerStack.Get() : nullptr;
    }
    Engine::Transform* Player() const {
        auto* handler = ArcadeIdle::Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
        return handler ? handler->transform : nullptr;
    }

    /// True when some drop pad (not the bin) takes `kind`.
    static bool Wanted(const Engine::GameObject& factory, Kind kind, bool includeBin) {
        for (auto* drop : factory.GetComponentsInChildren<StackCollectArea>())
            if (const StackBase* pile = drop->stackBase.Get())
                if ((includeBin || !dynamic_cast<ArcadeIdle::Scripts::Stack::TrashCan*>(drop)) &&
                    std::find(pile->acceptableTypes.begin(), pile->acceptableTypes.end(), kind) !=
                        pile->acceptableTypes.end())
                    return true;
        return false;
    }

    /// A machine the player should stand at: it has material (or an item in work), no worker, and its
    /// output pile is not yet a full load.
    static bool NeedsRunning(const ProductionLineBase& m) {
        const StackBase* in = m.inputStack.Get();
        const StackBase* out = m.outputStack.Get();
        return !m.HasWorker() && m.workerArea && in && (in->GetCount() > 0 || m.IsWorking()) &&
               (!out || out->GetCount() < kFullLoad);
    }

    /// Picks the next job.
    void Plan(const Engine::GameObject& factory, const PlayerStack& carried) {
        job = Job::None;
        pad = {};
        machine = {};
        jobSince = Now();
        if (FollowTutorial(factory, carried)) return;
        // What is carried goes where it is taken first (the bin for what nothing takes).
        if (carried.GetCount() > 0) {
            // A machine that takes it before the sale, the sale before the bin; near the end of the visit
            // the sale first, so that what was made is paid for before the player leaves.
            const bool late =
                Now() - startedAt > TavlinSDK::RemoteConfigValues::autoplayArcadeSeconds - kSellAtEndSeconds;
            StackCollectArea* best = nullptr;
            int bestRank = -1;
            for (auto* drop : factory.GetComponentsInChildren<StackCollectArea>()) {
                const StackBase* pile = drop->stackBase.Get();
                const bool bin = dynamic_cast<ArcadeIdle::Scripts::Stack::TrashCan*>(drop) != nullptr;
                const bool sale = dynamic_cast<ArcadeIdle::Scripts::Stack::SellCollectArea*>(drop) != nullptr;
                if (!pile || !drop->activationArea) continue;
                bool takes = false;
                for (Kind k : pile->acceptableTypes)
                    takes = takes || (Carries(carried, k) && (!bin || !Wanted(factory, k, false)));
                const int rank = bin ? 0 : sale ? (late ? 3 : 1) : 2;
                if (takes && rank > bestRank) {
                    best = drop;
                    bestRank = rank;
                }
            }
            if (best) {
                job = Job::Drop;
                pad = best->activationArea->gameObject;
                return;
            }
        }
        // Then the money the sales paid out, and then the open unlock once there is enough to pay.
        for (auto* get : factory.GetComponentsInChildren<StackGetArea>())
            if (IsMoneyPile(*get) && get->activationArea && get->stackBase->HasCollectable()) {
                job = Job::Collect;
                pad = get->activationArea->gameObject;
                return;
            }
        // Then the upgrades worth buying: the info panel's at once, the desk's by walking there.
        if (upgrades.StartShopping()) return;
        if (Engine::GameObject* desk = upgrades.DeskToVisit()) {
            job = Job::Upgrade;
            pad = desk;
            return;
        }
        if (UnlockItem* open = OpenUnlock(factory);
            open && Balance() >= std::min(kPayFrom, static_cast<float>(open->unlockPrice))) {
            job = Job::Pay;
            pad = open->activationArea->gameObject;
            return;
        }
        // Then a machine with material, nobody at it and room on its output, the furthest along first.
        ProductionLineBase* busiest = nullptr;
        for (auto* m : factory.GetComponentsInChildren<ProductionLineBase>())
            if (NeedsRunning(*m) &&
                (!busiest || static_cast<int>(m->data.output) > static_cast<int>(busiest->data.output)))
                busiest = m;
        if (busiest) {
            job = Job::RunMachine;
            machine = busiest;
            pad = busiest->workerArea->gameObject;
            return;
        }
        if (carried.HasSpace() && carried.GetCount() == 0) {
            // The most finished goods that something downstream takes; raw material last.
            StackGetArea* best = nullptr;
            Kind bestKind = Kind::Sample;
            for (auto* get : factory.GetComponentsInChildren<StackGetArea>()) {
                const StackBase* pile = get->stackBase.Get();
                if (!pile || !get->activationArea || pile->GetCount() == 0 || IsMoneyPile(*get)) continue;
                const Kind kind = pile->collectableType;
                if (!Wanted(factory, kind, false)) continue;
                if (!best || static_cast<int>(kind) > static_cast<int>(bestKind)) {
                    best = get;
                    bestKind = kind;
                }
            }
            if (best) {
                job = Job::Take;
                pad = best->activationArea->gameObject;
            }
        }
    }

    /// Takes the job the tutorial's current step asks for, if it asks one the player can do now.
    bool FollowTutorial(const Engine::GameObject& factory, const PlayerStack& carried) {
        const TutorialAsk ask = AskOfTutorial(world, factory, carried);
        switch (ask.kind) {
            case TutorialAsk::Kind::Take:
                job = Job::Take;
                break;
            case TutorialAsk::Kind::Collect:
                job = Job::Collect;
                break;
            case TutorialAsk::Kind::Drop:
                job = Job::Drop;
                break;
            case TutorialAsk::Kind::RunMachine:
                job = Job::RunMachine;
                break;
            case TutorialAsk::Kind::Pay:
                job = Job::Pay;
                break;
            case TutorialAsk::Kind::PressButton:
                // Pressed through the real UI (the step's answer changes with the press).
                console.ExecuteJson("click " + ask.button);
                return true;
            case TutorialAsk::Kind::TakeFreeUpgrade:
                return upgrades.StartShopping();
            case TutorialAsk::Kind::None:
                return false;
        }
        pad = ask.pad;
        machine = ask.machine;
        return true;
    }

    /// True while the job still needs the player on its pad.
    bool JobGoing(const PlayerStack& carried) const {
        const Engine::GameObject* target = pad.Get();
        if (!target) return false;
        switch (job) {
            case Job::RunMachine: {
                const ProductionLineBase* m = machine.Get();
                return m && (NeedsRunning(*m) || Now() - jobSince < 0.6);
            }
            case Job::Drop: {
                const auto* drop = target->GetComponent<StackCollectArea>();
                const StackBase* pile = drop ? drop->stackBase.Get() : nullptr;
                if (!pile) return false;
                for (Kind k : pile->acceptableTypes)
                    if (Carries(carried, k)) return true;
                return false;
            }
            case Job::Collect: {
                const auto* get = target->GetComponent<StackGetArea>();
                const StackBase* pile = get ? get->stackBase.Get() : nullptr;
                return pile && pile->GetCount() > 0;
            }
            case Job::Pay: {
                const auto* item = target->GetComponent<UnlockItem>();
                return item && target->ActiveInHierarchy() && !item->isUnlocked && item->unlockPrice > 0 &&
                       Balance() >= 1.0f;
            }
            case Job::Upgrade:
                return upgrades.DeskPending() && target->ActiveInHierarchy() &&
                       Now() - jobSince < kDeskSeconds;
            case Job::Take: {
                const auto* get = target->GetComponent<StackGetArea>();
                const StackBase* pile = get ? get->stackBase.Get() : nullptr;
                return pile && pile->GetCount() > 0 && carried.HasSpace();
            }
            default:
                return false;
        }
    }

    /// Steers the stick along the mesh path to `goal`; true once there.
    bool WalkTo(const glm::vec3& goal) {
        Engine::Transform* player = Player();
        if (!player) return false;
        const glm::vec3 at = player->Position();
        if (Flat(at, goal) < kOnPad) {
            Hold({0.0f, 0.0f});
            return true;
        }
        if (Flat(at, lastPosition) > 0.05f) {
            lastPosition = at;
            lastMovedAt = Now();
        } else if (Now() - lastMovedAt > kStuckSeconds && Now() > dodgeUntil) {
            dodgeUntil = Now() + 0.5;
            dodgeSide = -dodgeSide;
            lastMovedAt = Now();
        }
        glm::vec3 next = goal;
        const Engine::NavMesh* mesh = world.Find<Engine::NavMesh>();
        if (mesh && mesh->IsBuilt()) {
            const std::vector<glm::vec3> path = mesh->FindPath(at, goal);
            for (size_t i = 1; i < path.size(); ++i)
                if (Flat(at, path[i]) > 0.2f || i + 1 == path.size()) {
                    next = path[i];
                    break;
                }
        }
        glm::vec3 d = next - at;
        d.y = 0.0f;
        if (glm::length(d) < 1e-4f) return false;
        d = glm::normalize(d);
        if (Now() < dodgeUntil) d = glm::vec3(d.z, 0.0f, -d.x) * dodgeSide;  // sidestep what holds it
        const auto* controller =
            player->gameObject->GetComponent<ArcadeIdle::Scripts::Player::PlayerController>();
        const float yaw = glm::radians(controller ? controller->rotateAngle : 0.0f);
        const float angle = std::atan2(d.x, d.z) - yaw;
        // Slow down while the body still turns towards the way, so the walk does not swing wide.
        const glm::vec3 facing = player->Forward();
        const float alignment = glm::dot(glm::normalize(glm::vec3(facing.x, 0.0f, facing.z) + 1e-6f), d);
        const float deflection = alignment > 0.7f ? 1.0f : 0.35f;
        // Near the pad the stick eases off so the player stops on it.
        const float ease = std::clamp(Flat(at, goal) / 1.0f, 0.5f, 1.0f);
        Hold(glm::vec2(std::sin(angle), std::cos(angle)) * deflection * ease);
        return false;
    }
};

ArcadeBot::ArcadeBot(Engine::World& world, Engine::Console& console)
    : _state(std::make_unique<State>(world, console)) {}

ArcadeBot::~ArcadeBot() = default;

bool ArcadeBot::InVisit() const {
    return _state->inVisit;
}

void ArcadeBot::Begin(int level) {
    State& s = *_state;
    s.inVisit = true;
    s.report = ArcadeVisitReport{};
    s.report.arcade = ++s.visits;
    s.report.level = level;
    s.startedAt = s.Now();
    const Engine::GameObject* factory = s.Factory();
    s.producedAtStart = factory ? ArcadeIdle::ProducedTotal(*factory) : 0;
    s.earningAtStart = factory ? ArcadeIdle::EarningStatus(*factory) : nlohmann::json::object();
    const PlayerStack* carried = s.Carried();
    s.lastCount = carried ? carried->GetCount() : 0;
    s.job = State::Job::None;
    s.bonus.Begin();
    s.stick = glm::vec2(2.0f);  // forces the first Hold through
    s.Hold({0.0f, 0.0f});
    Engine::Log::Info("autoplay: arcade visit ", s.report.arcade, " begins");
}

bool ArcadeBot::Step() {
    State& s = *_state;
    if (!s.inVisit) return false;
    PlayerStack* carried = s.Carried();
    const Engine::GameObject* factory = s.Factory();
    if (carried) {
        if (carried->GetCount() > s.lastCount) s.report.carried += carried->GetCount() - s.lastCount;
        s.lastCount = carried->GetCount();
    }
    if (s.Now() - s.startedAt >= TavlinSDK::RemoteConfigValues::autoplayArcadeSeconds) {
        s.Hold({0.0f, 0.0f});
        // A round at the upgrade panels ends first: an open panel would cover the leave button.
        if (s.upgrades.Busy()) {
            s.upgrades.Update();
            return false;
        }
        return true;
    }
    if (!carried || !factory) return false;
    // A round at the upgrade panels stands still; the desk's panel is used as soon as it opens.
    if (s.upgrades.Busy()) {
        s.Hold({0.0f, 0.0f});
        s.upgrades.Update();
        return false;
    }
    s.upgrades.UseTypedPanel();
    // A bonus item comes before the job, which goes on once the offer is answered.
    const ArcadeBotBonus::Decision bonus = s.bonus.Decide();
    if (bonus.wait) {
        s.Hold({0.0f, 0.0f});
        return false;
    }
    if (bonus.goal) {
        s.WalkTo(*bonus.goal);
        return false;
    }
    if (s.job == State::Job::None || !s.JobGoing(*carried)) s.Plan(*factory, *carried);
    if (s.upgrades.Busy()) return false;
    const Engine::GameObject* target = s.pad.Get();
    if (!target) {
        s.Hold({0.0f, 0.0f});
        return false;
    }
    s.WalkTo(target->transform->Position());
    return false;
}

ArcadeVisitReport ArcadeBot::Finish() {
    State& s = *_state;
    s.inVisit = false;
    s.Hold({0.0f, 0.0f});
    s.report.time = s.Now();
    if (const Engine::GameObject* factory = s.Factory()) {
        s.report.produced = ArcadeIdle::ProducedTotal(*factory) - s.producedAtStart;
        const nlohmann::json piles = ArcadeIdle::PileStatus(*factory);
        for (const auto& [name, pile] : piles.items())
            s.report.piles[name] = pile.value("count", 0);
        const nlohmann::json earning = ArcadeIdle::EarningStatus(*factory);
        auto delta = [&](const char* key) {
            return earning.value(key, 0LL) - s.earningAtStart.value(key, 0LL);
        };
        s.report.sold = static_cast<int>(delta("sold"));
        s.report.earned = delta("earned");
        s.report.spent = delta("spent");
        s.report.unlockIndex = earning.value("unlockIndex", 0);
        s.report.arcadeMoney = earning.value("arcadeMoney", 0.0);
        s.report.upgrades = ArcadeIdle::UpgradeLevels(*factory);
    }
    s.report.tutorial = TutorialProgress();
    s.report.bonuses = s.bonus.Taken();
    return s.report;
}

std::string ArcadeBot::Progress() const {
    const State& s = *_state;
    const Engine::Transform* player = s.Player();
    // The visit's whole seconds and the player's position in half units.
    nlohmann::json p = nlohmann::json::array({static_cast<int>(s.Now() - s.startedAt)});
    if (player) {
        p.push_back(static_cast<int>(player->Position().x * 2.0f));
        p.push_back(static_cast<int>(player->Position().z * 2.0f));
    }
    return p.dump();
}

}  // namespace App
