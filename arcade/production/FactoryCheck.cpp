/*
 * Audits a built factory and returns one text line per problem, an empty list meaning nothing was
 * found. CheckFactory only reads: it takes the finished object tree plus a navigation mesh built
 * from that same tree, and collects lines through one local reporter so that all names are
 * shortened alike. Pads and bonus spots go into one shared list of floor squares, which is
 * compared pairwise at the very end. CheckFactoryFile supplies those inputs for a file: it
 * instantiates the factory, builds the mesh, runs the checks and then destroys the temporary
 * objects, in that order.
 */
#include "arcade/production/FactoryCheck.h"

#include <algorithm>
#include <set>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/bonus/BonusObjects.h"
#include "arcade/bonus/SpawnPositions.h"
#include "arcade/production/FreeCollectableProducer.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/stacks/StackCollectArea.h"
#include "arcade/stacks/StackGetArea.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "arcade/upgrades/UpgradeDataCheck.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"

namespace ArcadeIdle {

namespace {

using Scripts::Stack::StackBase;

// A pad's square on the floor, world space.
struct Footprint {
    // Borrowed, not owned: it names the object in an overlap line. For a bonus spot it is the
    // spot's own object.
    const Engine::GameObject* pad;
    float minX, maxX, minZ, maxZ;
};

// How far from a pile's walker spot or a pad's centre the mesh may end (the pad's half size).
constexpr float kReachTolerance = 0.7f;

}  // namespace

std::vector<std::string> CheckFactory(const Engine::GameObject& factory, const Engine::NavMesh& mesh,
                                      std::string_view file) {
    std::vector<std::string> problems;
    // Cutting the parent's path keeps the factory's own name in the lines: under "Root",
    // "Root/Factory/Press" is reported as "Factory/Press". A factory without a parent gives an
    // empty prefix, which matches every path and cuts nothing.
    const std::string prefix =
        factory.transform->Parent() ? factory.transform->Parent()->gameObject->Path() + "/" : std::string();
    auto name = [&](const Engine::GameObject& go) {
        const std::string path = go.Path();
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    };
    auto report = [&](const Engine::GameObject& go, const std::string& what) {
        problems.push_back(std::string(file) + ": object '" + name(go) + "': " + what);
    };

    // Kinds: what sources and machines make against what machines consume.
    std::set<Game::CollectableType> made;
    for (auto* source :
         factory.GetComponentsInChildren<Scripts::ProductionLine::FreeCollectableProducer>(true))
        made.insert(source->producedItem);
    const auto machines = factory.GetComponentsInChildren<Scripts::ProductionLine::ProductionLineBase>(true);
    // All outputs go in before any input is looked up; in a single pass, a machine listed ahead of
    // its supplier would be reported wrongly.
    for (auto* machine : machines)
        made.insert(machine->data.output);
    for (auto* machine : machines)
        if (!made.contains(machine->data.input))
            report(*machine->gameObject, "consumes " + std::string(Game::ToString(machine->data.input)) +
                                             ", which no source or machine makes");

    // Pads without a pile.
    for (auto* pad : factory.GetComponentsInChildren<Scripts::Stack::StackCollectArea>(true))
        if (!pad->stackBase)
            report(*pad->gameObject, std::string(pad->TypeName()) + " has no pile ('stackBase')");
    for (auto* pad : factory.GetComponentsInChildren<Scripts::Stack::StackGetArea>(true))
        if (!pad->stackBase) report(*pad->gameObject, "StackGetArea has no pile ('stackBase')");

    // Reach from the player's start.
    const Engine::Transform* start = factory.transform->Find(FactoryPlayerStart);
    // The three cases exclude each other, so a missing marker is reported alone and the mesh is
    // judged only once the marker exists. The reach tests need both.
    if (!start) {
        problems.push_back(std::string(file) + ": object '" + name(factory) + "': has no '" +
                           FactoryPlayerStart + "' marker");
    } else if (!mesh.IsBuilt()) {
        problems.push_back(std::string(file) + ": object '" + name(factory) +
                           "': leaves no navigation mesh (no NavMeshSurface floor, or no room to walk)");
    } else {
        const glm::vec3 from = start->Position();
        for (auto* pile : factory.GetComponentsInChildren<StackBase>(true))
            if (!mesh.IsReachable(from, pile->GetPoint()->Position(), kReachTolerance))
                report(*pile->gameObject, "its walker spot cannot be reached from the player's start");
        for (auto* pad : factory.GetComponentsInChildren<Scripts::ActivationArea>(true))
            if (!mesh.IsReachable(from, pad->transform->Position(), kReachTolerance))
                report(*pad->gameObject, "the pad cannot be reached from the player's start");
    }

    // The tutorial chain: every step sound, and its unlock steps in the unlock order (a step waiting for
    // an unlockable that opens only after a later step's would stall the chain).
    const auto* order = factory.GetComponent<Scripts::UnlockSystem::UnlockManager>();
    for (auto* chain : factory.GetComponentsInChildren<Scripts::Managers::TutorialManager>(true)) {
        for (const std::string& problem : chain->Problems())
            report(*chain->gameObject, problem);
        // The furthest place in the unlock order that the steps have reached so far. With the
        // order A, B, C and steps opening A, C, B, it goes 0, then 2; B at 1 is below 2 and is
        // reported, and the value stays 2. Two steps on the same unlockable pass, since equal
        // places are allowed.
        int last = -1;
        for (size_t i = 0; i < chain->tutorials.size(); ++i) {
            const Scripts::Tutorial* step = chain->tutorials[i].Get();
            const Scripts::UnlockSystem::UnlockItem* item = step ? step->Unlockable() : nullptr;
            // Empty step references and steps without an unlockable have no place in the order, so
            // they leave the running place untouched.
            if (!item) continue;
            // Stays -1 when the item is not listed, and also when the factory has no
            // UnlockManager; then each unlock step is reported as missing from the order.
            int at = -1;
            for (size_t k = 0; order && k < order->unlockItems.size(); ++k)
                if (order->unlockItems[k].Get() == item) at = static_cast<int>(k);
            const std::string where = "step " + std::to_string(i) + " '" + step->Name() + "': ";
            if (at < 0)
                report(*chain->gameObject,
                       where + "opens '" + item->Name() + "', which is not in the unlock order");
            else if (at < last)
                report(*chain->gameObject,
                       where + "opens '" + item->Name() + "' before an unlockable an earlier step opens");
            else
                last = at;
        }
    }

    // Overlapping pads: the floor squares of their trigger boxes.
    std::vector<Footprint> pads;
    for (auto* pad : factory.GetComponentsInChildren<Scripts::ActivationArea>(true)) {
        const Engine::BoxCollider* box = pad->GetComponent<Engine::BoxCollider>();
        if (!box) continue;
        // The sides start inverted, minimum high and maximum low, so the first corner replaces all
        // four.
        Footprint f{pad->gameObject, 1e9f, -1e9f, 1e9f, -1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                // Corners go through the pad's transform, so position, turn and scale count. The
                // result is the axis-aligned square around them: a 1 x 1 box turned 45 degrees
                // about y is treated as about 1.41 x 1.41.
                const glm::vec3 p =
                    pad->transform->TransformPoint(box->center + glm::vec3(sx, 0.0f, sz) * box->size);
                f.minX = std::min(f.minX, p.x);
                f.maxX = std::max(f.maxX, p.x);
                f.minZ = std::min(f.minZ, p.z);
                f.maxZ = std::max(f.maxZ, p.z);
            }
        pads.push_back(f);
    }
    // A bonus item's pad at each spot: as big as an item pad, clear of every other pad, reachable.
    constexpr float kBonusPadHalf = 0.6f;
    for (auto* spots : factory.GetComponentsInChildren<Scripts::BonusItems::SpawnPositions>(true))
        for (const Engine::Ref<Engine::Transform>& ref : spots->positions)
            if (const Engine::Transform* spot = ref.Get()) {
                // The square ignores the spot's rotation: a spot at x 3, z 5 covers x 2.4 to 3.6
                // and z 4.4 to 5.6. Joining the common list gets it compared with the pads and
                // with the other spots.
                const glm::vec3 p = spot->Position();
                pads.push_back({spot->gameObject, p.x - kBonusPadHalf, p.x + kBonusPadHalf,
                                p.z - kBonusPadHalf, p.z + kBonusPadHalf});
                // This loop also runs when the marker or the mesh is missing, hence the repeated
                // guard; that problem already has its own line above.
                if (start && mesh.IsBuilt() && !mesh.IsReachable(start->Position(), p, kReachTolerance))
                    report(*spot->gameObject, "the bonus spot cannot be reached from the player's start");
            }
    // These lines arrive complete, file and prefix having been passed in, so they bypass the local
    // reporter.
    for (const std::string& problem : Scripts::BonusItems::CheckBonusSpawner(factory, file, prefix))
        problems.push_back(problem);

    constexpr float kTouch = 0.01f;
    for (size_t i = 0; i < pads.size(); ++i)
        for (size_t j = i + 1; j < pads.size(); ++j) {
            // Squares must overlap by more than kTouch on both axes. With a ending at x 1, b
            // starting at 0.995 still passes (1.005 is not below 1), while b starting at 0.98
            // counts (0.99 is). Each pair is visited once and reported on the later entry, so a
            // clash between a pad and a bonus spot names the spot first.
            const Footprint &a = pads[i], &b = pads[j];
            if (a.minX + kTouch < b.maxX && b.minX + kTouch < a.maxX && a.minZ + kTouch < b.maxZ &&
                b.minZ + kTouch < a.maxZ)
                report(*b.pad, "overlaps the pad '" + name(*a.pad) + "'");
        }
    return problems;
}

std::vector<std::string> CheckFactoryFile(Engine::World& world, std::string_view resource) {
    const std::string file = world.Get<Engine::Assets>().DisplayName(resource);
    // One parent for everything built here: destroying it removes the factory too, and its path is
    // the prefix cut from the names.
    Engine::GameObject* holder = world.CreateGameObject("FactoryCheck");
    Engine::GameObject* factory = Engine::Instantiate(world, resource, {.parent = holder->transform});
    if (!factory) {
        // The holder already exists at this point, so the failure path has to remove it as well.
        world.DestroyImmediate(holder);
        return {file + ": the factory cannot be built (see the error above)"};
    }
    Engine::NavMesh& mesh = world.Get<Engine::NavMesh>();
    // Has to come after the factory is instantiated, or its floor would not be in the mesh, and
    // before CheckFactory, which reports an unbuilt mesh as a problem.
    mesh.BuildFromWorld();
    std::vector<std::string> problems = CheckFactory(*factory, mesh, file);
    // Reads the live factory, so it must run before the holder is destroyed. The data file check
    // further down takes only the World and can run afterwards.
    for (std::string& line : CheckFactoryUpgrades(*factory, file))
        problems.push_back(std::move(line));
    world.DestroyImmediate(holder);
    for (std::string& line : CheckUpgradeFiles(world))
        problems.push_back(std::move(line));
    return problems;
}

}  // namespace ArcadeIdle
