// The input script's text: every command read as written, and each kind of mistake named with
// its line before anything runs.
#include <gtest/gtest.h>

#include "app/InputScript.h"

using namespace tessera::app;

// The steps are checked by their index, so a line added in the middle of the script shifts every
// check after it.
TEST(InputScriptTest, ReadsEveryCommand) {
    const InputScript script = InputScript::Parse(
        "# a journey\n"
        "\n"
        "wait 30\n"
        "wait 1.5s   # seconds\n"
        "wait-until MainMenuScreen/Ready/Play 20s\n"
        "wait-while LevelView/Loader\n"
        "expect LevelsScreen\n"
        "move 10 20\n"
        "down 50% 25%\n"
        "up\n"
        "tap @LevelsScreen/Categories/#1\n"
        "drag 1 2 3 4 8\n"
        "key escape\n"
        "wheel -2\n"
        "screenshot shot.png\n"
        "place-piece 3\n"
        "place-next\n"
        "solve\n"
        "quit\n");
    const auto& steps = script.Steps();
    // The script has 19 lines, but the comment and the blank line give no step, which leaves 17.
    // This must be an ASSERT, since the checks below index into the list.
    ASSERT_EQ(steps.size(), 17u);
    EXPECT_EQ(steps[0].Command, ScriptCommand::WaitFrames);
    EXPECT_EQ(steps[0].Count, 30);
    EXPECT_EQ(steps[0].Line, 3);
    EXPECT_EQ(steps[1].Command, ScriptCommand::WaitSeconds);
    // The "s" suffix makes the wait one of seconds rather than frames, and the comment after it is
    // dropped.
    EXPECT_DOUBLE_EQ(steps[1].Seconds, 1.5);
    EXPECT_EQ(steps[2].Command, ScriptCommand::WaitUntilShown);
    EXPECT_EQ(steps[2].Text, "MainMenuScreen/Ready/Play");
    EXPECT_DOUBLE_EQ(steps[2].Seconds, 20.0);
    EXPECT_EQ(steps[3].Command, ScriptCommand::WaitWhileShown);
    // The script gives no limit here, unlike the 20s above, so the default applies.
    EXPECT_DOUBLE_EQ(steps[3].Seconds, InputScript::DefaultWaitLimitSeconds);
    EXPECT_EQ(steps[4].Command, ScriptCommand::ExpectShown);
    EXPECT_EQ(steps[5].Command, ScriptCommand::Move);
    EXPECT_FLOAT_EQ(steps[5].From->X.Value, 10.0f);
    EXPECT_FALSE(steps[5].From->X.Relative);
    EXPECT_TRUE(steps[6].From->X.Relative);
    // A percentage is kept as a fraction with Relative set: 25% becomes 0.25, while a plain 10
    // stays 10.
    EXPECT_FLOAT_EQ(steps[6].From->Y.Value, 0.25f);
    EXPECT_EQ(steps[7].Command, ScriptCommand::Up);
    EXPECT_FALSE(steps[7].From.has_value());
    // The @ is taken off, and the # inside the path does not start a comment.
    EXPECT_EQ(steps[8].From->Object, "LevelsScreen/Categories/#1");
    EXPECT_EQ(steps[9].Command, ScriptCommand::Drag);
    EXPECT_FLOAT_EQ(steps[9].To->Y.Value, 4.0f);
    EXPECT_EQ(steps[9].Count, 8);
    EXPECT_EQ(steps[10].Text, "escape");
    EXPECT_FLOAT_EQ(steps[11].Amount, -2.0f);
    EXPECT_EQ(steps[12].Text, "shot.png");
    EXPECT_EQ(steps[13].Command, ScriptCommand::PlacePiece);
    EXPECT_EQ(steps[13].Count, 3);
    EXPECT_EQ(steps[14].Command, ScriptCommand::PlaceNext);
    EXPECT_EQ(steps[15].Command, ScriptCommand::Solve);
    EXPECT_EQ(steps[16].Command, ScriptCommand::Quit);
}

// An object's path is a whole point by itself, so "0 0 @A/B" already holds both ends of the drag
// and no frame count.
TEST(InputScriptTest, ADragWithoutFramesTakesTheDefault) {
    EXPECT_EQ(InputScript::Parse("drag 0 0 @A/B").Steps()[0].Count, InputScript::DefaultDragFrames);
}

// Line is the line expected to be blamed, counted from 1; Says is only a fragment of the message.
struct BadLine {
    const char* Text;
    int Line;
    const char* Says;
};

class InputScriptErrorTest : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrorTest, NamesTheLineAndTheMistake) {
    const BadLine& bad = GetParam();
    try {
        InputScript::Parse(bad.Text);
        // Reached only when Parse accepts the bad text; FAIL records the failure and returns.
        FAIL() << "no error for: " << bad.Text;
    } catch (const InputScriptError& error) {
        EXPECT_EQ(error.Line(), bad.Line);
        EXPECT_NE(std::string(error.what()).find(bad.Says), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("line " + std::to_string(bad.Line)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, InputScriptErrorTest,
    testing::Values(BadLine{"wait 1\njump 3 4\n", 2, "unknown command 'jump'"},
                    BadLine{"wait soon\n", 1, "must be a number"},
                    BadLine{"wait -3\n", 1, "can't be negative"},
                    BadLine{"\n\ntap 10\n", 3, "needs a point's Y"},
                    BadLine{"tap\n", 1, "needs a point"},
                    BadLine{"move 1 2 3\n", 1, "unexpected '3'"},
                    BadLine{"drag 1 2 3 4 0\n", 1, "at least 1 frame"},
                    BadLine{"key space\n", 1, "unknown key 'space'"},
                    BadLine{"tap @\n", 1, "needs an object's path"},
                    BadLine{"down 10% x%\n", 1, "must be a number"},
                    BadLine{"place-piece -1\n", 1, "can't be negative"},
                    BadLine{"screenshot\n", 1, "needs a file name"}));

// Script lines start at 1, so 0 marks an error that belongs to no line.
TEST(InputScriptTest, AFileThatCantBeReadIsAnErrorOfLineZero) {
    try {
        InputScript::Load("/nonexistent/script.txt");
        FAIL();
    } catch (const InputScriptError& error) {
        EXPECT_EQ(error.Line(), 0);
    }
}
