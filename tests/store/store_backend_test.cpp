// Behaviour every backend of the key-value store shares, run against the in-memory and the SQLite one.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/store.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
using engine::PlayerPrefs;

// Gives the fixture a suite name of its own. Each typed test runs once per backend, and members
// are reached through this-> because the base class depends on the template parameter.
template <class Backend>
class StoreBackend : public StoreFixture<Backend> {};
TYPED_TEST_SUITE(StoreBackend, Backends, BackendNames);

TYPED_TEST(StoreBackend, AbsentKeyReadsAsNothingAndAsTheDefault) {
    EXPECT_FALSE(this->store->HasKey("NEVER_WRITTEN"));
    EXPECT_EQ(this->store->GetInt("NEVER_WRITTEN"), std::nullopt);
    EXPECT_EQ(this->store->GetString("NEVER_WRITTEN"), std::nullopt);
    // PlayerPrefs works on the store that the fixture put in the engine context, so these lines
    // check the static interface over the same backend.
    EXPECT_EQ(PlayerPrefs::GetInt("NEVER_WRITTEN", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetString("NEVER_WRITTEN", "fallback"), "fallback");
}

TYPED_TEST(StoreBackend, ValuesComeBackExactly) {
    auto& s = *this->store;
    for (int32_t v : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 5000, std::numeric_limits<int32_t>::max()}) {
        // The same key is overwritten on each pass, out to both ends of the 32-bit range.
        s.SetInt("N", v);
        EXPECT_EQ(s.GetInt("N"), v);
    }
    // The explicit length 10 counts 3 + 1 + 6 characters; without it the string would end at the
    // nul. The last text would break a statement that pasted values into its SQL.
    const std::string texts[] = {"", "1.0", std::string("nul\0inside", 10), "Bogenschütze 🏹",
                                 std::string(10000, 'x'), "'); DROP TABLE prefs; --"};
    for (const std::string& t : texts) {
        s.SetString("T", t);
        EXPECT_EQ(s.GetString("T"), t);
    }
    s.SetString("T", std::string_view{});  // a view with no data is the empty text, still present
    EXPECT_EQ(s.GetString("T"), "");
    EXPECT_TRUE(s.HasKey("T"));
    // Keys are taken as they are, quotes and all, and differ by case.
    s.SetInt("it's \"quoted\"", 3);
    s.SetInt("", 4);
    s.SetInt("mode", 5);
    EXPECT_EQ(s.GetInt("it's \"quoted\""), 3);
    EXPECT_EQ(s.GetInt(""), 4);
    EXPECT_EQ(s.GetInt("Mode"), std::nullopt);
}

// A key holds one value of one type. Reading it as the other type gives nothing, with no
// conversion: the text "7" is not the integer 7.
TYPED_TEST(StoreBackend, IntegerAndTextReplaceEachOther) {
    auto& s = *this->store;
    s.SetInt("K", 7);
    EXPECT_EQ(s.GetString("K"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::GetString("K", "dflt"), "dflt");
    s.SetString("K", "7");
    EXPECT_EQ(s.GetInt("K"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::GetInt("K", -1), -1);
    EXPECT_EQ(s.GetString("K"), "7");
    s.SetInt("K", 8);
    EXPECT_EQ(s.GetInt("K"), 8);
    EXPECT_EQ(s.GetString("K"), std::nullopt);
}

TYPED_TEST(StoreBackend, DeletingMakesKeysAbsentAgain) {
    auto& s = *this->store;
    s.SetInt("A", 1);
    s.SetString("B", "two");
    s.SetInt("C", 3);
    s.DeleteKey("A");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    s.DeleteKey("NEVER_WRITTEN");
    EXPECT_FALSE(s.HasKey("A"));
    EXPECT_EQ(s.GetInt("A"), std::nullopt);
    EXPECT_EQ(s.GetString("B"), "two");
    s.DeleteAll();
    for (const char* key : {"A", "B", "C"}) EXPECT_FALSE(s.HasKey(key)) << key;
    s.SetInt("A", 9);  // the store still works after a wipe
    EXPECT_EQ(s.GetInt("A"), 9);
}

TYPED_TEST(StoreBackend, AFramesWritesAreReadableBeforeAndAfterItsCommit) {
    auto& s = *this->store;
    for (int i = 0; i < 300; ++i) s.SetInt("W" + std::to_string(i), i);
    // Samples nine of the 300 keys, from W0 to W296, first with the writes pending and then again
    // after the commit.
    for (int i = 0; i < 300; i += 37) EXPECT_EQ(s.GetInt("W" + std::to_string(i)), i);
    PlayerPrefs::Save();
    for (int i = 0; i < 300; i += 37) EXPECT_EQ(s.GetInt("W" + std::to_string(i)), i);
    PlayerPrefs::Save();  // a commit with nothing written is harmless
    // A write after the empty commit shows that a new frame can still begin.
    s.SetInt("W0", -5);
    EXPECT_EQ(s.GetInt("W0"), -5);
}

}  // namespace
}  // namespace quiver::testing
