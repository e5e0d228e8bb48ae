/*
 * Checks the look of the runner's levels: restyling for a mask collection, swapping road tiles,
 * placing scenery, the level counter label and the bounds helper. The fixture applies the road
 * look and builds the environment objects in a fresh world; its tests then drive the controller by
 * event or direct call and read the results back from the shared materials, render settings and
 * spline meshes. The last two tests use a world of their own. Meshes and materials are inspected
 * as data, so nothing here compares drawn pictures.
 */
#include <gtest/gtest.h>

#include <array>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "runner/levels/BoundCalculator.h"
#include "runner/levels/EnvironmentController.h"
#include "runner/levels/LevelTextSetter.h"
#include "runner/levels/RoadLook.h"
#include "runner/levels/RoadMeshController.h"
#include "runner/levels/RuntimeLevelCreator.h"
#include "runner/play/MaskCollectionController.h"

namespace {

using Game::EnvironmentController;

class EnvironmentTest : public ::testing::Test {
protected:
    Engine::World world;
    EnvironmentController* environment = nullptr;

    void SetUp() override {
        Runner::ApplyRoadLook(world);
        environment = Runner::BuildEnvironmentObjects(world, nullptr);
        ASSERT_NE(environment, nullptr);
        ASSERT_GE(environment->EnvironmentCount(), 4) << "one look per shipped collection";
    }
    // Looks the material up by name on each call and dereferences the result, so the name has to
    // exist in the library already.
    Engine::Material& Shared(const std::string& name) {
        return *world.Get<Engine::MaterialLibrary>().Get(name);
    }
};

TEST_F(EnvironmentTest, EveryCollectionSwitchesSkyFogWaterSharedMaterialsAndSceneryAndMorZeminResets) {
    Engine::RenderSettings& settings = world.Get<Engine::RenderSettings>();
    // Taken by value before the first switch. The shared material is restyled in place, so a
    // reference would follow the changes and the reset check at the end would prove nothing.
    const glm::vec3 roadBefore(Shared("Road").color);
    // Counts down so that environment 0 is the active one when the loop ends; the out-of-range
    // check below compares against its sky.
    for (int index = environment->EnvironmentCount() - 1; index >= 0; --index) {
        SCOPED_TRACE("environment " + std::to_string(index));
        // Raises the event instead of calling the controller, so the subscription is covered as
        // well as the restyling.
        Game::MaskCollectionController::MaskCollectionActivated.Raise(index);
        EXPECT_EQ(environment->ActiveIndex(), index);
        EXPECT_EQ(settings.skybox.top, environment->skyMats[index].top);
        EXPECT_EQ(settings.fogColor, environment->fogColors[index]);
        // Water is compared by pointer because its renderer is handed another material, while
        // road, obstacle and ground keep their material object and only take over the colour.
        EXPECT_EQ(environment->waterRenderer->SharedMaterialPtr(), environment->waterMats[index]);
        // The shared materials are restyled in place: every renderer naming them follows.
        EXPECT_EQ(world.Get<Engine::MaterialLibrary>().Get("Road"), environment->roadMaterial);
        EXPECT_EQ(Shared("Road").color, environment->roadMaterials[index]->color);
        EXPECT_EQ(Shared("Obstacle").color, environment->obstacleMaterials[index]->color);
        EXPECT_EQ(Shared("EnvGround").color, environment->sceneryMaterials[index][0]->color);
    }
    // Guards the loop above: if the looks were equal, its sky checks would pass even when a switch
    // did nothing.
    EXPECT_NE(environment->skyMats[1].top, environment->skyMats[2].top) << "the looks differ";

    {
        // Captures log lines only within this block, so the check sees just what the call with
        // index 99 writes.
        Engine::LogCapture capture;
        environment->UpdateEnvironment(99);
        EXPECT_FALSE(capture.Lines().empty()) << "an index beyond the lists is logged";
    }
    EXPECT_EQ(settings.skybox.top, environment->skyMats[0].top) << "and changes nothing";

    environment->MorZemin();
    EXPECT_FALSE(settings.fog);
    EXPECT_EQ(settings.skybox.top, environment->defaultSkyMat.top);
    EXPECT_EQ(environment->waterRenderer->SharedMaterialPtr(), environment->defaultWaterMat);
    // Back to the colour from before any switch, not to that of environment 0, which was active
    // last.
    EXPECT_EQ(glm::vec3(Shared("Road").color), roadBefore);
}

TEST_F(EnvironmentTest, RoadMeshSwapRebuildsEveryLivePieceWithTheTileAndLeavesTheGeneratorOff) {
    // Builds a straight road piece 10 units long in z. The profile is 8 wide, from x -4 to 4, with
    // its top at y 0 and sides reaching down to -0.5. The returned mesh also gives access to its
    // game object.
    auto makePiece = [&](const char* name) {
        Engine::GameObject* piece = world.CreateGameObject(name);
        piece->AddComponent<Engine::SplineComputer>()->SetPoints({{0, 0, 0}, {0, 0, 10}});
        auto* mesh = piece->AddComponent<Engine::SplineMesh>();
        mesh->AddChannel().profile = {{-4, -0.5f}, {-4, 0}, {4, 0}, {4, -0.5f}};
        piece->AddComponent<Engine::MeshRenderer>();
        piece->AddComponent<Game::RoadMeshController>();
        return mesh;
    };
    Engine::SplineMesh* a = makePiece("A");
    Engine::SplineMesh* b = makePiece("B");
    // The swept meshes need one update to be built; without it there would be no triangle count to
    // compare the tiled version with.
    world.Step(1.0f / 60.0f);
    const size_t swept = a->Mesh()->TriangleCount();

    // Removes one piece before the swap, so the controller has to get past a road piece that no
    // longer exists and still rebuild the other.
    world.DestroyImmediate(b->gameObject);
    environment->ChangeRoadMesh(1);  // cobbles
    // A count of exactly 1 shows that the tile is the channel's sole mesh.
    ASSERT_EQ(a->GetChannel(0)->GetMeshCount(), 1);
    EXPECT_EQ(a->GetChannel(0)->meshes[0], environment->roadMeshes[1]);
    EXPECT_FALSE(a->Enabled());
    // No world step lies between the swap and this line, and the generator is off, so the new mesh
    // must come from the swap call itself.
    EXPECT_GT(a->Mesh()->TriangleCount(), swept) << "rebuilt at once from the tiles";
    glm::vec3 lo, hi;
    Engine::MeshUtil::ComputeBounds(*a->Mesh(), lo, hi);
    // The tiles have to fill the same space as the swept road: the profile's x range of -4 to 4
    // and the spline's end at z 10.
    EXPECT_NEAR(lo.x, -4.0f, 1e-3f);
    EXPECT_NEAR(hi.x, 4.0f, 1e-3f);
    EXPECT_NEAR(hi.z, 10.0f, 1e-3f);

    environment->ChangeRoadMesh(0);
    EXPECT_EQ(a->GetChannel(0)->meshes[0], environment->roadMeshes[0]) << "a second swap replaces the first";
    for (std::string_view style : Runner::kRoadTileStyles)
        EXPECT_NE(Runner::MakeRoadTile(style), nullptr) << style;
}

TEST_F(EnvironmentTest, SceneryFollowsTheBuiltRoadAndKeepsItsIslandsOffTheRoad) {
    Engine::GameObject* road = world.CreateGameObject("Road");
    auto* spline = road->AddComponent<Engine::SplineComputer>();
    // A quarter turn to the right: the inside of the bend must stay clear.
    spline->SetPoints({{0, 0, 0}, {0, 0, 20}, {8, 0, 32}, {20, 0, 36}, {40, 0, 36}});
    Runner::SceneryTheme theme = environment->sceneryThemes[1];
    Engine::GameObject* root = world.CreateGameObject("Scenery");
    const int placed = Runner::PlaceScenery(world, root->transform, {spline}, theme, 3);
    EXPECT_GE(placed, 6);
    // The root starts without children, so the returned count must equal the children it has now.
    EXPECT_EQ(placed, root->transform->ChildCount());
    for (int i = 0; i < root->transform->ChildCount(); ++i) {
        const glm::vec3 p = root->transform->GetChild(i)->Position();
        // Projects the prop onto the spline to find the closest road point. Only x and z enter the
        // distance, so a prop's height can't make it look farther from the road.
        const glm::vec3 nearest = spline->EvaluatePosition(spline->Project(p));
        // A prop may stand up to 1.5 closer than the theme's side offset; the extra 0.001 absorbs
        // float error.
        EXPECT_GE(glm::length(glm::vec2(p.x - nearest.x, p.z - nearest.z)), theme.sideOffset - 1.5f - 1e-3f)
            << "prop " << i;
    }
    // Repeats the call with equal arguments under a new root, so the first batch can't add to the
    // count. Only the number of props is compared, not their positions.
    Engine::GameObject* again = world.CreateGameObject("Again");
    EXPECT_EQ(Runner::PlaceScenery(world, again->transform, {spline}, theme, 3), placed) << "deterministic";
}

TEST(LevelTextSetterTest, EveryStateChangeWritesTheLevelCounter) {
    Engine::World world;
    Engine::GameObject* label = world.CreateGameObject("LevelText");
    auto* text = label->AddComponent<Engine::UI::Text>();
    label->AddComponent<Game::LevelTextSetter>();
    Save::LevelSaveData::SetLevel(7);
    Game::EventManager::OnGameStateChanged(Game::GameState::Loading, Game::GameState::Menu);
    // The label puts a space before the number, so the leading blank is part of the expected text.
    EXPECT_EQ(text->text, " 7");
    Save::LevelSaveData::IncreaseLevel();
    Game::EventManager::OnGameStateChanged(Game::GameState::Menu, Game::GameState::Gameplay);
    EXPECT_EQ(text->text, " 8");

    // Switched on again, the label shows the counter as it is now.
    label->SetActive(false);
    // Raises the counter to 9 while the label is inactive and sends no state change; switching the
    // label on must refresh the text by itself.
    Save::LevelSaveData::IncreaseLevel();
    label->SetActive(true);
    EXPECT_EQ(text->text, " 9");
}

TEST(BoundCalculatorTest, BoundsOfABuiltLevelAndUnitScale) {
    Engine::World world;
    Engine::GameObject* go = world.CreateGameObject("Creator");
    auto* creator = go->AddComponent<Game::RuntimeLevelCreator>();
    Game::LevelData data;
    data.levelID = 1;
    data.stageIDs = "5U, 5U";
    Game::LevelManager* level = creator->CreateLevel(data, false, true);
    ASSERT_NE(level, nullptr);
    world.Step(1.0f / 60.0f);  // the road meshes build on their first update
    const Engine::Bounds bounds = Tools::BoundCalculator::GetBounds(*level->gameObject);
    EXPECT_NEAR(bounds.Min().z, 0.0f, 0.05f);
    EXPECT_NEAR(bounds.Max().z, 20.0f, 0.05f);
    // Extents are half sizes, so 4.5 means a road 9 units wide including its curbs.
    EXPECT_NEAR(bounds.extents.x, 4.5f, 0.05f) << "road and curbs";
    std::array<Engine::GameObject*, 1> roots{level->gameObject};
    // The overload taking a list of roots must agree with the single-object one for a built level.
    EXPECT_NEAR(Tools::BoundCalculator::GetBounds(roots).Max().z, 20.0f, 0.05f);

    // A parent's own renderer counts for one object, not for its children's bounds.
    Engine::GameObject* parent = world.CreateGameObject("Parent");
    parent->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    parent->AddComponent<Engine::MeshRenderer>();
    parent->transform->SetLocalScale({4.0f, 2.0f, 8.0f});
    Engine::GameObject* child = world.CreateGameObject("Child", parent->transform);
    child->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    child->AddComponent<Engine::MeshRenderer>();
    // World size is parent times local scale: 4 × 0.25, 2 × 0.5 and 8 × 0.125 each give 1.
    child->transform->SetLocalScale({0.25f, 0.5f, 0.125f});  // a unit cube in the world
    std::array<Engine::GameObject*, 1> parents{parent};
    // Half of the child's width of 1. Had the parent's own cube been counted, this would be 2.
    EXPECT_NEAR(Tools::BoundCalculator::GetBounds(parents).extents.x, 0.5f, 1e-4f);
    // Given as a single object, the parent does count its own renderer: half of its depth of 8 is
    // 4.
    EXPECT_NEAR(Tools::BoundCalculator::GetBounds(*parent).extents.z, 4.0f, 1e-4f);
    std::array<Engine::GameObject*, 1> empty{world.CreateGameObject("Empty")};
    // With no renderer below the root, the result is a box of zero size.
    EXPECT_EQ(Tools::BoundCalculator::GetBounds(empty).Size(), glm::vec3(0.0f));

    // Parent bounds 4 × 2 × 8, scale (4, 2, 8): 2 wide and 2 deep gives rx 0.5, rz 0.25.
    struct Case {
        // A negative height keeps the proportions: 2 × 0.25, the smaller ratio, gives 0.5. A
        // positive one multiplies the current y scale, 2 × 3 = 6, while the x and z arguments are
        // target sizes.
        float y;
        glm::vec3 expected;
    };
    for (const Case& c : {Case{-1.0f, {2.0f, 0.5f, 2.0f}}, Case{3.0f, {2.0f, 6.0f, 2.0f}}})
        EXPECT_EQ(Tools::BoundCalculator::SetUnitScale(*parent, 2.0f, c.y, 2.0f), c.expected) << "y " << c.y;
}

}  // namespace
