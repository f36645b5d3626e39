// The duel bot and a full-screen ad over the menu: it presses nothing under the ad, waits out the
// ad's countdown, closes it with its close button and only then goes on to the duel panel.
#include "app/duel_bot.h"
#include "runtime/ads/house_network.h"
#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

using namespace quiver;

TEST_F(DuelTest, TheBotClosesTheAdOverTheMenuOnceItsCountdownHasRunAndOnlyThenGoesOn) {
    ads::HouseContent content;
    content.units.push_back(ads::TestUnit(ads::AdFormat::AppOpen, "open"));  // three seconds long
    ads::HouseNetwork network(h->engine(), content, 1);
    ASSERT_TRUE(h->LoadScene(kMenuBuildIndex));
    h->Step();
    ads::FullScreenAdPtr ad;
    ads::AppOpenAd::Load("open", ads::ScreenOrientation::Landscape, {}, [&](ads::FullScreenAdPtr loaded, auto) { ad = loaded; });
    h->StepRealSeconds(0.5);
    ASSERT_TRUE(ad);
    ad->Show();
    h->Step();
    ASSERT_NE(network.showing(), nullptr);

    app::DuelBotOptions options;
    options.name = "Robin";
    app::DuelBot bot(h->engine(), options);
    const auto play = [&](double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            bot.BeforeFrame();
            h->Step();
        }
    };
    play(2.5);
    EXPECT_NE(network.showing(), nullptr) << "closed before its countdown ran";
    EXPECT_FALSE(Menu::instance->PVPMenu->activeSelf()) << "the duel panel was opened under the ad";
    EXPECT_FALSE(DuelEntry::pending());
    play(1.5);
    EXPECT_EQ(network.showing(), nullptr) << "the ad was not closed";
    EXPECT_TRUE(DuelEntry::pending()) << "with the ad gone the bot connects, paying the fee";
}

}  // namespace
}  // namespace duel_tests
