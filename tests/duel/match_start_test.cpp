// Meeting and match start through a real room server: who shoots first, a crowded room, a second
// scene start, and the way back to the menu with the entry fee.
#include <algorithm>

#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

using namespace quiver;

TEST_F(DuelTest, TheSecondToJoinShootsFirstAndAMissingActiveNeverGivesTheMasterTheTurn) {
    EnterDuel();
    EXPECT_EQ(Cash(), 3000);  // the fee, taken at CONNECT
    Peer peer;
    Join(peer, "Marian");
    // The peer is in the room but has written nothing yet: the master raises its turn event and
    // answers it, and its poll must not read the missing "Active" as the opponent's turn ending.
    ASSERT_TRUE(StepUntil([&] { return peer.Events(duel::kTurnEvent) >= 1; }));
    h->StepSeconds(2.5);
    EXPECT_FALSE(local().isTurn);
    EXPECT_FALSE(GameManager::Instance->matchStarted);

    // The joiner's scene start: its table ("Active" 0), then its own turn event. The master's
    // answer to it lands last.
    StartAsJoiner(peer);
    ASSERT_TRUE(StepUntil([&] { return GameManager::Instance->matchStarted; }));
    ASSERT_TRUE(StepUntil([&] { return peer.own().GetInt(duel::kActive, -1) == 1; }));
    h->StepSeconds(2.5);
    EXPECT_EQ(ActiveOf(Me()), 0);
    EXPECT_EQ(peer.own().GetInt(duel::kActive), 1);
    EXPECT_FALSE(local().isTurn);
    EXPECT_EQ(local().UI->activePlayerText->text, "Marian's Turn");
    EXPECT_EQ(Cash(), 3000);  // a match started: the fee stays spent
    EXPECT_FALSE(DuelEntry::pending());
}

TEST_F(DuelTest, ARoomThatBrieflyHoldsThreePlayersStartsNoMatchUntilItHoldsTwo) {
    EnterDuel(/*playerLimit=*/4);
    Peer second, third;
    // Both enter between two frames of the game: it never sees the room with two players.
    peers = {&second, &third};
    for (Peer* p : peers) {
        ASSERT_TRUE(p->net.Connect("127.0.0.1", server.port(), duel::kGameVersion, "Peer"));
        ASSERT_TRUE(PumpUntil(*p, [&] { return p->Count(Kind::Connected) > 0; }));
        ASSERT_TRUE(p->net.JoinRandom());
        ASSERT_TRUE(PumpUntil(*p, [&] { return p->Count(Kind::Joined) > 0; }));
    }
    StepFor(0.5);
    ASSERT_EQ(net::Network::CurrentRoom()->PlayerCount(), 3);
    EXPECT_FALSE(GameManager::Instance->startGame);
    EXPECT_EQ(second.Events(duel::kTurnEvent), 0);

    // One leaves: the first time the room holds exactly two, the match starts.
    third.net.Leave();
    ASSERT_TRUE(StepUntil([&] { return second.Events(duel::kTurnEvent) >= 1; }));
    ASSERT_TRUE(net::Network::InRoom());
    EXPECT_TRUE(GameManager::Instance->startGame);
    EXPECT_EQ(net::Network::CurrentRoom()->PlayerCount(), 2);
}

TEST_F(DuelTest, ReenteringTheDuelSceneCreatesNoSecondPlayerObject) {
    EnterDuel();
    PlayerManager* first = &local();
    ASSERT_TRUE(h->LoadScene(kDuelBuildIndex));
    h->Step(3);
    std::vector<PlayerManager*> mine;
    for (PlayerManager* p : engine::FindObjectsOfType<PlayerManager>())
        if (p->IsMine()) mine.push_back(p);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0], first);
    EXPECT_EQ(PlayerManager::localPlayerInstance.get(), first);
}

struct LeaveCase {
    const char* name;
    bool opponentStartsFirst;  // the opponent's turn event arrives before it leaves
    int cashAfter;
};

class OpponentLeaves : public DuelTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(OpponentLeaves, TheMasterGoesBackToTheMenuAndGetsTheFeeBackOnlyWhenNoMatchStarted) {
    EnterDuel();
    const int refunds = DuelEntry::refunds();
    Peer peer;
    Join(peer, "Marian");
    StartAsJoiner(peer, GetParam().opponentStartsFirst);
    StepFor(0.3);
    EXPECT_EQ(GameManager::Instance->matchStarted, GetParam().opponentStartsFirst);
    peer.net.Leave();
    ASSERT_TRUE(StepUntil([] { return Menu::instance && !GameManager::Instance; }));
    h->Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kMenuSceneName);
    EXPECT_FALSE(net::Network::InRoom());
    EXPECT_EQ(Cash(), GetParam().cashAfter);
    EXPECT_EQ(DuelEntry::refunds() - refunds, GetParam().opponentStartsFirst ? 0 : 1);
    // The panel works again.
    EXPECT_TRUE(h->Press("MenuCanvas/MainMenu/Duel"));
    EXPECT_TRUE(engine::FindObjectOfType<Launcher>()->connectButton->IsInteractable());
}

INSTANTIATE_TEST_SUITE_P(Duel, OpponentLeaves,
                         ::testing::Values(LeaveCase{"BeforeTheFirstTurn", false, 5000}, LeaveCase{"AfterTheMatchStarted", true, 3000}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace duel_tests
