#pragma once
// The look of the runner world for the mask collection the player has reached: the sky, the fog colour,
// the water's material, the road and obstacle materials and the scenery beside the road. Every list is
// indexed by environment index and must hold an entry for every collection's environment; an index
// beyond a list is logged and that part of the look is left as it is.
//
// The road and obstacle materials are the shared materials every piece draws with: an environment copies
// its properties into them, so every piece of the level (and of every later level) changes at once and
// the look survives level changes. The scenery is rebuilt along each new level's road.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "runner/levels/EnvironmentScenery.h"

namespace Engine {
class MeshRenderer;
class World;
}  // namespace Engine

namespace Game {

class GameplayController;

class EnvironmentController : public Engine::Component {
public:
    /// Raised by ChangeRoadMesh with the new road mesh; every road piece's RoadMeshController applies it.
    static Engine::Event<std::shared_ptr<const Engine::MeshData>> OnRoadMeshChanged;

    // Scene data (filled by LoadEnvironments).
    /// The sky of each environment.
    std::vector<Engine::SkyGradient> skyMats;
    /// The sky before any collection is reached.
    Engine::SkyGradient defaultSkyMat;
    /// The water plane's renderer.
    Engine::Ref<Engine::MeshRenderer> waterRenderer;
    std::vector<std::shared_ptr<Engine::Material>> waterMats;
    std::shared_ptr<Engine::Material> defaultWaterMat;
    /// The fog colour of each environment.
    std::vector<glm::vec4> fogColors;
    /// The material shared by all road pieces (restyled in place).
    std::shared_ptr<Engine::Material> roadMaterial;
    std::vector<std::shared_ptr<Engine::Material>> roadMaterials;
    std::shared_ptr<Engine::Material> defaultRoadMat;
    /// The road surface mesh of each environment.
    std::vector<std::shared_ptr<const Engine::MeshData>> roadMeshes;
    /// The material shared by all obstacles (restyled in place).
    std::shared_ptr<Engine::Material> obstacleMaterial;
    std::vector<std::shared_ptr<Engine::Material>> obstacleMaterials;
    std::shared_ptr<Engine::Material> defaultObstacleMat;
    /// The props beside the road of each environment.
    std::vector<Runner::SceneryTheme> sceneryThemes;
    /// The scenery materials of each environment, one per role of Runner::kSceneryRoles (in that order),
    /// copied into the shared "Env<role>" materials.
    std::vector<std::vector<std::shared_ptr<Engine::Material>>> sceneryMaterials;
    /// Where the built level is found, so that scenery follows each new road; may be null.
    Engine::Ref<GameplayController> gameplayController;

    /// Fills the lists from the environment table at `resourcePath` ({"environments": [...]}, see
    /// assets/Environment/README.md); takes the current sky, fog and shared materials as the defaults.
    /// Bad entries are logged and get the defaults. Returns the number of environments.
    int LoadEnvironments(std::string_view resourcePath);
    /// Number of environments (the length of the shortest list).
    int EnvironmentCount() const;
    /// The environment index applied last (0 before any).
    int ActiveIndex() const { return _activeIndex; }

    /// Applies environment `index`: sky, fog colour, water, road material, obstacle material, scenery.
    void UpdateEnvironment(int index);
    /// Uses `skyMats[index]` as the scene's sky.
    void ChangeSkybox(int index);
    /// Uses `fogColors[index]` as the scene's fog colour.
    void ChangeFogColor(int index);
    /// Gives the water renderer `waterMats[index]` as its shared material.
    void ChangeWater(int index);
    /// Copies `roadMaterials[index]` into the shared road material.
    void ChangeRoadMaterial(int index);
    /// Copies `obstacleMaterials[index]` into the shared obstacle material.
    void ChangeObstacleMaterial(int index);
    /// Raises OnRoadMeshChanged with `roadMeshes[index]`.
    void ChangeRoadMesh(int index);
    /// Copies the scenery materials of `index` into the shared ones and rebuilds the scenery with its theme.
    void ChangeScenery(int index);
    /// Resets the look: road mesh 0, the default road, obstacle and water materials, the default sky, and
    /// scene fog off.
    void MorZemin();

    /// The scenery beside the current road (null before the first build).
    Engine::Transform* SceneryRoot() const { return _sceneryRoot.Get(); }
    /// Number of props beside the current road.
    int SceneryCount() const { return _sceneryCount; }

    /// Subscribes UpdateEnvironment to the mask collection's activation.
    void Awake() override;
    /// Rebuilds the scenery when a new level has been built, and gives its road pieces a RoadMeshController.
    void LateUpdate() override;

private:
    bool CheckIndex(int index, size_t size, const char* list) const;
    void RebuildScenery();

    int _activeIndex = 0;
    int _sceneryIndex = -1;
    int _sceneryCount = 0;
    uint64_t _sceneryLevel = 0;  // handle of the level the scenery was built along
    Engine::Ref<Engine::Transform> _sceneryRoot;
};

}  // namespace Game

namespace Runner {

/// The environment table.
inline constexpr std::string_view kEnvironmentsPath = "Environment/Environments";

/// Creates the EnvironmentController in the main scene, with the water plane of ApplyRoadLook (applied
/// first when the world has none), the shared "Road" and "Obstacle" materials and the table at
/// kEnvironmentsPath; its scenery follows the levels of `gameplay` (may be null).
Game::EnvironmentController* BuildEnvironmentObjects(Engine::World& world,
                                                     Game::GameplayController* gameplay);

}  // namespace Runner
