// The entry fee taken at CONNECT comes back, once, whenever no match follows.
#include "progression/economy_manager.h"
#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

using namespace quiver;

// An address where no room server answers: a server's port, closed again.
std::string DeadAddress() {
    // Port 0 lets the system pick a free port. It is read back while the probe still runs, and the
    // address goes dead only once Stop has closed it.
    duelserver::ServerThread probe;
    duelserver::ServerConfig c;
    c.port = 0;
    c.log = [](const std::string&) {};
    std::string error;
    EXPECT_TRUE(probe.Start(c, error)) << error;
    const int port = probe.port();
    probe.Stop();
    return "127.0.0.1:" + std::to_string(port);
}

// Refund counts are compared with a baseline, because DuelEntry::refunds() keeps counting across
// the games started in one process. The sums follow from a fresh save of 5000 and a fee of 2000:
// 3000 while the fee is held or spent, 5000 once it is back.
class EntryFee : public DuelTest {
protected:
    // Loads the menu only when none is up, so a test can set the coins first or come back for a
    // second duel. The refund baseline is read before the press, so a refund made during the
    // connect itself is counted too. A failed ASSERT in here ends this helper, not the test that
    // called it.
    void OpenPanelAndConnect() {
        if (!Menu::instance) {
            ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
            h->Step();
        }
        ASSERT_TRUE(h->Press("MenuCanvas/MainMenu/Duel"));
        launcher = engine::FindObjectOfType<Launcher>();
        ASSERT_NE(launcher, nullptr);
        refundsBefore = DuelEntry::refunds();
        ASSERT_TRUE(launcher->connectButton->Press());
        h->Step();
    }
    Launcher* launcher = nullptr;
    int refundsBefore = 0;
    engine::MemoryStore save;  // a save kept across starts: it outlives the game the fixture stops last
};

TEST_F(EntryFee, ConnectingTakesTheFeeAfterTheCashEffectAndKeepsItWhileTheWaitLasts) {
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    h->Step();
    // Exactly the fee, so paying it lands on 2000 - 2000 = 0. The menu has to be loaded first,
    // because the next line uses its EconomyManager.
    Constants::SetCoins(2000);
    EconomyManager::instance->DataRefreshManager();
    OpenPanelAndConnect();
    EXPECT_EQ(Cash(), 2000);  // the fee waits for the cash clip
    EXPECT_EQ(EconomyManager::instance->economyUI.cashToAddText->text, "-2000");
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr; }));
    EXPECT_EQ(Cash(), 0);
    // Nobody joins during these seconds. The fee must stay pending, neither spent by a match nor
    // given back.
    h->StepSeconds(3);
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(DuelEntry::pending());
    EXPECT_EQ(DuelEntry::refunds(), refundsBefore);
}

TEST_F(EntryFee, AConnectionThatFailsGivesTheFeeBackOnceAndTheControlsBack) {
    // SetUp has already booted against the live server, so that game is taken down first. The
    // service goes before the harness because it was built on the harness's engine.
    service.reset();
    h.reset();
    Boot(DeadAddress());
    OpenPanelAndConnect();
    EXPECT_EQ(launcher->feedbackText->text, "Connecting...");
    EXPECT_FALSE(launcher->controlPanel->activeSelf());
    EXPECT_EQ(EconomyManager::instance->pendingCurrencyChanges(), 1);  // the fee, waiting for its effect
    ASSERT_TRUE(StepUntil([&] { return !launcher->meeting(); }, 10));
    // rfind with position 0 matches only at the start, so the prefix is fixed and the reason after
    // it may vary.
    EXPECT_EQ(launcher->feedbackText->text.rfind("Connection lost: ", 0), 0u) << launcher->feedbackText->text;
    EXPECT_TRUE(launcher->controlPanel->activeSelf());
    EXPECT_TRUE(launcher->connectButton->IsInteractable());
    EXPECT_EQ(DuelEntry::refunds() - refundsBefore, 1);
    // Stored at once, after the fee itself, and shown with the cash effect.
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(EconomyManager::instance->pendingCurrencyChanges(), 0);
    EXPECT_TRUE(Menu::instance->cashAddAnimator->gameObject()->activeSelf());
    EXPECT_EQ(EconomyManager::instance->economyUI.cashToAddText->text, "2000");
    // Time for a late second refund to arrive; it would show as 7000.
    h->StepRealSeconds(3);
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(DuelEntry::refunds() - refundsBefore, 1);
}

TEST_F(EntryFee, AFeeHeldWhenTheGameStoppedComesBackOnceAtTheNextStart) {
    service.reset();
    h.reset();
    Boot(server.address(), &save);
    OpenPanelAndConnect();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Constants::DUEL_FEE_HELD)) << "the fee itself still waits for its effect";
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr; }));
    EXPECT_EQ(Cash(), 3000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constants::DUEL_FEE_HELD), 1) << "stored with the fee";
    // The game stops while it waits for an opponent; its next start gives the fee back.
    service.reset();
    h.reset();
    // Read between the two games, so the difference below covers only what the new start gives
    // back.
    const int refunds = DuelEntry::refunds();
    Boot(server.address(), &save);
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    h->Step(2);
    EXPECT_EQ(Cash(), 5000);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Constants::DUEL_FEE_HELD));
    EXPECT_EQ(DuelEntry::refunds(), refunds + 1);
    EXPECT_EQ(EconomyManager::instance->economyUI.cashToAddText->text, "2000") << "with the cash effect";
    // A second menu start must find no record. If one were left, the cash would rise to 7000 here.
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    h->Step(2);
    EXPECT_EQ(Cash(), 5000) << "once";
    // A match that starts spends the fee: no record is left to give back.
    OpenPanelAndConnect();
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && PlayerManager::localPlayerInstance; }));
    // Join stores this peer's address in the fixture's list, and each StepUntil pumps it, so the
    // peer must outlive the last step of the test.
    Peer marian;
    Join(marian, "Marian");
    StartAsJoiner(marian);
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->matchStarted; }));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Constants::DUEL_FEE_HELD));
    EXPECT_EQ(Cash(), 3000);
}

TEST_F(EntryFee, BackWhileConnectingEndsTheMeetingAndGivesTheFeeBack) {
    OpenPanelAndConnect();
    ASSERT_TRUE(launcher->meeting());
    ASSERT_TRUE(h->Press("MenuCanvas/PVPMenu/Box/Back"));
    h->Step();
    EXPECT_FALSE(Menu::instance->PVPMenu->activeSelf());
    EXPECT_FALSE(launcher->meeting());
    EXPECT_EQ(Cash(), 5000);
    // A connect that was still under way could finish during this second, so the checks after it
    // show that it neither enters a room nor moves the cash again.
    StepFor(1);
    EXPECT_EQ(Cash(), 5000);
    EXPECT_FALSE(net::Network::InRoom());
    EXPECT_EQ(DuelEntry::refunds() - refundsBefore, 1);
}

TEST_F(EntryFee, LeavingTheWaitInTheDuelSceneGivesTheFeeBackInTheMenu) {
    EnterDuel();
    // This test enters through EnterDuel, which leaves refundsBefore alone, so it takes its own
    // baseline.
    const int refunds = DuelEntry::refunds();
    EXPECT_EQ(Cash(), 3000);
    h->StepSeconds(1.5);
    EXPECT_TRUE(local().UI->waitingUI->activeSelf());
    EXPECT_EQ(local().UI->activePlayerText->text, "WAITING ...");
    ASSERT_TRUE(local().UI->LeaveBtn->Press());
    ASSERT_TRUE(StepUntil([] { return Menu::instance && EconomyManager::instance; }));
    h->Step(2);
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(DuelEntry::refunds() - refunds, 1);
    EXPECT_FALSE(DuelEntry::pending());
    EXPECT_EQ(EconomyManager::instance->economyUI.CashText->text, "5000");
}

}  // namespace
}  // namespace duel_tests
