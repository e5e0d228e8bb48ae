/*
 * Checks text lookup against small language tables written to a temporary asset folder. A term is
 * looked for in the current language, then in the default one, and if both lack it the caller gets
 * an empty result, a fallback or the term itself, depending on the method used. Broken table
 * entries and unlisted languages are logged and leave the rest working. The asset root has to be
 * set before the localization service is first used.
 */
#include "engine/services/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "tests/engine/services/ServicesTestUtil.h"

namespace {

using Engine::Localization;

// An asset folder with two languages; German lacks "Only English" and one file of it is broken.
struct TwoLanguages {
    // Outlives the world, which is declared after it and reads its tables from this folder.
    ServicesTest::TempDir dir;
    Engine::World world;

    TwoLanguages() {
        const auto root = dir.Root();
        std::filesystem::create_directories(root / "Localization/English");
        std::filesystem::create_directories(root / "Localization/German");
        ServicesTest::WriteText(
            root / "Localization/Languages.json",
            R"([{"name":"English","cultures":["en"]},{"name":"German","cultures":["de"]}])");
        ServicesTest::WriteText(root / "Localization/English/A.json",
                                R"({"terms":{"Ready":"Ready","Only English":"Only English"}})");
        // "Bad" maps to a number instead of a text, so that one entry is dropped while "Ready"
        // from the same file stays usable.
        ServicesTest::WriteText(root / "Localization/German/A.json",
                                R"({"terms":{"Ready":"Bereit","Bad":3}})");
        ServicesTest::WriteText(root / "Localization/German/B.json", R"(["not", "terms"])");
        world.Get<Engine::Assets>().SetRoot(root);
    }
};

TEST(LocalizationTest, LooksUpTheCurrentLanguageThenTheDefaultThenNothing) {
    TwoLanguages f;
    Engine::LogCapture log;
    Localization& l = f.world.Get<Localization>();
    // Detection is off so that the language comes from the calls below and not from the machine
    // running the test.
    l.SetLanguageDetection(false);
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English", "German"}));
    l.SetCurrentLanguage("German");
    EXPECT_EQ(l.Text("Ready"), "Bereit");
    EXPECT_EQ(l.Text("Only English"), "Only English");  // from the default language
    EXPECT_FALSE(l.Translate("Missing"));
    EXPECT_EQ(l.TextOr("Missing", "fallback"), "fallback");
    // The broken entries were reported by file and skipped, the rest of the table kept.
    EXPECT_TRUE(log.Contains("German/A.json"));
    EXPECT_TRUE(log.Contains("German/B.json"));
    // The default language has no "Bad" either, so the dropped entry ends as a term without a
    // translation.
    EXPECT_FALSE(l.Translate("Bad"));

    l.SetCurrentLanguage("Klingon");  // unlisted: logged, the language stays
    EXPECT_EQ(l.CurrentLanguage(), "German");
    EXPECT_TRUE(log.Contains("Klingon"));
}

TEST(LocalizationTest, PicksTheLanguageOfTheDeviceCulture) {
    TwoLanguages f;
    Localization& l = f.world.Get<Localization>();
    // The region and encoding after the language code are ignored, and so is letter case:
    // "de_DE.UTF-8" and "DE" both match the culture "de".
    for (const auto& [locale, language] : std::vector<std::pair<std::string, std::string>>{
             {"de_DE.UTF-8", "German"}, {"en_GB", "English"}, {"DE", "German"}}) {
        // Asserted first because the next line dereferences the optional.
        ASSERT_TRUE(l.LanguageForLocale(locale)) << locale;
        EXPECT_EQ(*l.LanguageForLocale(locale), language) << locale;
    }
    EXPECT_FALSE(l.LanguageForLocale("fr_FR.UTF-8"));
    EXPECT_FALSE(l.LanguageForLocale(""));
}

TEST(LocalizationTest, WithoutTablesEveryTextIsItsTerm) {
    ServicesTest::TempDir dir;
    Engine::World world;
    world.Get<Engine::Assets>().SetRoot(dir.Root());
    Engine::LogCapture log;
    Localization& l = world.Get<Localization>();
    EXPECT_TRUE(l.Languages().empty());
    // With no languages listed, the lookup ends at its last resort and returns the term.
    EXPECT_EQ(l.Text("Ready"), "Ready");
}

}  // namespace
