// What the level controller sets around the play: day and night weather, the low-memory switch for
// shadows and dust, and the enemies' AI switched off by a pause and on again by the resume.
#include "level_fixture.h"

namespace level_test {
namespace {

TEST_F(LevelTest, DayAndNightSetSkyAmbientLightsFogAndAmbience) {
    Play(0, 0);
    Gameplay_Script_Handler& g = gsh();
    // The four passes go night, day, night, day, so each one has to undo what the pass before it
    // set.
    for (const bool musicOn : {true, false}) {
        // The music setting is stored before the weather is set, since the mute flag is checked
        // right after SetWeather with no frame in between.
        Constants::SetMusicStatus(musicOn ? 1 : 0);
        for (const bool day : {false, true}) {
            SCOPED_TRACE(std::string(day ? "day" : "night") + (musicOn ? ", music on" : ", music off"));
            g.SetWeather(day);
            EXPECT_EQ(RenderSettings::skybox, day ? g.daySkybox : g.nightSkybox);
            EXPECT_EQ(RenderSettings::ambientLight, day ? g.dayColor : g.nightColor);
            EXPECT_EQ(g.dayLight->gameObject()->activeSelf(), day);
            EXPECT_EQ(g.dayLight->enabled(), day);
            EXPECT_EQ(g.nightLight->gameObject()->activeSelf(), !day);
            EXPECT_EQ(RenderSettings::fog, !day);
            EXPECT_EQ(RenderSettings::fogColor, g.NightFogColor);  // in both cases
            EXPECT_FLOAT_EQ(RenderSettings::fogDensity, g.NightFogIntensity);
            EXPECT_EQ(g.ambianceSource->clip, day ? g.daySound : g.nightSound);
            EXPECT_TRUE(g.ambianceSource->loop);
            // With the music off the ambience still plays and is only muted.
            EXPECT_TRUE(g.ambianceSource->isPlaying());
            EXPECT_EQ(g.ambianceSource->mute, !musicOn);
        }
    }
    // If the day and night assets were equal, the comparisons above would hold whichever one had
    // been chosen.
    EXPECT_NE(g.daySound, g.nightSound);
    EXPECT_NE(g.dayColor, g.nightColor);
}

TEST_F(LevelTest, ShadowsAndDustAreOffAtOrBelowTheMemoryThreshold) {
    const struct {
        int memoryMB;
        // True where shadows and dust are expected. The cases stand on both sides of the limit:
        // 2600 MB still counts as low, 2601 MB does not.
        bool rich;
    } cases[] = {{2600, false}, {1024, false}, {2601, true}, {16000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        // The memory size is set before the level is loaded again, so each case sees a scene built
        // under its own value.
        h.app().memoryMB = c.memoryMB;
        Play(0, 0);
        EXPECT_EQ(gsh().dayLight->shadows, c.rich ? LightShadows::Soft : LightShadows::None);
        // Without this the loop below would pass on an empty list.
        ASSERT_FALSE(gsh().dustParticles.empty());
        for (GameObject* dust : gsh().dustParticles) EXPECT_EQ(dust->activeSelf(), c.rich);
    }
}

TEST_F(LevelTest, PauseSwitchesTheEnemiesAIOffAndResumeOnAgain) {
    Play(0, 0);
    StartPlaying();
    const auto ais = model().Enemies->GetComponentsInChildren<fps::EnemyAI>();
    ASSERT_FALSE(ais.empty());
    // Cleared by hand, so that the true value checked after the resume can only have been set
    // since.
    for (fps::EnemyAI* ai : ais) ai->spawned = false;
    ASSERT_TRUE(h.Press("Main Canvas/HUD/Pause"));
    for (fps::EnemyAI* ai : ais) EXPECT_FALSE(ai->enabled()) << "paused";
    EXPECT_FALSE(gsh().player->enabled());
    // Real seconds, because the pause brings the game clock to a stop.
    h.StepRealSeconds(1);
    gsh().ResumeGP();
    for (fps::EnemyAI* ai : ais) {
        EXPECT_TRUE(ai->enabled()) << "resumed";
        EXPECT_TRUE(ai->spawned);
    }
    EXPECT_TRUE(gsh().player->enabled());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace level_test
