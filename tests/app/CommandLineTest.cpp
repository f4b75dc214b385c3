/*
 * Checks how a list of argument strings becomes a CommandLine, without starting the game. Valid
 * lists go through CommandLine::Parse and the resulting fields are compared with the values given.
 * Lists with an unknown option, a missing value or a bad value are looped over, and each one has
 * to end in std::invalid_argument. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CommandLine.h"

using tessera::app::CommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
    // The pair values split at the x: "800x600" gives Width 800 and Height 600, and "100x7" gives
    // the pair (100, 7).
    const CommandLine line =
        CommandLine::Parse({"--headless", "--data-dir", "/tmp/d", "--frames", "12", "--screenshot", "out.png",
                            "--fixed-step", "0.02", "--size", "800x600", "--seed", "5", "--play",
                            "Nature/nature_01", "--difficulty", "Hard", "--grid", "100x7"});
    EXPECT_TRUE(line.Headless);
    EXPECT_EQ(line.DataDir->string(), "/tmp/d");
    EXPECT_EQ(*line.Frames, 12);
    EXPECT_EQ(line.Screenshot->string(), "out.png");
    EXPECT_FLOAT_EQ(*line.FixedStep, 0.02f);
    EXPECT_EQ(line.Width, 800);
    EXPECT_EQ(line.Height, 600);
    EXPECT_EQ(*line.Seed, 5u);
    EXPECT_EQ(*line.Play, "Nature/nature_01");
    EXPECT_EQ(line.Difficulty, "Hard");
    EXPECT_EQ(*line.Grid, std::make_pair(100, 7));
    // An empty list parses without an error and leaves "Easy", so the "Hard" above can only have
    // come from its argument.
    EXPECT_EQ(CommandLine::Parse({}).Difficulty, "Easy");
    EXPECT_TRUE(CommandLine::Parse({"--version"}).Version);
    EXPECT_FALSE(CommandLine::Parse({}).Version);
}

TEST(CommandLineTest, RefusesBadInputWithAMessage) {
    // Several cases sit just beside an accepted value: "hard" differs from "Hard" only in case,
    // and 101 and 0 columns lie either side of a range in which 100 passes.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--frames"},
                                                                  {"--frames", "ten"},
                                                                  {"--frames", "-1"},
                                                                  {"--size", "800"},
                                                                  {"--fixed-step", "0"},
                                                                  {"--play", "nature_01"},
                                                                  {"--play"},
                                                                  {"--difficulty", "hard"},
                                                                  {"--grid", "101x4"},
                                                                  {"--grid", "0x4"},
                                                                  {"--grid", "4"},
                                                                  {"--wat"}}) {
        // The message reads args[0], so a list added here needs at least one entry.
        EXPECT_THROW(CommandLine::Parse(args), std::invalid_argument) << args[0];
    }
}

TEST(CommandLineTest, ReadsTheScriptedPlayOptions) {
    const CommandLine line = CommandLine::Parse({"--input-script", "journey.txt", "--autoplay", "3"});
    EXPECT_EQ(line.InputScript->string(), "journey.txt");
    EXPECT_EQ(*line.Autoplay, 3);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--input-script"}, {"--autoplay", "0"}, {"--autoplay", "many"}}) {
        EXPECT_THROW(CommandLine::Parse(args), std::invalid_argument) << args[0];
    }
}
