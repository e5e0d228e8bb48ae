// Resource paths, confinement, text, JSON documents and their cache, folder listings, data tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/engine/assets/AssetsTestTypes.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using namespace AssetsTest;
namespace fs = std::filesystem;

namespace {

/// A temporary asset folder with a sibling folder outside it, removed afterwards.
class TempAssets {
public:
    // The member _dir is built before this body runs, so both paths are usable here. Creating
    // assets/Stages also creates the assets folder above it.
    TempAssets() {
        fs::create_directories(Root() / "Stages");
        fs::create_directories(_dir.Root() / "outside");
    }
    fs::path Root() const { return _dir.Root() / "assets"; }
    fs::path Outside() const { return _dir.Root() / "outside"; }
    static void Write(const fs::path& file, std::string_view text) { TestSupport::WriteText(file, text); }

private:
    TestSupport::TempDir _dir{"assets"};
};

}  // namespace

TEST_F(AssetsFixture, ResolvesWithAndWithoutExtensionAndFromResources) {
    struct Case {
        const char* path;
        const char* display;
    } cases[] = {
        {"StagesInfo", "StagesInfo.json"},
        {"StagesInfo.json", "StagesInfo.json"},
        {"./Stages//Gate", "Stages/Gate.json"},
        {"Text/hello", "Text/hello.txt"},
        {"Prefabs/Coin", "Resources/Prefabs/Coin.json"},
        {"Resources/Prefabs/Coin", "Resources/Prefabs/Coin.json"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(assets().Resolve(c.path, error).has_value()) << c.path << ": " << error;
        EXPECT_EQ(assets().DisplayName(c.path), c.display) << c.path;
    }
    EXPECT_EQ(assets().ReadText("Text/hello"), "hello, assets\n");
    EXPECT_FALSE(assets().Exists("Stages/Nope"));
    EXPECT_FALSE(assets().Exists("Stages"));  // a folder is not a resource
}

// Resolve reports through its error string and ReadText through the log; either way the refused
// path must appear in quotes exactly as it was passed, even when it is empty.
TEST_F(AssetsFixture, RefusesPathsLeavingTheAssetFolder) {
    const std::string escape = "../data/StagesInfo";  // exists on disk, but outside by its spelling
    // Three of these lead back to the real StagesInfo.json inside the root: the two that climb out
    // and re-enter through data, and the absolute path. They are refused all the same, so an
    // existing file is not enough to accept a path.
    for (const std::string& path :
         {escape, std::string("Stages/../../data/StagesInfo"), std::string("/etc/passwd"),
          DataDir() + "/StagesInfo.json", std::string(""), std::string("..")}) {
        std::string error;
        EXPECT_FALSE(assets().Resolve(path, error)) << path;
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
        LogCapture log;
        EXPECT_FALSE(assets().ReadText(path));
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_NE(log.Lines()[0].find("'" + path + "'"), std::string::npos) << log.Lines()[0];
    }
}

TEST(AssetsConfinement, RefusesSymbolicLinksLeadingOutside) {
    TempAssets temp;
    TempAssets::Write(temp.Outside() / "secret.json", R"({"secret": true})");
    TempAssets::Write(temp.Root() / "Stages" / "Inside.json", R"({"name": "Inside"})");
    // None of the link names contains a parent step, so the refusal has to come from where
    // Leak.json and Out really lead. Alias.json is the counterpart whose target stays under the
    // root.
    fs::create_symlink(temp.Outside() / "secret.json", temp.Root() / "Leak.json");
    fs::create_directory_symlink(temp.Outside(), temp.Root() / "Out");
    fs::create_symlink(temp.Root() / "Stages" / "Inside.json", temp.Root() / "Alias.json");
    Assets assets(temp.Root());

    // Leak is itself a link, while Out/secret reaches its file through a linked folder, so the
    // folder part of a path is checked as well as its last part.
    for (const char* path : {"Leak", "Leak.json", "Out/secret"}) {
        LogCapture log;
        EXPECT_EQ(assets.LoadJson(path), nullptr) << path;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(std::string("'") + path + "'"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("outside the asset folder"), std::string::npos) << log.Lines()[0];
    }
    // A link that stays inside is an ordinary resource; listings leave out what leads outside.
    ASSERT_NE(assets.LoadJson("Alias"), nullptr);
    EXPECT_EQ(assets.LoadJson("Alias")->at("name"), "Inside");
    // Without the recursive flag only the root's own files are listed, so Stages/Inside does not
    // appear.
    EXPECT_EQ(assets.List(""), (std::vector<std::string>{"Alias"}));
    EXPECT_TRUE(assets.List("Out").empty());
}

TEST_F(AssetsFixture, ListsFolderContents) {
    EXPECT_EQ(assets().List("Stages"),
              (std::vector<std::string>{"Stages/Broken", "Stages/Gate", "Stages/Row"}));
    EXPECT_EQ(assets().List("Prefabs"), (std::vector<std::string>{"Prefabs/Coin"}));
    const std::vector<std::string> all = assets().List("", true);
    EXPECT_NE(std::find(all.begin(), all.end(), "Scenes/Test Scene"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Prefabs/Coin"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Resources/Prefabs/Coin"), all.end());  // listed once
    // Whatever List returns must be accepted again as a path, including names shortened by
    // dropping Resources.
    for (const std::string& path : all)
        EXPECT_TRUE(assets().Exists(path)) << path;
    EXPECT_TRUE(assets().List("Nope").empty());
}

TEST_F(AssetsFixture, ParseErrorNamesFileLineColumnAndByteOnce) {
    LogCapture log;
    EXPECT_EQ(assets().LoadJson("Bad/Syntax"), nullptr);
    EXPECT_EQ(assets().LoadJson("Bad/Syntax"), nullptr);  // the failure is remembered, not logged again
    ASSERT_EQ(log.Lines().size(), 1u);
    // The offending '}' after "A", is the 18th character of line 4 and the 56th byte of the file.
    EXPECT_NE(log.Lines()[0].find("Bad/Syntax.json: line 4, column 18 (byte 56): syntax error"),
              std::string::npos)
        << log.Lines()[0];
    std::string error;
    // The remembered failure still fills the caller's error string, although the two loads above
    // logged it only once.
    EXPECT_EQ(assets().LoadPrefab("Bad/Syntax", &error), nullptr);
    EXPECT_NE(error.find("line 4, column 18"), std::string::npos) << error;

    EXPECT_EQ(Assets::ParseJson("{\"a\": 1,\n\"b\" 2}", "inline", &error), nullptr);
    EXPECT_EQ(error.rfind("inline: line 2, column 5 (byte 14): ", 0), 0u) << error;
    // A document nested deeper than the cap is refused with a line naming it (brackets inside strings
    // do not count).
    const std::string deep = "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The outer object and 200000 arrays far exceed the cap, and the exact message below shows
    // that the depth check refused them, not a syntax error.
    EXPECT_EQ(Assets::ParseJson(deep, "Deep.json", &error), nullptr);
    EXPECT_EQ(error, "Deep.json: nested deeper than 128 levels") << error;
    // 500 brackets would break the cap if they were counted.
    EXPECT_NE(Assets::ParseJson("{\"a\": \"" + std::string(500, '[') + "\"}", "inline"), nullptr);
    // Comments are allowed in hand-written files.
    auto doc = Assets::ParseJson("// note\n{\"a\": /* one */ 1}", "inline");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->at("a"), 1);
}

TEST_F(AssetsFixture, CachesDocumentsUntilUnused) {
    std::shared_ptr<const nlohmann::json> first = assets().LoadJson("StagesInfo");
    ASSERT_NE(first, nullptr);
    // Comparing the pointers proves that the second load shares the first object instead of
    // parsing an equal copy.
    EXPECT_EQ(assets().LoadJson("StagesInfo"), first);
    std::shared_ptr<const Prefab> gate = assets().LoadPrefab("Stages/Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Source(), "Stages/Gate.json");
    EXPECT_EQ(assets().LoadPrefab("Stages/Gate"), gate);
    EXPECT_EQ(assets().CachedCount(), 2u);

    assets().UnloadUnusedAssets();  // both are still held here
    EXPECT_EQ(assets().CachedCount(), 2u);
    // The cache's own reference does not count as a use: once first lets go, the next unload drops
    // that entry, while gate keeps the other one alive.
    first.reset();
    assets().UnloadUnusedAssets();
    EXPECT_EQ(assets().CachedCount(), 1u);
    gate.reset();
    assets().UnloadUnusedAssets();
    EXPECT_EQ(assets().CachedCount(), 0u);

    std::string error;
    EXPECT_EQ(assets().LoadPrefab("Bad/Array", &error), nullptr);  // valid JSON, but not an object tree
    EXPECT_EQ(error, "Bad/Array.json: a prefab is a JSON object, got array");
    // The same file loads as plain JSON, since only LoadPrefab insists on an object at the top.
    EXPECT_NE(assets().LoadJson("Bad/Array"), nullptr);
}

TEST_F(AssetsFixture, LoadsDataTablesReportingBadFields) {
    LogCapture log;
    GameInfo info;
    // The result is true even when single fields fail; false is for a missing resource or a
    // document that is not an object, as checked further down.
    ASSERT_TRUE(assets().LoadData("StagesInfo", info));
    // One bad element fails the whole list field; the document's other fields still apply.
    EXPECT_TRUE(info.stageInfos.empty());
    EXPECT_TRUE(log.Contains("StagesInfo.json: field 'stageInfos' of GameInfo: element 2:"))
        << log.Lines()[0];

    log.Clear();
    // Here each element stands alone. Entry 3 is a string and is dropped, so list[3] comes from
    // stageInfos[4], whereas the log keeps counting positions in the file.
    const std::vector<StageInfo> list = assets().LoadDataList<StageInfo>("StagesInfo", "stageInfos");
    ASSERT_EQ(list.size(), 4u);  // the string entry is left out, the others kept with their good fields
    EXPECT_EQ(list[0].id, "5U");
    EXPECT_EQ(list[1].name, "TurnRight1");
    EXPECT_EQ(list[2].id, "");
    EXPECT_EQ(list[2].name, "BadId");
    EXPECT_EQ(list[3].id, "TLS");
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains(
        "StagesInfo.json: stageInfos[2]: field 'id' of StageInfo: expected a string, got number"));
    EXPECT_TRUE(
        log.Contains("StagesInfo.json: stageInfos[3]: expected an object of StageInfo fields, got string"));
    EXPECT_TRUE(log.Contains("StagesInfo.json: stageInfos[4]: field 'weight' of StageInfo: no such field"));

    log.Clear();
    GameInfo untouched;
    // 5 differs from the default 0, so a failed load that reset the object would show.
    untouched.version = 5;
    EXPECT_FALSE(assets().LoadData("Missing/Table", untouched));
    EXPECT_FALSE(assets().LoadData("Bad/Array", untouched));
    EXPECT_EQ(untouched.version, 5);
    // With no member name the document itself is taken as the list, so its messages start at [2]
    // with no name before it.
    EXPECT_TRUE(assets().LoadDataList<StageInfo>("Bad/Array").empty());
    EXPECT_TRUE(log.Contains("no resource 'Missing/Table'"));
    EXPECT_TRUE(log.Contains("Bad/Array.json: expected an object of GameInfo fields, got array"));
    EXPECT_TRUE(log.Contains("Bad/Array.json: [2]: expected an object of StageInfo fields, got number"));
}

TEST_F(AssetsFixture, LoadsOneMemberObjectOfADataFile) {
    LogCapture log;
    StageInfo info;
    ASSERT_TRUE(assets().LoadData("Nested", info, "info"));
    EXPECT_EQ(info.id, "N1");
    EXPECT_EQ(info.name, "Nested");
    EXPECT_TRUE(log.Contains("Nested.json: info: field 'weight' of StageInfo: no such field"));

    StageInfo untouched;
    untouched.id = "kept";
    // The member list exists but is an array, and absent does not exist; both must return false
    // and leave the target alone.
    EXPECT_FALSE(assets().LoadData("Nested", untouched, "list"));
    EXPECT_FALSE(assets().LoadData("Nested", untouched, "absent"));
    EXPECT_EQ(untouched.id, "kept");
    EXPECT_TRUE(log.Contains("Nested.json: list: expected an object of StageInfo fields, got array"));
    EXPECT_TRUE(log.Contains("Nested.json: no member 'absent' of StageInfo fields"));
}
