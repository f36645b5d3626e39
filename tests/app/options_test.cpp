/*
 * Hands argument lists straight to ParseOptions, without starting the game, and checks either the
 * options it fills in or the error text it returns. An empty error means the list was accepted, so
 * the tests of valid flags assert that before they look at the options.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using quiver::app::ParseOptions;

namespace {

TEST(Options, ReadTheFlagsOfAHeadlessRun) {
    auto r = ParseOptions({"--headless", "--data-dir", "/tmp/q", "--frames", "120", "--seed", "7", "--fps", "30",
                           "--script", "s.txt", "--dump-ui", "--scene", "Main Menu Forest", "--size", "1920x1080"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/q");
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.script, "s.txt");
    EXPECT_TRUE(r.options.dumpUi);
    EXPECT_EQ(r.options.scene, "Main Menu Forest");
    EXPECT_EQ(r.options.width, 1920);
    // Without the flag, quality holds no value at all, which differs from Auto, the value that an
    // explicit "auto" gives.
    EXPECT_FALSE(r.options.quality);
    EXPECT_FALSE(r.options.stats);
}

TEST(Options, QualityPresetAndStatistics) {
    // The capital letter is deliberate input: the messages below spell the preset "ultra", and
    // this form must be accepted as well.
    auto r = ParseOptions({"--quality", "Ultra", "--stats"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.quality, engine::QualityPreset::Ultra);
    EXPECT_TRUE(r.options.stats);
    EXPECT_EQ(ParseOptions({"--quality", "auto"}).options.quality, engine::QualityPreset::Auto);
}

// A flag at the end of the list lacks its value and gets the plain message, while an unusable
// value is quoted back. "nan" and "inf" matter because common number parsers accept them, and NaN
// compares false with both 1 and 1000, so a check for too small or too large alone would let it
// through.
TEST(Options, RefuseWhatTheyCannotUse) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not \"ten\""},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, not \"-3\""},
        {{"--fps", "0"}, "--fps needs a number from 1 to 1000, not \"0\""},
        {{"--fps", "nan"}, "--fps needs a number from 1 to 1000, not \"nan\""},
        {{"--fps", "inf"}, "--fps needs a number from 1 to 1000, not \"inf\""},
        {{"--data-dir", ""}, "--data-dir needs a directory, not an empty value"},
        {{"--script", ""}, "--script needs a file, not an empty value"},
        {{"--size", "big"}, "--size needs WIDTHxHEIGHT such as 1280x720, not \"big\""},
        {{"--warp"}, "unknown option \"--warp\" (see --help)"},
        {{"--check", "--mode", "0", "--level", "1"}, "--check goes with --autoplay"},
        {{"--consent", "maybe"}, "--consent needs yes or no, not \"maybe\""},
        {{"--quality", "best"}, "--quality needs low, medium, high, ultra or auto, not \"best\""},
        {{"--quality"}, "--quality needs low, medium, high, ultra or auto"},
    };
    // The whole text is compared, so any rewording of a message has to be made here as well.
    for (auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args.front();
}

}  // namespace
