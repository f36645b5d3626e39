// Whole matches: two duel bots (the quiver executable) against a room server on loopback, and the
// game in this process, played by the same bot, against one of them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/duel_bot.h"
#include "duel/arrow.h"
#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

namespace fs = std::filesystem;
using namespace quiver;

// The process id keeps test runs at the same time apart, and anything left under the same name is
// removed, so the caller starts with an empty directory.
fs::path TempDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("quiver-duel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Keeps only the lines that open with a brace, so other output is skipped. A missing file gives an
// empty list, which callers must check before they index it; a line that opens with a brace but is
// not valid JSON makes parse throw.
std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') out.push_back(nlohmann::json::parse(line));
    return out;
}

// A bot's command line; the first joins first and is the room's master.
std::string BotCommand(const fs::path& dir, const std::string& name, int port, const std::string& extra) {
    // The bot's exit status goes to a .rc file, because the status of the whole line is that of
    // the final echo. The timeout ends a bot that hangs, with a status other than 0. The parts go
    // into the shell line unquoted, and one caller wraps the result in single quotes, so names and
    // arguments must hold neither spaces to be kept nor quotes.
    return "timeout 180 " + std::string(QUIVER_BINARY) + " --headless --data-dir " + (dir / name).string() + " --duel 127.0.0.1:" +
           std::to_string(port) + " --name " + name + " --autoplay " + extra + " > " + (dir / (name + ".out")).string() + " 2> " +
           (dir / (name + ".err")).string() + "; echo $? > " + (dir / (name + ".rc")).string();
}

// A missing or empty file leaves the -1, which no test takes for success.
int ExitCode(const fs::path& file) {
    std::ifstream in(file);
    int rc = -1;
    in >> rc;
    return rc;
}

// The gains are counted from the cash left after the fee: 4000 for the winner, 0 for the loser,
// 2000 each for a draw.
struct MatchCase {
    const char* name;
    const char* masterArgs;  // the first to join: shoots second in every set
    const char* joinerArgs;
    const char* masterResult;
    int masterGain, joinerGain;
};

class TwoBots : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TwoBots, PlayAWholeMatchAndArePaidOnceByTheLastSetsDecision) {
    const MatchCase& c = GetParam();
    LoopbackServer server;
    const fs::path dir = TempDir(c.name);
    // Robin runs in the background and gets a second's head start so that he enters the room first
    // and becomes its master. The closing wait holds the shell until he too has ended, so both
    // sets of files are complete when they are read.
    const std::string both = "(" + BotCommand(dir, "Robin", server.port(), c.masterArgs) + ") & sleep 1; " +
                             BotCommand(dir, "Marian", server.port(), c.joinerArgs) + "; wait";
    // This status speaks only for the shell, whose last command is wait; how the bots fared is in
    // their .rc files. The XDG variables keep configuration and state inside the temporary
    // directory.
    ASSERT_EQ(std::system(("XDG_CONFIG_HOME=" + (dir / "config").string() + " XDG_STATE_HOME=" + (dir / "state").string() + " sh -c '" + both + "'").c_str()), 0);
    EXPECT_EQ(ExitCode(dir / "Robin.rc"), 0);
    EXPECT_EQ(ExitCode(dir / "Marian.rc"), 0);
    const auto robin = Lines(dir / "Robin.out"), marian = Lines(dir / "Marian.out");
    ASSERT_FALSE(robin.empty());
    ASSERT_FALSE(marian.empty());
    const std::string opposite = std::string(c.masterResult) == "won" ? "lost" : std::string(c.masterResult) == "lost" ? "won" : "draw";
    EXPECT_EQ(robin[0]["result"], c.masterResult);
    EXPECT_EQ(marian[0]["result"], opposite);
    for (const auto* lines : {&robin, &marian}) {
        EXPECT_EQ((*lines)[0]["cash_before"], 3000);  // 5000 on a fresh save, less the fee
        EXPECT_EQ((*lines)[0]["fee_refunded"], false);
        // Two shots in each of two sets, which is why each case lists four rolls.
        EXPECT_EQ((*lines)[0]["shots"], 4);
    }
    EXPECT_EQ(robin[0]["cash_after"].get<int>() - robin[0]["cash_before"].get<int>(), c.masterGain);
    EXPECT_EQ(marian[0]["cash_after"].get<int>() - marian[0]["cash_before"].get<int>(), c.joinerGain);
    // Each bot reports the sets from its own side, so the two reports must mirror each other.
    EXPECT_EQ(robin[0]["set_wins"], marian[0]["opponent_set_wins"]);
    EXPECT_EQ(robin[0]["opponent_set_wins"], marian[0]["set_wins"]);
    fs::remove_all(dir);
}

// In OneSetEach the master wins the first set 10 to 2 and loses the second 2 to 10. At 1-1 both
// are paid 2000, which takes 3000 back to 5000 as a reward, not as a refunded fee.
INSTANTIATE_TEST_SUITE_P(
    Duel, TwoBots,
    ::testing::Values(
        // 7 and 7 in the first set: no set win; the second set goes to the master, 1-0.
        MatchCase{"DrawnFirstSetThenOneWin", "--rolls 5,2,5,5", "--rolls 3,4,1,1", "won", 4000, 0},
        MatchCase{"OneSetEach", "--rolls 5,5,1,1", "--rolls 1,1,5,5", "draw", 2000, 2000}),
    [](const auto& param) { return std::string(param.param.name); });

// The game here is the master; a bot process joins it. Both ask for one rematch.
TEST_F(DuelTest, AMatchAndItsRematchAsTheRoomSeesThem) {
    app::DuelBotOptions mine;
    mine.name = "Here";
    mine.rematch = true;
    // Against the other bot's ones this gives 10 to 2 in both sets of the first match, so its
    // winner is known beforehand.
    mine.rolls = {5, 5, 5, 5};
    app::DuelBot bot(h->engine(), mine);
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    const fs::path dir = TempDir("rematch");
    const std::string other = BotCommand(dir, "There", server.port(), "--rematch --rolls 1,1,1,1");

    std::vector<std::string> shotTexts, lines, resultTexts;
    // setsRoseInFlight starts true and can only be lowered, so it would hold even if no set were
    // ever counted. setsRose rules that out.
    bool setsRoseInFlight = true, setsRose = false;
    int lastSets = 0, panelShows = 0, lastTurns = 0;
    std::vector<bool> firstShotsHere;  // at each set's first shot: whether it was this game's turn
    bool panelShown = false, checkedReset = false, emptyTurnLineShown = false, turnLineBack = false;
    std::string resetProblem;
    std::FILE* child = nullptr;
    // StepUntil calls this after each frame. It lets the bot act ahead of the next frame and
    // samples the interface and the room's tables in between, comparing them with the last sample
    // to catch changes.
    const bool done = StepUntil([&] {
        bot.BeforeFrame();
        for (auto& l : bot.TakeLines()) lines.push_back(l);
        // The other bot starts only when the duel scene is up here, which lets this game reach the
        // room first. popen returns at once, so the frames go on while the child plays; its output
        // goes to files, not through the pipe.
        if (!child && GameManager::Instance) child = ::popen(("XDG_CONFIG_HOME=" + (dir / "config").string() + " XDG_STATE_HOME=" + (dir / "state").string() + " " + other).c_str(), "r");
        PlayerManager* me = PlayerManager::localPlayerInstance.get();
        net::Room* room = net::Network::CurrentRoom();
        if (me && me->UI && room) {
            const std::string shots = me->UI->playerShots->text;
            if (shotTexts.empty() || shotTexts.back() != shots) shotTexts.push_back(shots);
            const int sets = room->CustomProperties().GetInt(duel::kSets);
            if (sets > lastSets) {
                // Raised at the release: that set's last arrow is still in the air.
                bool flying = false;
                for (Arrow* a : engine::FindObjectsOfType<Arrow>()) flying = flying || !a->hit;
                setsRoseInFlight = setsRoseInFlight && flying;
                setsRose = true;
            }
            lastSets = sets;
            const int turns = room->CustomProperties().GetInt(duel::kTurns);
            // The count stays at 1 for many frames, so only the change to 1 is recorded, once for
            // each set.
            if (turns == 1 && lastTurns != 1) firstShotsHere.push_back(me->isTurn);
            lastTurns = turns;
            const bool shown = me->UI->endGamePanel->activeSelf();
            if (shown && !panelShown) {
                ++panelShows;
                resultTexts.push_back(me->UI->resultText->text);
            }
            if (shown && me->UI->turnPanel->activeSelf()) emptyTurnLineShown = true;
            if (!shown && panelShows == 1 && me->UI->turnPanel->activeSelf()) turnLineBack = true;
            // Just after the rematch's reset: both tables at their start, one "Active" 1.
            if (!shown && panelShown && panelShows == 1) checkedReset = false;
            // The reset reaches the room's and the players' tables as separate values, so the
            // check waits until those tested here and below are back at their start, then runs
            // once. If that never happens, checkedReset stays false and the test fails.
            if (!shown && panelShows == 1 && !checkedReset && me->UI && Me()->CustomProperties().GetBool(duel::kRematch) == false &&
                room->CustomProperties().GetInt(duel::kSets) == 0 && room->PlayerCount() == 2) {
                net::Player* them = Me()->GetNext();
                const net::Table& a = Me()->CustomProperties();
                const net::Table& b = them->CustomProperties();
                if (!b.GetBool(duel::kRematch) && b.GetInt(duel::kRoundWins) == 0) {
                    checkedReset = true;
                    // One player must hold the turn: 0 + 1 is right, 0 would leave nobody to shoot
                    // and 2 would let both.
                    const int active = a.GetInt(duel::kActive) + b.GetInt(duel::kActive);
                    if (active != 1) resetProblem += "Active sum " + std::to_string(active) + "; ";
                    if (a.GetInt(duel::kScore) != 0 || a.GetInt(duel::kRoundWins) != 0 || a.GetInt(duel::kPlayerTurns) != 0)
                        resetProblem += "own table not at its start; ";
                    if (b.GetInt(duel::kActive) != 1) resetProblem += "the joiner does not shoot first; ";
                }
            }
            // Updated last, because the tests above need the previous frame's value to see the
            // panel open or close.
            panelShown = shown;
        }
        return bot.finished();
    }, 150, /*frameMs=*/16);  // two clients on real time, as players are
    // Waits for the child to end, so its output file is complete before it is read, also when the
    // match ran out of time.
    if (child) ::pclose(child);
    ASSERT_TRUE(done) << lines.size() << " lines here; the other bot said:\n" << [&] {
        std::ifstream in(dir / "There.out");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    EXPECT_EQ(bot.exitCode(), 0);
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]), second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["result"], "won");
    // 5000 less the fee of 2000 is 3000, and the win adds 4000.
    EXPECT_EQ(first["cash_after"], 7000);
    EXPECT_EQ(second["rematch"], true);
    EXPECT_EQ(second["cash_after"], 7000) << "a rematch pays no second reward";
    // The result panel says how the sets went and what the match paid.
    const auto said = [](const nlohmann::json& line, const char* paid) {
        return "SETS WON " + std::to_string(line["set_wins"].get<int>()) + " : " + std::to_string(line["opponent_set_wins"].get<int>()) + "\n" + paid;
    };
    // Comparing the whole list also proves that the panel opened exactly twice, once for each
    // match.
    EXPECT_EQ(resultTexts, (std::vector<std::string>{said(first, "+4000 CASH"), said(second, "NO CASH")}));
    EXPECT_TRUE(setsRose);
    EXPECT_TRUE(setsRoseInFlight);
    EXPECT_EQ(firstShotsHere, std::vector<bool>(4, false)) << "the joiner opens every set of both matches";
    EXPECT_TRUE(checkedReset);
    EXPECT_EQ(resetProblem, "");
    EXPECT_FALSE(emptyTurnLineShown) << "the turn line's backdrop goes with its text over the result panel";
    EXPECT_TRUE(turnLineBack) << "and comes back with the rematch's turns";
    // The shots of a set read 1/2, then 2/2.
    const auto at = [&](const char* t) { return std::find(shotTexts.begin(), shotTexts.end(), t) - shotTexts.begin(); };
    EXPECT_LT(at("1/2"), at("2/2"));
    EXPECT_LT(at("2/2"), static_cast<long>(shotTexts.size()));
    const auto theirs = Lines(dir / "There.out");
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(theirs[0]["result"], "lost");
    EXPECT_EQ(theirs[1]["cash_after"], theirs[0]["cash_after"]);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace duel_tests
