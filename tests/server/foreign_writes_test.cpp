// Another player's table takes only what the duel's steps write there.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "server/foreign_writes.h"

namespace {
using namespace nettest;

// Each case is one write by a player to the opponent's table, together with the verdict the server
// must give. The parameterised test plays it through a real server with two clients and compares
// the writer's immediate copy, the server's answer and the table both clients end up with. The
// last test calls the rule directly, without a network.
struct ForeignCase {
    const char* what;
    net::Table write;
    bool accepted;
};

class ForeignWrite : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignWrite, IsAcceptedOnlyInTheDuelsOwnForms) {
    TestServer server;
    TestClient a, b;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(b.Connect(server.port()));
    // The order of joining matters: a becomes actor 1 and b actor 2, and the ids below rely on it.
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(b.JoinOrCreate(2));
    // b's own table as the duel starts it, plus a set won.
    ASSERT_TRUE(b.net.WritePlayer(2, {{"Score", 4}, {"Active", 0}, {"RoundWins", 1}, {"Rematch", false}}));
    ASSERT_TRUE(a.WaitForKind(Kind::PlayerProps));
    // Taken before the foreign write, as the writer's copy changes at once and a refusal has to
    // bring this state back.
    const net::Table before = a.net.player(2)->CustomProperties();

    ASSERT_TRUE(a.net.WritePlayer(2, GetParam().write));
    // Optimistic at once on the writer...
    for (const auto& [k, v] : GetParam().write) EXPECT_EQ(*a.net.player(2)->CustomProperties().Find(k), v);
    ASSERT_TRUE(a.WaitForKind(Kind::PlayerProps, 2));
    const net::Incoming* answer = a.Last(Kind::PlayerProps);
    EXPECT_EQ(answer->rejected, !GetParam().accepted);
    // ... and afterwards what the server holds, which b sees as well.
    ASSERT_TRUE(a.net.WritePlayer(1, {{"Marker", 1}}));
    ASSERT_TRUE(b.WaitFor([&] { return b.net.player(1)->CustomProperties().Has("Marker"); }));
    net::Table expected = before;
    // A write is taken or refused whole: in the mixed case the allowed Active isn't kept either.
    if (GetParam().accepted) expected.Merge(GetParam().write);
    EXPECT_EQ(a.net.player(2)->CustomProperties(), expected);
    EXPECT_EQ(b.net.local()->CustomProperties(), expected);
    EXPECT_EQ(server.LogContains("refused a write by actor 1 on actor 2's table"), !GetParam().accepted);
}

// The verdicts depend on the starting table. RoundWins 1 passes in the drawn set because it equals
// the stored value, while 2 would add a win; Score may drop to 0 but not rise from 4 to 7.
INSTANTIATE_TEST_SUITE_P(
    DuelSteps, ForeignWrite,
    testing::Values(ForeignCase{"turn hand-over", {{"Active", 1}}, true},
                    ForeignCase{"master's answer", {{"Active", 0}}, true},
                    ForeignCase{"set reset", {{"Score", 0}}, true},
                    ForeignCase{"drawn set", {{"RoundWins", 1}, {"Score", 0}}, true},
                    ForeignCase{"score raised", {{"Score", 7}}, false},
                    ForeignCase{"set win given", {{"RoundWins", 2}}, false},
                    ForeignCase{"active out of range", {{"Active", 5}}, false},
                    ForeignCase{"other key", {{"Rematch", true}}, false},
                    ForeignCase{"allowed and not mixed", {{"Active", 1}, {"Score", 9}}, false}),
    [](const testing::TestParamInfo<ForeignCase>& i) {
        // GoogleTest allows only letters, digits and underscores in these names, so "master's
        // answer" becomes "master_s_answer". Two cases must not end up with the same name.
        std::string n = i.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// With nothing stored, writing 0 changes nothing and passes, while 1 would hand over a win. A
// boolean isn't read as the number 1, even for a key that accepts 1.
TEST(ForeignWriteRule, RoundWinsUnsetCountsAsZero) {
    EXPECT_EQ(duelserver::RefuseForeignWrite({}, {{"RoundWins", 0}}), "");
    EXPECT_NE(duelserver::RefuseForeignWrite({}, {{"RoundWins", 1}}), "");
    EXPECT_NE(duelserver::RefuseForeignWrite({}, {{"Active", true}}), "") << "kinds are not converted";
}

}  // namespace
