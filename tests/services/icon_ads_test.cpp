// Promotion icons: successive icons take the promotions in turn, an icon opened before the images
// arrived shows its promotion the next time its screen opens, the pulse, and the icons placed in
// the menu's screens and the level's result dialogs.
#include "level/gameplay_script_handler.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/promotion_icon.h"
#include "services/pulse.h"
#include "store/constants.h"
#include "tests/services/promotion_fixture.h"

namespace services_test {
namespace {

// An icon picks its promotion when its screen opens, so these tests work by closing and opening
// screens. Each Screen is a canvas of its own, which keeps the icons apart while they draw on the
// hub's one list of promotions.
class PromotionIcons : public CrossPromotion {
protected:
    // A screen of its own with one icon, closed.
    GameObject* Screen(const std::string& name) {
        GameObject* canvas = quiver::ui::MakeCanvas(name);
        // Closed before the icon is added, so that building the screen does not count as opening
        // it and use up a promotion.
        canvas->SetActive(false);
        quiver::BuildPromotionIcon(canvas, quiver::ui::Place::Center({0, 0}, {160, 160}));
        return canvas;
    }
    void Reopen(GameObject* screen) {
        // Closing first makes this work from either state, since activating an active object
        // changes nothing. The step afterwards gives the icon a frame to act.
        screen->SetActive(false);
        screen->SetActive(true);
        h->Step();
    }
    // The promotion the icon under `holder` shows; "" while its image is hidden.
    std::string Shown(const std::string& holder) {
        // A mistyped holder also finds nothing and gives "", the same as a hidden icon. A visible
        // icon without a sprite gives "(no image)" instead, so the two cases stay distinct.
        GameObject* icon = h->Find(holder + "/PromoIcon/Icon");
        if (!icon) return "";
        const Image* image = icon->GetComponent<Image>();
        return image->sprite ? image->sprite->name : "(no image)";
    }
    int Count(const std::string& event) {
        // Reads the whole event file each time, so the count covers everything logged since the
        // test began, not just since the last call.
        const auto names = EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
    static void IconsOn(CSUtility& hub) { hub.EnableCrossPromoIcon = true; }
};

TEST_F(PromotionIcons, SuccessiveIconsTakeThePromotionsInTurnAndAPressOpensTheOneShown) {
    expected = 2;
    BootWith(R"({"iconAdsdata": [)" + Entry("first", "/img/first.png") + "," + Entry("slow", "/img/slow.png") + "]}", IconsOn);
    ASSERT_EQ(hub().IconCPFinalData.size(), 2u);
    GameObject* a = Screen("A");
    GameObject* b = Screen("B");
    // The turn is shared between icons, not kept by each. The openings are A, B, A, so A's second
    // opening is the third overall and wraps round to "first".
    Reopen(a);
    EXPECT_EQ(Shown("A"), "first");
    Reopen(b);
    EXPECT_EQ(Shown("B"), "slow");
    Reopen(a);
    EXPECT_EQ(Shown("A"), "first") << "after the last promotion the first comes again";
    EXPECT_EQ(Count("CP_Icon_first_Shown"), 2);
    EXPECT_EQ(Count("CP_Icon_slow_Shown"), 1);

    // The last promotion handed out was "first", to A, yet B's press must open "slow". The icon
    // therefore has to remember its own promotion and not ask the hub for the current one.
    ASSERT_TRUE(h->Press("B/PromoIcon/Icon"));
    EXPECT_EQ(h->app().openedUrls, std::vector<std::string>{"https://quiver.example/store/details?id=com.example.slow"});
    EXPECT_EQ(Count("CP_Icon_slow_Clicked"), 1);
    EXPECT_FALSE(hub().CPisBeingShown) << "an icon opens the store, not the full-screen promotion";
}

TEST_F(PromotionIcons, AnIconOpenedBeforeTheImagesArrivedShowsItsPromotionTheNextTimeItsScreenOpens) {
    expected = 1;
    BootHub(R"({"iconAdsdata": [)" + Entry("first", "/img/first.png") + "]}", IconsOn);
    GameObject* a = Screen("A");
    Reopen(a);
    EXPECT_EQ(Shown("A"), "");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: CP Icon Data is Null. Returning"));
    // A hidden icon cannot be pressed, so it cannot open the store without a promotion.
    ASSERT_FALSE(h->Press("A/PromoIcon/Icon"));

    StartAdsAndWaitForImages();
    ASSERT_EQ(hub().IconCPFinalData.size(), 1u);
    EXPECT_EQ(Shown("A"), "") << "the open screen keeps its hidden icon";
    Reopen(a);
    EXPECT_EQ(Shown("A"), "first");
    // The first opening found no data and logged nothing, so only the second one counts.
    EXPECT_EQ(Count("CP_Icon_first_Shown"), 1);
}

TEST_F(PromotionIcons, SwitchedOffIconsHide) {
    expected = 1;
    // IconsOn is left out here. The images still arrive, as the next check shows, so it is the
    // switch that hides the icon and not a lack of data.
    BootWith(R"({"iconAdsdata": [)" + Entry("first", "/img/first.png") + "]}");
    ASSERT_EQ(hub().IconCPFinalData.size(), 1u);
    Reopen(Screen("A"));
    EXPECT_EQ(Shown("A"), "");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: CP Icon Ads are disabled. Hiding the icon."));
    EXPECT_EQ(Count("CP_Icon_first_Shown"), 0);
}

TEST_F(PromotionIcons, IconsStandInTheMenusScreensAndTheLevelsResultDialogs) {
    expected = 2;
    BootWith(R"({"iconAdsdata": [)" + Entry("first", "/img/first.png") + "," + Entry("slow", "/img/slow.png") + "]}", IconsOn);
    ASSERT_EQ(hub().IconCPFinalData.size(), 2u);
    // Stored before the menu loads, because the steps below go straight to the main menu's Play
    // button.
    PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1);
    h->RegisterScene(quiver::kMenuBuildIndex, quiver::kMenuSceneName, [] { quiver::BuildMenuScene(); });
    h->RegisterScene(quiver::kLevelBuildIndex, quiver::kLevelSceneName,
                     [] { quiver::BuildLevelScene(quiver::DefaultLevelSceneOptions()); });

    ASSERT_TRUE(h->LoadScene(quiver::kMenuBuildIndex));
    h->Step();
    // From here to the end the icons show first, slow, first, slow. The turn carries on from the
    // menu into the level, so loading a scene does not restart it.
    EXPECT_EQ(Shown("MenuCanvas/MainMenu"), "first");
    ASSERT_TRUE(h->Press("MenuCanvas/MainMenu/Play"));
    ASSERT_TRUE(h->Press("MenuCanvas/ModeSelection/Bow"));
    h->Step();
    EXPECT_EQ(Shown("MenuCanvas/LevelSelection"), "slow");

    ASSERT_TRUE(h->LoadScene(quiver::kLevelBuildIndex));
    h->Step();
    quiver::Gameplay_Script_Handler* gsh = quiver::Gameplay_Script_Handler::gsh.get();
    ASSERT_NE(gsh, nullptr);
    // The dialogs are opened directly, without playing a level, because opening is all the icon
    // reacts to.
    gsh->level_complete->SetActive(true);
    h->Step();
    EXPECT_EQ(Shown("Dialog Canvas/Level Complete"), "first");
    gsh->level_complete->SetActive(false);
    gsh->level_fail->SetActive(true);
    h->Step();
    EXPECT_EQ(Shown("Dialog Canvas/Level Failed"), "slow");
}

// The pulse steps by frames: the first shrinks, it turns below 0.9 and above 1.0, and a hidden
// button starts again from 1 going the way it went.
TEST(Pulse, BreathesBetweenAboutPointEightNineAndOnePointZeroOneAFrameAtATime) {
    testing_support::Harness h;
    quiver::InstallButtonAnimation* pulse = nullptr;
    h.RegisterScene(0, "S", [&pulse] { pulse = GameObject::Create("Install")->AddComponent<quiver::InstallButtonAnimation>(); });
    ASSERT_TRUE(h.LoadScene(0));
    h.Step();
    // One frame moves the scale by 0.01, from 1 to 0.99. The z scale is 0 because only x and y
    // follow the pulse.
    EXPECT_NEAR(pulse->scale, 0.99f, 1e-4f);
    EXPECT_NEAR(pulse->transform().localScale.x, 0.99f, 1e-4f);
    EXPECT_EQ(pulse->transform().localScale.z, 0.f);
    float low = 1, high = 0;
    int turns = 0;
    bool growing = pulse->tempFlag;
    for (int i = 0; i < 120; ++i) {
        h.Step();
        low = std::min(low, pulse->scale);
        high = std::max(high, pulse->scale);
        if (pulse->tempFlag != growing) ++turns, growing = pulse->tempFlag;
        ASSERT_EQ(pulse->transform().localScale.x, pulse->scale);
        ASSERT_EQ(pulse->transform().localScale.y, pulse->scale);
    }
    // The direction changes only once the scale has passed a limit, so each end overshoots by one
    // step: 0.9 less 0.01 is 0.89, and 1.0 plus 0.01 is 1.01.
    EXPECT_NEAR(low, 0.89f, 0.002f);
    EXPECT_NEAR(high, 1.01f, 0.002f);
    EXPECT_GE(turns, 9) << "about 22 frames a breath";

    // Steps on until the pulse is growing. A new pulse starts by shrinking, so hiding it in this
    // phase is what tells a kept direction from a reset one: the next frame gives 1.01 if kept and
    // 0.99 if reset.
    for (int i = 0; i < 200 && !pulse->tempFlag; ++i) h.Step();
    ASSERT_TRUE(pulse->tempFlag);
    pulse->gameObject()->SetActive(false);
    // Checked without stepping a frame, so the scale has to be reset by the hiding itself.
    EXPECT_EQ(pulse->scale, 1.f);
    EXPECT_EQ(pulse->transform().localScale.x, 1.f);
    pulse->gameObject()->SetActive(true);
    h.Step();
    EXPECT_NEAR(pulse->scale, 1.01f, 1e-4f) << "it goes on growing";
}

}  // namespace
}  // namespace services_test
