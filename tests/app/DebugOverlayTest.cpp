/*
 * Opens the debug overlay with a key press in an in-process world, submits one valid and one
 * unknown console command, and reads the echoed and error text back from the overlay's children.
 * Core commands are registered before the overlay is created, and key presses take effect on the
 * next world step.
 */
#include <gtest/gtest.h>

#include "app/DebugOverlay.h"
#include "app/Runtime.h"
#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace {

TEST(DebugOverlay, KeyOpensItAndCommandsRunThroughTheConsole) {
    Engine::World world;
    App::RegisterCoreCommands(world);
    App::DebugOverlay* overlay = App::CreateDebugOverlay(world);
    world.Step(1.0f / 60);
    EXPECT_FALSE(overlay->IsOpen());
    Engine::Input& input = world.Get<Engine::Input>();
    input.KeyDown("f1");
    input.KeyUp("f1");
    world.Step(1.0f / 60);
    EXPECT_TRUE(overlay->IsOpen());
    overlay->Submit("step 0.5");
    overlay->Submit("nosuch");
    const auto texts = world.Find("DebugOverlay")->GetComponentsInChildren<Engine::UI::Text>(true);
    std::string all;
    for (auto* t : texts)
        all += t->text;
    EXPECT_NE(all.find("> step 0.5"), std::string::npos);
    EXPECT_NE(all.find("unknown command"), std::string::npos);
    // The two frames stepped so far add only about 0.033 s, so reaching 0.5 shows that the
    // submitted step ran.
    EXPECT_GE(world.time.unscaledTime, 0.5) << "commands act on the running game";
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    input.KeyDown("f1");
    world.Step(1.0f / 60);
    EXPECT_FALSE(overlay->IsOpen());
}

}  // namespace
