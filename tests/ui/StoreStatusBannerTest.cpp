// The banner that says progress is not being saved: shown while the store cannot write, and gone once
// its retries have written what waited (space came back).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Text.h"
#include "ui/StoreStatusBanner.h"

namespace {

TEST(StoreStatusBanner, ShowsWhyProgressIsNotSavedUntilTheRetriesWriteIt) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mm-banner-XXXXXX").string();
    const std::filesystem::path root = mkdtemp(pattern.data());
    {
        Engine::World world;
        world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(root)));
        Engine::Store& store = world.Get<Engine::StoreService>().GetStore();
        UI::StoreStatusBanner* status = UI::BuildStoreStatusBanner(world);
        world.Step(1.0f / 60.0f);
        EXPECT_FALSE(status->banner->ActiveSelf());

        // The disk fills: the database may not grow any more.
        Engine::Statement& pages = store.GetDatabase().Prepare("PRAGMA page_count");
        ASSERT_TRUE(pages.Step());
        const std::string count = std::to_string(pages.Int(0));
        pages.Reset();
        ASSERT_TRUE(store.GetDatabase().Execute("PRAGMA max_page_count = " + count));
        {
            Engine::LogCapture quiet;
            for (int i = 0; i < 50; ++i)
                store.Preferences().SetString("Key" + std::to_string(i), std::string(200, 'x'));
            world.Advance(UI::StoreStatusBanner::RetrySeconds * 2, 1.0f / 60.0f);  // retries fail
        }
        ASSERT_TRUE(status->banner->ActiveSelf());
        EXPECT_EQ(status->message->text, "Progress is not being saved: the disk is full.");

        // Space comes back: the next retry writes everything and the banner goes.
        ASSERT_TRUE(store.GetDatabase().Execute("PRAGMA max_page_count = 1000000"));
        world.Advance(UI::StoreStatusBanner::RetrySeconds + 0.1, 1.0f / 60.0f);
        EXPECT_FALSE(status->banner->ActiveSelf());
        EXPECT_EQ(store.Preferences().UnsavedCount(), 0u);
    }
    Engine::Store reopened((root / "store.db").string());
    EXPECT_EQ(reopened.Preferences().GetString("Key49"), std::string(200, 'x'));
    std::filesystem::remove_all(root);
}

}  // namespace
