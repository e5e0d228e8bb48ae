/*
 * Covers the typed save values, from single numbers to lists and JSON documents, in the live store
 * and after a reopen. One helper writes a value of each kind and its partner checks them, so the
 * same expectations apply to memory and to disk. The remaining tests cover defaults, deletion that
 * leaves the preferences in the same file alone, the JSON text shown for lists, and list data that
 * is not valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Paired with CheckEveryType, which also expects the exact number of keys, so a key added here
// needs a matching check and a new count there.
void WriteEveryType(SaveFile& save) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    save.SetInt("int", -42);
    save.SetFloat("float", 10.0f);
    save.SetBool("bool", true);
    save.SetString("string", std::string_view("x\0y", 3));
    save.SetIntList("PlayerSaveDataupgradeSaveDataItems", std::vector<int>{3, 0, -7, 2147483647});
    save.SetFloatList("PlayerSaveDataplayerPosition", std::vector<float>{0.1f, -2.5f, 1e-30f});
    // JSON has no number for NaN or infinity, and negative zero easily loses its sign in text, so
    // these values show whether the stored form of a list keeps them.
    save.SetFloatList("specials", std::vector<float>{nan, inf, -inf, -0.0f});
    save.SetBoolList("TutorialSavetutorialCondition", {true, false, true});
    // Commas, quotes and brackets inside the items would break a list that is merely joined with
    // separators, and the empty last item must not vanish.
    save.SetStringList("names", std::vector<std::string>{"a,b", "[quote\"]", ""});
    save.SetIntList("emptyList", std::vector<int>{});
    save.SetJson("doc", nlohmann::json{{"level", 3}, {"tags", {"x", "y"}}});
}

void CheckEveryType(const SaveFile& save) {
    EXPECT_EQ(save.GetInt("int"), -42);
    EXPECT_EQ(save.GetFloat("float"), 10.0f);
    EXPECT_TRUE(save.GetBool("bool"));
    EXPECT_EQ(save.GetString("string"), std::string("x\0y", 3));
    EXPECT_EQ(save.GetIntList("PlayerSaveDataupgradeSaveDataItems"),
              (std::vector<int>{3, 0, -7, 2147483647}));
    EXPECT_EQ(save.GetFloatList("PlayerSaveDataplayerPosition"), (std::vector<float>{0.1f, -2.5f, 1e-30f}));
    // Checked item by item, because a list containing NaN never equals another one.
    std::vector<float> specials = save.GetFloatList("specials");
    ASSERT_EQ(specials.size(), 4u);
    EXPECT_TRUE(std::isnan(specials[0]));
    EXPECT_EQ(specials[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ(specials[2], -std::numeric_limits<float>::infinity());
    // -0.0 compares equal to 0.0, so only the sign bit shows that it survived.
    EXPECT_TRUE(std::signbit(specials[3]));
    EXPECT_EQ(save.GetBoolList("TutorialSavetutorialCondition"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(save.GetStringList("names"), (std::vector<std::string>{"a,b", "[quote\"]", ""}));
    EXPECT_TRUE(save.HasKey("emptyList"));
    // The default {9} separates a stored empty list from a missing one.
    EXPECT_EQ(save.GetIntList("emptyList", {9}), std::vector<int>{});
    EXPECT_EQ(save.GetJson("doc"), (nlohmann::json{{"level", 3}, {"tags", {"x", "y"}}}));
    EXPECT_EQ(save.Count(), 11u);
}

TEST(SaveFile, EveryTypeRoundTripsLiveAndAfterReopen) {
    TestSupport::TempDir dir;
    {
        Store store(dir.Path("store.db"));
        WriteEveryType(store.Saves());
        CheckEveryType(store.Saves());
    }
    Store reopened(dir.Path("store.db"));
    CheckEveryType(reopened.Saves());
}

TEST(SaveFile, MissingOrOtherTypeReadsTheDefault) {
    auto store = Store::InMemory();
    SaveFile& save = store->Saves();
    save.SetBool("flag", true);
    save.SetIntList("ints", std::vector<int>{1});
    save.SetFloat("f", 2.0f);

    EXPECT_EQ(save.GetInt("flag", 5), 5);  // a bool is not an int
    // The element type counts as well: an int list is not converted for a float list read, so the
    // default comes back.
    EXPECT_EQ(save.GetFloatList("ints", {0.5f}), std::vector<float>{0.5f});
    EXPECT_EQ(save.GetInt("f", 7), 7);
    // Lists are shown as JSON in Keys(), but a JSON read accepts only a value stored as JSON and
    // gives null here.
    EXPECT_EQ(save.GetJson("ints"), nlohmann::json());
    EXPECT_EQ(save.GetJson("missing", nlohmann::json::array()), nlohmann::json::array());
    EXPECT_EQ(save.GetStringList("missing", {"d"}), std::vector<std::string>{"d"});
    EXPECT_FALSE(save.GetBool("missing"));

    SaveValueType type;
    ASSERT_TRUE(save.TryGetType("ints", type));
    EXPECT_EQ(type, SaveValueType::IntList);
}

TEST(SaveFile, DeleteKeyAndDeleteAllLeaveThePreferencesAlone) {
    TestSupport::TempDir dir;
    {
        Store store(dir.Path("store.db"));
        store.Preferences().SetInt("Level", 4);
        store.Saves().SetInt("a", 1);
        store.Saves().SetInt("b", 2);
        store.Saves().DeleteKey("a");
        EXPECT_FALSE(store.Saves().HasKey("a"));
    }
    {
        Store store(dir.Path("store.db"));
        EXPECT_FALSE(store.Saves().HasKey("a"));
        EXPECT_EQ(store.Saves().GetInt("b"), 2);
        store.Saves().DeleteAll();
    }
    Store store(dir.Path("store.db"));
    EXPECT_EQ(store.Saves().Count(), 0u);
    EXPECT_EQ(store.Preferences().GetInt("Level"), 4);
}

TEST(SaveFile, KeysShowListsAsJson) {
    auto store = Store::InMemory();
    store->Saves().SetFloatList("pos", std::vector<float>{1.5f, std::numeric_limits<float>::quiet_NaN()});
    store->Saves().SetBool("on", false);
    std::vector<SaveEntry> keys = store->Saves().Keys();
    ASSERT_EQ(keys.size(), 2u);
    // "on" was written second but is listed first, so the entries are sorted by key.
    EXPECT_EQ(keys[0].key, "on");
    EXPECT_EQ(keys[0].value, "false");
    EXPECT_EQ(keys[1].key, "pos");
    EXPECT_STREQ(SaveValueTypeName(keys[1].type), "float list");
    // NaN is written as the string "nan", which keeps the text valid JSON, as the last check
    // confirms.
    EXPECT_EQ(keys[1].value, "[1.5,\"nan\"]");
    EXPECT_TRUE(nlohmann::json::accept(keys[1].value));
}

TEST(SaveFile, InvalidUtf8InAListReadsTheSameBeforeAndAfterReopen) {
    TestSupport::TempDir dir;
    std::vector<std::string> live;
    {
        Store store(dir.Path("store.db"));
        // The byte 0xFF cannot occur in UTF-8. What the damaged name turns into is left open; the
        // test requires only that the live read and the reopened read agree.
        store.Saves().SetStringList("names", std::vector<std::string>{"ok", "bad\xFF"});
        live = store.Saves().GetStringList("names");
    }
    Store reopened(dir.Path("store.db"));
    EXPECT_EQ(reopened.Saves().GetStringList("names"), live);
    EXPECT_EQ(live[0], "ok");
}

TEST(SaveFile, MalformedListInTheFileIsLoggedAndReadsAsDefault) {
    TestSupport::TempDir dir;
    {
        Store store(dir.Path("store.db"));
        ASSERT_TRUE(store.GetDatabase().Execute(
            "INSERT INTO save_file (key, type, value) VALUES ('pos', 5, '[1.0,oops]')"));
    }
    // Started before the store, because the bad list is reported while the file is loaded.
    LogCapture log;
    Store store(dir.Path("store.db"));
    EXPECT_TRUE(log.Contains("save key 'pos'"));
    // One bad item rejects the whole list: the read gives the default {7}, not the readable part
    // {1}.
    EXPECT_EQ(store.Saves().GetFloatList("pos", {7.0f}), std::vector<float>{7.0f});
}

}  // namespace
