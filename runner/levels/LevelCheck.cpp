/*
 * Checks the authored level content without playing it and returns the problems found as text
 * lines. CheckLevelContent instantiates the level system under an inactive holder, then checks the
 * stage templates, the sample level and finish, and the level catalogue with the tables it refers
 * to; on request it also builds every level. The order matters: the stage check collects the
 * accessories that the catalogue check looks up later. Findings go into one Problems list, and
 * TakeLog is called after the steps that load or build content, so whatever the engine logs lands
 * next to the findings of the same step.
 */
#include "runner/levels/LevelCheck.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/RuntimeLevelCreator.h"
#include "runner/levels/Stage.h"
#include "runner/levels/StageMarkers.h"

namespace Runner {
namespace {

constexpr int kCustomers = 3;  // the finish area's customers, one offer each

/// The accessory ids the accessory gates of each stage offer, by stage id.
using StageAccessories = std::map<std::string, std::vector<int>, std::less<>>;

/// What the catalogue's ids are looked up in.
struct ReferencedTables {
    Game::MaskLevelTable masks;
    std::string masksSource;
    Game::BonusGateData accessories;
    std::string accessoriesSource;
    // Filled by CheckStages from the instantiated templates, while the other fields are loaded
    // from resources; all must be in place before CheckCatalogue runs.
    StageAccessories stageAccessories;
};

/// Problem lines in the order found, each once.
class Problems {
public:
    // Compares the whole joined text, so the same fault met again, for instance by several levels
    // that log one identical line, is reported once, at the place where it was first found.
    template <class... A>
    void Add(const A&... parts) {
        std::string line = Engine::Log::Join(parts...);
        if (std::find(_lines.begin(), _lines.end(), line) == _lines.end()) _lines.push_back(std::move(line));
    }
    /// Takes the warnings and errors logged since the last call.
    void TakeLog(Engine::LogCapture& capture) {
        // A match at position 0 means the line starts with the prefix, which is then cut off:
        // "error: no mesh" is added as "no mesh". Lines of other kinds are dropped when the
        // capture is cleared.
        for (const std::string& line : capture.Lines())
            for (std::string_view prefix : {"error: ", "warning: "})
                if (line.rfind(prefix, 0) == 0) Add(line.substr(prefix.size()));
        capture.Clear();
    }
    // Moves the list out, so it belongs at the end of a check, after the last Add or TakeLog.
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::vector<std::string> _lines;
};

/// The path of `object` from `root` (included), as the prefab loader names objects.
std::string PathFrom(const Engine::GameObject& root, const Engine::GameObject& object) {
    // Climbs from the object and puts each parent's name in front until the root's own name has
    // been added. For Pair under Gates under the root Bend the path grows from "Pair" to
    // "Gates/Pair" to "Bend/Gates/Pair". Stopping at the root keeps the check's holder out of the
    // path.
    std::string path = object.Name();
    for (const Engine::Transform* t = object.transform; t != root.transform && t->Parent(); t = t->Parent())
        path = t->Parent()->gameObject->Name() + "/" + path;
    return path;
}

/// Validates the markers of one stage instance, reported by the template's file and object path; adds the
/// accessories its accessory gates offer to `accessories`.
void CheckMarkers(const Engine::GameObject& piece, const std::string& source, Problems& problems,
                  std::vector<int>& accessories) {
    for (const GatePairMarker* pair : piece.GetComponentsInChildren<GatePairMarker>(true)) {
        for (const std::string& p : pair->Problems())
            problems.Add(source, ": object '", PathFrom(piece, *pair->gameObject), "': ", p);
        // An accessory gate keeps its accessory id in the float operation value, so 12.0 becomes
        // id 12. A negative value names no accessory and is skipped, while 0 counts as an id.
        // Repeated ids are kept, since Problems drops the repeated lines they may cause.
        for (const GateSlot* slot : {&pair->leftGate, &pair->rightGate})
            if (slot->gate == "AccessoryGate" && slot->operation.value >= 0.0f)
                accessories.push_back(static_cast<int>(slot->operation.value));
    }
    for (const MoneyBoxMarker* box : piece.GetComponentsInChildren<MoneyBoxMarker>(true))
        for (const std::string& p : box->Problems())
            problems.Add(source, ": object '", PathFrom(piece, *box->gameObject), "': ", p);
}

// Instantiates the templates one at a time and destroys each before the next, so the holder does
// not fill up. A template that cannot be loaded or instantiated is reported and the loop goes on,
// so one bad stage does not hide the others.
void CheckStages(Engine::World& world, Game::RuntimeLevelCreator& creator, Engine::Transform* holder,
                 Problems& problems, Engine::LogCapture& capture, StageAccessories& accessories) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    const std::string table = assets.DisplayName(Game::RuntimeLevelCreator::StagesInfoPath);
    if (creator.StageIdTable().empty()) problems.Add(table, ": no stage templates");
    for (const auto& [id, name] : creator.StageIdTable()) {
        const std::string path = std::string(Game::RuntimeLevelCreator::StagesFolder) + name;
        std::string error;
        std::shared_ptr<const Engine::Prefab> prefab = assets.LoadPrefab(path, &error);
        // Reported against the stage table, because there is no prefab whose source could be
        // named. The stage also gets no entry in accessories, so CheckReferences passes over it.
        if (!prefab) {
            problems.Add(table, ": stage '", id, "': ", error);
            continue;
        }
        Engine::GameObject* piece = prefab->Instantiate(world, {.parent = holder});
        problems.TakeLog(capture);
        if (!piece) continue;
        const Engine::SplineComputer* spline = piece->GetComponent<Engine::SplineComputer>();
        // The tests run from the most basic to the most specific, so a root yields at most one
        // spline problem: a missing spline is not also called too short.
        if (!spline)
            problems.Add(prefab->Source(), ": stage '", id, "': the root has no SplineComputer");
        else if (spline->CalculateLength() <= 0.0)
            problems.Add(prefab->Source(), ": stage '", id, "': the root's SplineComputer has no length");
        else if (!Game::RuntimeLevelCreator::IsUsableLength(spline->CalculateLength()))
            problems.Add(prefab->Source(), ": stage '", id, "': the road is ", spline->CalculateLength(),
                         " units long (at most ", Game::RuntimeLevelCreator::MaxPieceLength, ")");
        const Game::Stage* stage = piece->GetComponent<Game::Stage>();
        if (!stage)
            problems.Add(prefab->Source(), ": stage '", id, "': the root has no Stage component");
        else if (stage->ID != id)
            problems.Add(prefab->Source(), ": stage '", id, "': its Stage ID is '", stage->ID, "'");
        // Indexing creates the entry even for a stage without accessory gates; its empty list then
        // gives CheckReferences nothing to look up.
        CheckMarkers(*piece, prefab->Source(), problems, accessories[id]);
        problems.TakeLog(capture);
        world.DestroyImmediate(piece);
    }

    for (const std::string& id : creator.randomStages)
        if (!creator.StageIdTable().contains(id))
            problems.Add("RuntimeLevelCreator: random stage '", id, "' is not in ", table);
}

// Checks the two prefabs that are not in the stage table. If one is set but does not instantiate,
// no line is added here; what was logged about it is picked up by the TakeLog at the end.
void CheckTemplates(Engine::World& world, Game::RuntimeLevelCreator& creator, Engine::Transform* holder,
                    Problems& problems, Engine::LogCapture& capture) {
    if (!creator.sampleLevel) {
        problems.Add("RuntimeLevelCreator: no sampleLevel");
    } else if (Engine::GameObject* sample = creator.sampleLevel.Instantiate(world, {.parent = holder})) {
        const Game::LevelManager* level = sample->GetComponent<Game::LevelManager>();
        if (!level)
            problems.Add(creator.sampleLevel.Path(), ": the sample level's root has no LevelManager");
        else if (!level->splineList.empty())
            problems.Add(creator.sampleLevel.Path(), ": the sample level's splineList is not empty");
        world.DestroyImmediate(sample);
    }
    if (!creator.finishPrefab) {
        problems.Add("RuntimeLevelCreator: no finishPrefab");
    } else if (Engine::GameObject* finish = creator.finishPrefab.Instantiate(world, {.parent = holder})) {
        const Engine::SplineComputer* spline = finish->GetComponent<Engine::SplineComputer>();
        if (!spline || spline->CalculateLength() <= 0.0)
            problems.Add(creator.finishPrefab.Path(),
                         ": the finish's root has no SplineComputer with a length");
        world.DestroyImmediate(finish);
    }
    problems.TakeLog(capture);
}

// Checks a layout by its text alone. CheckCatalogue calls it when levels are not going to be
// built; otherwise BuildLevels gathers what CreateLevel logs about the same layout.
void CheckLayout(const Game::LevelData& level, const Game::RuntimeLevelCreator& creator,
                 const std::string& source, Problems& problems) {
    const std::vector<std::string_view> entries = Game::RuntimeLevelCreator::SplitLayout(level.stageIDs);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view code = Game::RuntimeLevelCreator::EntryCode(entries[i]);
        const auto where =
            Engine::Log::Join(source, ": level ", level.levelID, ": entry ", i + 1, " '", entries[i], "'");
        // An entry passes when it matches none of the three cases. The random code with a filled
        // randomStages fails the second test and is excluded from the third, so it is not looked
        // up as a stage id.
        if (code.empty())
            problems.Add(where, ": empty entry");
        else if (code == Game::RuntimeLevelCreator::RandomCode && creator.randomStages.empty())
            problems.Add(where, ": \"R\" with no randomStages");
        else if (code != Game::RuntimeLevelCreator::RandomCode && !creator.StageIdTable().contains(code))
            problems.Add(where, ": no stage '", code, "' in StagesInfo");
    }
}

/// The ids `level` refers to in other tables: its bonus mask, and the accessories its stages' accessory
/// gates offer (which the accessory table and, on a bonus level, the bonus mask must carry).
void CheckReferences(const Game::LevelData& level, const std::vector<std::string_view>& entries,
                     const ReferencedTables& tables, const std::string& where, Problems& problems) {
    // Stays null on a normal level and when the bonus mask is not found. The accessories are then
    // compared with the accessory table alone, which avoids a follow-up line per accessory for one
    // missing mask.
    const Game::MaskData* bonus = nullptr;
    if (level.isBonusLevel) {
        for (const Game::MaskData& mask : tables.masks.bonusMasks)
            if (mask.mask.maskID == level.bonusMaskID) bonus = &mask;
        if (!bonus)
            problems.Add(where, ": its bonus mask ", level.bonusMaskID, " is not in the bonusMasks of ",
                         tables.masksSource, ": the level starts at 0 with no bonus mask");
    }
    for (std::string_view entry : entries) {
        // The map's transparent comparison lets the string view be looked up without making a
        // string. Entries with no collected stage, such as an unknown code, are skipped here
        // because other checks report them.
        const auto stage = tables.stageAccessories.find(Game::RuntimeLevelCreator::EntryCode(entry));
        if (stage == tables.stageAccessories.end()) continue;
        for (int id : stage->second) {
            // An id the accessory table does not list is reported for that alone; the bonus mask
            // is tested just for ids that are listed.
            if (!tables.accessories.Find(id))
                problems.Add(where, ": stage '", stage->first, "' offers accessory ", id, ", which ",
                             tables.accessoriesSource, " does not list");
            else if (bonus && std::find(bonus->mask.accessories.begin(), bonus->mask.accessories.end(), id) ==
                                  bonus->mask.accessories.end())
                problems.Add(where, ": stage '", stage->first, "' offers accessory ", id,
                             ", which bonus mask ", level.bonusMaskID, " does not carry");
        }
    }
}

void CheckCatalogue(const Game::LevelController& controller, const Game::RuntimeLevelCreator& creator,
                    const std::string& source, const LevelCheckOptions& options,
                    const ReferencedTables& tables, Problems& problems) {
    std::map<int, int> seen;  // level id -> entry number
    int entryNumber = 0;
    for (const auto& level : controller.levelData) {
        ++entryNumber;
        // emplace leaves an existing entry alone, so it still points at the first use of the id.
        // If entries 2 and 7 share an id, the line names 2 and 7, and a third use at 9 gives 2 and
        // 9. The duplicate still goes through the checks below.
        if (auto [it, fresh] = seen.emplace(level->levelID, entryNumber); !fresh)
            problems.Add(source, ": level id ", level->levelID, " is listed twice (entries ", it->second,
                         " and ", entryNumber, "); only the first is played");
        const std::string where = Engine::Log::Join(source, ": level ", level->levelID);
        if (!options.buildLevels) CheckLayout(*level, creator, source, problems);
        if (level->overrideCustomerOffers) {
            if (static_cast<int>(level->offers.size()) != kCustomers)
                problems.Add(where, ": overrideCustomerOffers needs ", kCustomers,
                             " offers, one per customer, not ", level->offers.size());
            for (int offer : level->offers)
                if (offer < Game::LevelData::VeryBad || offer > Game::LevelData::VeryGood)
                    problems.Add(where, ": offer ", offer, " is no offer quality (0 VeryBad .. 4 VeryGood)");
        }
        const auto entries = Game::RuntimeLevelCreator::SplitLayout(level->stageIDs);
        const bool hasPointsFinish = std::any_of(entries.begin(), entries.end(), [](std::string_view e) {
            return Game::RuntimeLevelCreator::EntryCode(e) == kPointsFinishStageID;
        });
        // A filled pointList is what makes a points level, and it must go together with a points
        // finish piece; either one without the other is reported. The sum is the most a player can
        // collect: points 5, 5 and 10 add up to 20, so a minPoint of 25 is out of reach while 20
        // is still allowed.
        if (!level->pointList.empty()) {
            const int total = std::accumulate(level->pointList.begin(), level->pointList.end(), 0);
            if (total < level->minPoint)
                problems.Add(where, ": its points add up to ", total, ", below minPoint ", level->minPoint,
                             ": the level can never be won");
            if (!hasPointsFinish)
                problems.Add(where, ": a points level (it has a pointList) without a '", kPointsFinishStageID,
                             "' piece");
        } else if (hasPointsFinish) {
            problems.Add(where, ": a '", kPointsFinishStageID, "' piece but no pointList");
        }
        if (level->isBonusLevel && level->bonusIcon.empty())
            problems.Add(where, ": a bonus level with no bonusIcon");
        CheckReferences(*level, entries, tables, where, problems);
    }

    // Runs after the loop above because seen must hold every level id by now. Pairing the option's
    // name with a pointer to its text lets both lists share the same checks and still be told
    // apart in the messages.
    for (const auto& [name, text] : {std::pair{"levelOrder", &options.levelOrder},
                                     std::pair{"repeatingLevels", &options.repeatingLevels}}) {
        std::vector<int> ids;
        Game::LevelController::ParseLevels(*text, ids);
        if (ids.empty()) problems.Add(name, ": no level ids");
        for (int id : ids)
            if (!seen.contains(id)) problems.Add(name, ": level id ", id, " has no entry in ", source);
    }
}

// Builds the levels one after another and destroys each before the next. A level that comes back
// null adds no line of its own, since the log has just been taken.
void BuildLevels(Engine::World& world, const Game::LevelController& controller,
                 Game::RuntimeLevelCreator& creator, Problems& problems, Engine::LogCapture& capture) {
    for (const auto& data : controller.levelData) {
        Game::LevelManager* level = creator.CreateLevel(*data, true, true);
        problems.TakeLog(capture);
        if (!level) continue;
        const Engine::GameObject* finish = level->finishController.Get();
        // The finish can stand in splineList beside the road pieces, so it is left out of the
        // count: five pieces and a finish give 5, a finish alone gives 0 and is reported as no
        // road.
        const auto pieces =
            std::count_if(level->splineList.begin(), level->splineList.end(),
                          [finish](const auto& spline) { return spline->gameObject != finish; });
        if (pieces == 0) problems.Add("Level ", data->levelID, ": no road was built");
        world.DestroyImmediate(level->gameObject);
    }
}

}  // namespace

std::vector<std::string> CheckLevelContent(Engine::World& world, const LevelCheckOptions& options) {
    Problems problems;
    Engine::LogCapture capture;
    Engine::Assets& assets = world.Get<Engine::Assets>();

    // Built under an inactive holder: nothing of the content wakes, so the check sees the data as
    // authored and the level controller does not act on the remote lists of this process.
    Engine::GameObject* holder = world.CreateGameObject("LevelCheck", world.MainScene());
    // Has to come before the level system is instantiated below, or its components could wake on
    // creation.
    holder->SetActive(false);
    Engine::GameObject* system =
        Engine::Instantiate(world, options.levelSystem, {.parent = holder->transform});
    problems.TakeLog(capture);
    auto* controller = system ? system->GetComponentInChildren<Game::LevelController>(true) : nullptr;
    auto* creator = system ? system->GetComponentInChildren<Game::RuntimeLevelCreator>(true) : nullptr;
    // A null system adds no line here, as the failed instantiation is covered by the log taken
    // above. Destroying the holder also removes a system that was created but lacks one of the two
    // components.
    if (!controller || !creator) {
        if (system)
            problems.Add(options.levelSystem, ": expected a LevelController and a RuntimeLevelCreator");
        world.DestroyImmediate(holder);
        return problems.Take();
    }

    DefineStageMaterials(world);
    // Called by hand because the creator sits under the inactive holder and does not wake;
    // CheckStages reads its stage table next.
    creator->InitializeStages();
    problems.TakeLog(capture);
    ReferencedTables tables;
    CheckStages(world, *creator, holder->transform, problems, capture, tables.stageAccessories);
    CheckTemplates(world, *creator, holder->transform, problems, capture);

    if (controller->levelCatalogue.empty())
        problems.Add(options.levelSystem, ": the LevelController names no levelCatalogue");
    controller->LoadCatalogue(controller->levelCatalogue);
    problems.TakeLog(capture);
    tables.masks = Game::LoadMaskLevels(options.maskLevels);
    tables.masksSource = assets.DisplayName(options.maskLevels);
    tables.accessories = Game::BonusGateData::Load(options.bonusGateData);
    tables.accessoriesSource = assets.DisplayName(options.bonusGateData);
    problems.TakeLog(capture);
    // Needs the loaded catalogue, the mask and accessory tables and the accessories gathered by
    // CheckStages, so it comes after all of them.
    CheckCatalogue(*controller, *creator, assets.DisplayName(controller->levelCatalogue), options, tables,
                   problems);
    if (options.buildLevels) BuildLevels(world, *controller, *creator, problems, capture);

    // The holder goes first, so that the level system no longer holds on to its assets when the
    // unused ones are unloaded. The log is taken once more afterwards to include anything reported
    // during this cleanup.
    world.DestroyImmediate(holder);
    assets.UnloadUnusedAssets();
    problems.TakeLog(capture);
    return problems.Take();
}

}  // namespace Runner
