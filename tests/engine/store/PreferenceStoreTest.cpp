/*
 * Checks that preferences keep their exact value and type, both in the live store and after the
 * file is reopened. The round-trip table pairs a writer with a checker, and the same checker runs
 * on both stores, so what is held in memory and what is loaded from disk must agree. The other
 * tests cover defaults for missing keys or other types, deletion, the sorted listing, and a row
 * with an unknown type. Reads pass a default that differs from the stored value wherever a lost
 * key could otherwise go unnoticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Each case writes one key; `check` must hold on the live store and on the store reopened from disk.
struct RoundTrip {
    const char* name;
    // Plain function pointers take only lambdas without captures, so a row cannot carry state from
    // writing to checking; everything has to pass through the store.
    void (*write)(PreferenceStore&);
    void (*check)(const PreferenceStore&);
};

const RoundTrip RoundTrips[] = {
    {"int extremes",
     [](PreferenceStore& p) {
         p.SetInt("min", std::numeric_limits<int>::min());
         p.SetInt("max", std::numeric_limits<int>::max());
         p.SetInt("zero", 0);
     },
     [](const PreferenceStore& p) {
         // The default 7 is none of the stored values, so a lost key reads as 7 and fails, which
         // matters most for the stored zero.
         EXPECT_EQ(p.GetInt("min", 7), std::numeric_limits<int>::min());
         EXPECT_EQ(p.GetInt("max", 7), std::numeric_limits<int>::max());
         EXPECT_EQ(p.GetInt("zero", 7), 0);
     }},
    {"floats bit for bit",
     [](PreferenceStore& p) {
         p.SetFloat("tenth", 0.1f);
         p.SetFloat("whole", 10.0f);  // a whole float must not come back as an int
         // The smallest positive float becomes zero if it is flushed or printed with too few
         // digits.
         p.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
         p.SetFloat("inf", -std::numeric_limits<float>::infinity());
         p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     [](const PreferenceStore& p) {
         EXPECT_EQ(p.GetFloat("tenth", 5), 0.1f);
         EXPECT_EQ(p.GetFloat("whole", 5), 10.0f);
         // The stored type decides, not the value: 10.0 would fit an int, yet the int read returns
         // its default 5.
         EXPECT_EQ(p.GetInt("whole", 5), 5);
         EXPECT_EQ(p.GetFloat("tiny", 5), std::numeric_limits<float>::denorm_min());
         EXPECT_EQ(p.GetFloat("inf", 5), -std::numeric_limits<float>::infinity());
         // NaN is not equal to itself, so EXPECT_EQ could never pass here.
         EXPECT_TRUE(std::isnan(p.GetFloat("nan", 5)));
     }},
    {"doubles keep amounts a float cannot, and read floats as written",
     [](PreferenceStore& p) {
         p.SetDouble("gold", 16777217.0);  // 2^24 + 1: a float would read 16777216
         p.SetDouble("big", 123456789012345.0);
         p.SetFloat("old", 0.1f);  // as an older build stored an amount
     },
     [](const PreferenceStore& p) {
         EXPECT_EQ(p.GetDouble("gold", 0), 16777217.0);
         EXPECT_EQ(p.GetDouble("big", 0), 123456789012345.0);
         // 16777217 lies halfway between the floats 16777216 and 16777218, and the tie goes to the
         // even one, 16777216.
         EXPECT_EQ(p.GetFloat("gold", 0), 16777216.0f);  // narrowed for float readers
         // Widening keeps the float's own value, about 0.10000000149, so comparing with the double
         // 0.1 would fail.
         EXPECT_EQ(p.GetDouble("old", 0), static_cast<double>(0.1f));
         EXPECT_EQ(p.GetFloat("old", 0), 0.1f);
         PreferenceType type;
         ASSERT_TRUE(p.TryGetType("gold", type));
         // Doubles have no type of their own in the listing; they report Float, which is why both
         // getters can read the key.
         EXPECT_EQ(type, PreferenceType::Float);
     }},
    {"strings with any bytes",
     [](PreferenceStore& p) {
         p.SetString("empty", "");
         // The explicit length 3 keeps the bytes after the NUL; built from the bare literal, the
         // view would end after "a".
         p.SetString("nul", std::string_view("a\0b", 3));
         p.SetString("utf8", "Jos\xC3\xA9 \xF0\x9F\x8E\xAD");
         p.SetString("date", "-8584937162854775808");  // a tick-form date is text, not a number
         p.SetString("", "empty key");
     },
     [](const PreferenceStore& p) {
         // Tells a stored empty string from a missing key, which would read as the default "d".
         EXPECT_TRUE(p.HasKey("empty"));
         EXPECT_EQ(p.GetString("empty", "d"), "");
         EXPECT_EQ(p.GetString("nul"), std::string("a\0b", 3));
         EXPECT_EQ(p.GetString("utf8"), "Jos\xC3\xA9 \xF0\x9F\x8E\xAD");
         EXPECT_EQ(p.GetString("date"), "-8584937162854775808");
         EXPECT_EQ(p.GetString(""), "empty key");
     }},
    {"last write wins across types",
     [](PreferenceStore& p) {
         p.SetInt("k", 1);
         p.SetString("k", "two");
         p.SetFloat("k", 3.5f);
     },
     [](const PreferenceStore& p) {
         EXPECT_EQ(p.GetFloat("k"), 3.5f);
         // The float replaced the string under the same key, so the string read gets its default
         // and the count is 1, not one entry per type.
         EXPECT_EQ(p.GetString("k", "d"), "d");
         EXPECT_EQ(p.Count(), 1u);
     }},
};

TEST(PreferenceStore, ValuesRoundTripLiveAndAfterReopen) {
    for (const RoundTrip& c : RoundTrips) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        {
            Store store(dir.Path("store.db"));
            // A store that fell back to memory would pass the live check and then fail confusingly
            // after the reopen, so stop here.
            ASSERT_TRUE(store.GetDatabase().IsPersistent());
            c.write(store.Preferences());
            // The live store is checked first, then destroyed at the end of the scope, so the
            // reopened one can get its values only from the file.
            c.check(store.Preferences());
        }
        Store reopened(dir.Path("store.db"));
        c.check(reopened.Preferences());
    }
}

TEST(PreferenceStore, MissingOrOtherTypeReadsTheDefault) {
    auto store = Store::InMemory();
    PreferenceStore& prefs = store->Preferences();
    EXPECT_EQ(prefs.GetInt("Level", 1), 1);
    EXPECT_EQ(prefs.GetFloat("GoldCurrency", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("PlayerName", "You"), "You");
    EXPECT_FALSE(prefs.HasKey("Level"));  // reading never writes

    prefs.SetInt("Money", 12);
    // There is no conversion between numbers either: the int 12 read as a float gives the default
    // -1.
    EXPECT_EQ(prefs.GetFloat("Money", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("Money", "none"), "none");
    prefs.SetString("Quality", "1");
    // The text "1" is not parsed as a number.
    EXPECT_EQ(prefs.GetInt("Quality", 9), 9);

    PreferenceType type;
    ASSERT_TRUE(prefs.TryGetType("Quality", type));
    EXPECT_EQ(type, PreferenceType::String);
    EXPECT_FALSE(prefs.TryGetType("Nothing", type));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAllPersist) {
    TestSupport::TempDir dir;
    {
        Store store(dir.Path("store.db"));
        PreferenceStore& prefs = store.Preferences();
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        // Lives in the same database file and shows at the end that clearing the preferences does
        // not reach the saves.
        store.Saves().SetInt("save", 4);

        prefs.DeleteKey("b");
        // Deleting a key that does not exist must be harmless.
        prefs.DeleteKey("never-there");
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("b", -1), -1);
        EXPECT_TRUE(prefs.HasKey("a"));
    }
    {
        Store store(dir.Path("store.db"));
        EXPECT_FALSE(store.Preferences().HasKey("b"));
        // Three keys were written and one deleted, so "a" and "c" remain.
        EXPECT_EQ(store.Preferences().Count(), 2u);
        store.Preferences().DeleteAll();
        EXPECT_EQ(store.Preferences().Count(), 0u);
        store.Preferences().SetInt("after", 5);  // the store keeps working after a clear
    }
    Store store(dir.Path("store.db"));
    EXPECT_EQ(store.Preferences().Count(), 1u);
    EXPECT_EQ(store.Preferences().GetInt("after"), 5);
    EXPECT_EQ(store.Saves().GetInt("save"), 4);  // clearing preferences leaves the save file alone
}

TEST(PreferenceStore, KeysListsTypeAndValueTextSortedByKey) {
    auto store = Store::InMemory();
    PreferenceStore& prefs = store->Preferences();
    prefs.SetString("PlayerName", "Ada");
    prefs.SetInt("Level", -3);
    prefs.SetFloat("GoldCurrency", 0.1f);
    prefs.SetFloat("Broken", std::numeric_limits<float>::quiet_NaN());

    // The keys were added in another order, so the expected Broken, GoldCurrency, Level,
    // PlayerName can come only from sorting.
    std::vector<PreferenceEntry> keys = prefs.Keys();
    ASSERT_EQ(keys.size(), 4u);
    auto text = [](const PreferenceEntry& e) {
        return e.key + "|" + PreferenceTypeName(e.type) + "|" + e.value;
    };
    EXPECT_EQ(text(keys[0]), "Broken|float|nan");
    // The text is the short form that reads back as the same float, not the widened 0.10000000149.
    EXPECT_EQ(text(keys[1]), "GoldCurrency|float|0.1");
    EXPECT_EQ(text(keys[2]), "Level|int|-3");
    EXPECT_EQ(text(keys[3]), "PlayerName|string|Ada");
}

TEST(PreferenceStore, UnreadableRowReadsAsDefaultAndIsLeftInTheFile) {
    TestSupport::TempDir dir;
    {
        Store store(dir.Path("store.db"));
        store.Preferences().SetInt("good", 1);
        // A row written by something else: an unknown type code.
        ASSERT_TRUE(store.GetDatabase().Execute(
            "INSERT INTO preferences (key, type, value) VALUES ('odd', 42, 'x')"));
    }
    // Started before the store, because the unknown row is reported while the preferences are
    // loaded.
    LogCapture log;
    Store store(dir.Path("store.db"));
    EXPECT_TRUE(log.Contains("preference 'odd'"));
    EXPECT_FALSE(store.Preferences().HasKey("odd"));
    EXPECT_EQ(store.Preferences().GetInt("good"), 1);

    // Asks the table directly, since HasKey already denies the row and could not show that it is
    // still in the file.
    Statement& count = store.GetDatabase().Prepare("SELECT COUNT(*) FROM preferences WHERE key = 'odd'");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 1);
    // Ends the open read before the delete writes to the same table.
    count.Reset();
    store.Preferences().DeleteKey("odd");  // but it can still be deleted
    Statement& again = store.GetDatabase().Prepare("SELECT COUNT(*) FROM preferences WHERE key = 'odd'");
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.Int(0), 0);
    again.Reset();
}

}  // namespace
