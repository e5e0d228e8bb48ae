/*
 * Drives the debug overlay in a bare world with no game runtime around it. One test goes through
 * key input and submitted command lines, then reads the answers back from the overlay's UI texts.
 * The other builds render frames and counts the navigation mesh draws as the overlay opens and
 * closes.
 */
#include <gtest/gtest.h>

#include "app/DebugOverlay.h"
#include "app/NavMeshDebugView.h"
#include "app/Runtime.h"
#include "engine/core/Console.h"
#include "engine/core/MeshData.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSources.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Text.h"

namespace {

TEST(DebugOverlay, KeyOpensItAndCommandsRunThroughTheConsole) {
    Engine::World world;
    App::RegisterCoreCommands(world);
    App::DebugOverlay* overlay = App::CreateDebugOverlay(world);
    world.Step(1.0f / 60);
    EXPECT_FALSE(overlay->IsOpen());
    Engine::Input& input = world.Get<Engine::Input>();
    // Press and release both land before the next step, so a tap shorter than a frame must still
    // open the overlay.
    input.KeyDown("f1");
    input.KeyUp("f1");
    world.Step(1.0f / 60);
    EXPECT_TRUE(overlay->IsOpen());
    overlay->Submit("step 0.5");
    overlay->Submit("nosuch");
    // Joining every text under the overlay keeps the checks independent of how the log is split
    // into text objects.
    const auto texts = world.Find("DebugOverlay")->GetComponentsInChildren<Engine::UI::Text>(true);
    std::string all;
    for (auto* t : texts)
        all += t->text;
    EXPECT_NE(all.find("> step 0.5"), std::string::npos);
    EXPECT_NE(all.find("unknown command"), std::string::npos);
    // The two frames so far add only about 0.033 s, so reaching 0.5 takes the submitted step.
    EXPECT_GE(world.time.unscaledTime, 0.5) << "commands act on the running game";
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    input.KeyDown("f1");
    world.Step(1.0f / 60);
    EXPECT_FALSE(overlay->IsOpen());
}

// While the overlay is open the frame carries the navigation mesh, over the floor it was built from.
TEST(DebugOverlay, OpenShowsTheNavigationMesh) {
    Engine::World world;
    world.CreateGameObject("Camera")->AddComponent<Engine::Camera>();
    world.CreateGameObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = {6.0f, 1.0f, 6.0f};
    App::CreateNavMeshDebugView(world);
    App::DebugOverlay* overlay = App::CreateDebugOverlay(world);
    world.Step(1.0f / 60);
    // Builds a fresh frame without stepping the world, so SetOpen must show in the very next
    // build.
    auto meshDraws = [&] {
        Engine::RenderFrame frame;
        world.Get<Engine::FrameBuilder>().Build(frame, {540, 960});
        int n = 0;
        for (const Engine::DrawItem& d : frame.draws)
            if (d.material && d.material->name == "NavMeshDebug") {
                ++n;
                // Checked per matching draw, so an empty mesh cannot pass as shown.
                EXPECT_GT(d.mesh->TriangleCount(), 0u);
            }
        return n;
    };
    EXPECT_EQ(meshDraws(), 0);
    overlay->SetOpen(true);
    EXPECT_EQ(meshDraws(), 1);
    overlay->SetOpen(false);
    EXPECT_EQ(meshDraws(), 0);
}

}  // namespace
