// The duel panel's name field: typed, kept under "PLAYER_NAME", and the name the opponent sees.
#include "duel/player_name_input.h"
#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

using namespace quiver;

class PlayerName : public DuelTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. Without a
    // PlayerNameInput in the scene it returns null, which callers must check.
    engine::InputField* OpenPanel() {
        if (!Menu::instance) {
            EXPECT_TRUE(h->LoadScene(kMenuBuildIndex));
            h->Step();
        }
        EXPECT_TRUE(h->Press("MenuCanvas/MainMenu/Duel"));
        h->Step();
        auto* input = engine::FindObjectOfType<PlayerNameInput>();
        return input ? input->field : nullptr;
    }
};

TEST_F(PlayerName, ATypedNameIsKeptAndIsTheOneTheOpponentSees) {
    engine::InputField* field = OpenPanel();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "") << "nothing stored yet";
    EXPECT_TRUE(field->placeholder->gameObject()->activeInHierarchy());
    EXPECT_EQ(field->placeholder->text, "Guest");
    // With no stored name the network name is already the placeholder's, so a player who types
    // nothing still has one.
    EXPECT_EQ(net::Network::NickName(), "Guest");

    field->ActivateInputField();
    // The control characters move the caret: \x01 to the start, \x05 to the end. "Robin" becomes
    // "Sir Robin", the rest is appended until the limit of 24 characters, and the newline ends the
    // editing.
    h->input().AddText("Robin\x01Sir \x05 of Loxley and Sherwood Forest\n");
    h->Step();
    EXPECT_FALSE(field->isFocused());
    const std::string kept = engine::PlayerPrefs::GetString(PlayerNameInput::prefPlayerNameString);
    EXPECT_EQ(kept, "Sir Robin of Loxley and ") << "24 characters at most";
    EXPECT_EQ(net::Network::NickName(), kept);

    ASSERT_TRUE(engine::FindObjectOfType<Launcher>()->connectButton->Press());
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && PlayerManager::localPlayerInstance; }));
    Peer marian;
    Join(marian, "Marian");
    ASSERT_NE(marian.other(), nullptr);
    // The kept name ends in a space as its 24th character; the opponent sees the 23 before it.
    EXPECT_EQ(marian.other()->NickName(), "Sir Robin of Loxley and") << "as the server cleaned it";

    // The next visit to the panel shows the kept name, ready to be changed.
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    h->Step();
    field = OpenPanel();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), kept);
    EXPECT_FALSE(field->placeholder->gameObject()->activeInHierarchy());
}

// The ellipsis counts towards the twelve, so a longer name keeps eleven characters. The accented
// case has 15 characters, and its first eleven take 14 bytes, so a cut by bytes would end too
// early or split a letter.
TEST(PlayerNameShown, TheHudShowsTwelveCharactersOfANameAndCutsALongerOneWithAnEllipsis) {
    const std::pair<const char*, const char*> cases[] = {
        {"Robin", "Robin"},
        {"", ""},
        {"Robin Loxley", "Robin Loxley"},                            // twelve: all of it
        {"Robin of Loxley", "Robin of Lo\u2026"},                    // eleven and the ellipsis
        {"\u0141\u00f3d\u017a Archer \u00e9\u00e8!", "\u0141\u00f3d\u017a Archer\u2026"},  // characters, not bytes
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(PlayerNameInput::Shown(name), shown) << name;
}

}  // namespace
}  // namespace duel_tests
