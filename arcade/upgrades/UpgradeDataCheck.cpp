/*
 * Gathers content problems in two separate passes, each returning plain text lines. The file pass
 * reads each upgrade file with the game's own readers, which add problems to the list directly,
 * while a temporary log sink turns their logged warnings into further lines. It also remembers the
 * level keys across files, so a clash between two tables shows up. The factory pass loads no data:
 * it walks the components of an already built factory and checks that their references are filled
 * in.
 */
#include "arcade/upgrades/UpgradeDataCheck.h"

#include <map>
#include <nlohmann/json.hpp>

#include "arcade/unlocks/UnlockItem.h"
#include "arcade/upgrades/ArcadeUpgrade.h"
#include "arcade/upgrades/ArcadeUpgradeData.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ArcadeIdle {

std::vector<std::string> CheckUpgradeFiles(Engine::World& world, std::string_view folder) {
    std::vector<std::string> problems;
    Engine::Assets& assets = world.Get<Engine::Assets>();
    // The loader reports bad fields in the log: those lines are problems of the file as well.
    const Engine::Log::Sink previous =
        Engine::Log::SetSink([&problems](Engine::LogLevel level, const std::string& line) {
            if (level >= Engine::LogLevel::Warning) problems.push_back(line);
        });
    // Every level's save key, with the file that owns it: a grouped key ("PlayerStackSize" of a group
    // "Player") and a typed one of the same name would share one stored level.
    std::map<std::string, std::string> keys;
    // The first file to claim a key keeps it, since emplace never overwrites. If three files use
    // one key, the second and the third are each reported against the first.
    auto claim = [&](const std::string& key, const std::string& resource) {
        const auto [it, fresh] = keys.emplace(key, resource);
        if (!fresh)
            problems.push_back(assets.DisplayName(resource) + ": the level key '" + key +
                               "' is also used by " + assets.DisplayName(it->second) +
                               "; the two would share one stored level");
    };
    for (const std::string& resource : assets.List(folder)) {
        const auto document = assets.LoadJson(resource);
        if (!document) continue;  // the parse error is in the log
        // The same test decides which reader parses the file: a root object with "upgradeData" is
        // a typed table, and any other root is read as a group.
        if (document->is_object() && document->contains("upgradeData")) {
            for (const auto& [type, entry] : Data::ArcadeUpgradeData::Read(resource, problems).upgradeData)
                claim(std::string(Scripts::Upgrade::ToString(type)), resource);
        } else {
            const Upgrade::Scripts::ArcadeUpgradeData group =
                Upgrade::Scripts::ArcadeUpgradeData::Read(resource, problems);
            for (auto type : group.upgradeTypes)
                claim(group.GetName(type), resource);
        }
    }
    // The sink writes into this function's local list, so it must be gone before the function
    // returns.
    Engine::Log::SetSink(previous);
    return problems;
}

std::vector<std::string> CheckFactoryUpgrades(const Engine::GameObject& factory, std::string_view file) {
    std::vector<std::string> problems;
    const Engine::Transform* parent = factory.transform->Parent();
    // Paths are reported from the factory down: with a parent at "A/B", the object "A/B/Shop/Desk"
    // is named "Shop/Desk".
    const std::string prefix = parent ? parent->gameObject->Path() + "/" : std::string();
    auto report = [&](const Engine::GameObject& go, const std::string& what) {
        std::string path = go.Path();
        if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
        problems.push_back(std::string(file) + ": object '" + path + "': " + what);
    };
    Engine::World* world = Engine::World::Current();
    for (const auto* receiver : factory.GetComponentsInChildren<Upgrade::Scripts::Upgradeable>(true)) {
        const std::string& source = receiver->arcadeUpgradeDataSource;
        // Either a source name or an assigned data object satisfies the first check. A source name
        // is looked up even when data is assigned, but only while there is a current world to ask.
        if (source.empty() && !receiver->arcadeUpgradeData)
            report(*receiver->gameObject, std::string(receiver->TypeName()) + " has no 'arcadeUpgradeData'");
        else if (!source.empty() && world && !world->Get<Engine::Assets>().Exists(source))
            report(*receiver->gameObject, "'arcadeUpgradeData' names '" + source + "', which does not exist");
    }
    for (const auto* unlock : factory.GetComponentsInChildren<Scripts::UnlockSystem::UpgradeUIUnlock>(true))
        if (!unlock->arcadeUpgrade.Get())
            report(*unlock->gameObject,
                   "UpgradeUIUnlock has no 'arcadeUpgrade' (the upgrade menu would stay closed)");
    return problems;
}

}  // namespace ArcadeIdle
