/*
 * Checks how the text of an input script becomes a list of actions, and the message given for a
 * line that does not parse. Good text goes through InputScript::Parse and the actions' fields are
 * compared; bad text goes through ParseError, which turns the exception into a string. Load is
 * tested on real files in a temporary folder. The list comes out ordered by frame, not by line,
 * and one drag line yields several actions, so the order within the list is checked too.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "tests/support/TempDir.h"

namespace hm::app {
namespace {

using Kind = InputAction::Kind;

// Returns the message of a failed parse. Text that parses gives "(parsed)", which equals no
// expected message, so a bad line that is accepted fails the comparison; an exception of another
// type is not caught and fails the test as well.
std::string ParseError(const std::string& text) {
    try {
        InputScript::Parse(text, "play.txt");
    } catch (const core::FormatException& e) {
        return e.what();
    }
    return "(parsed)";
}

TEST(InputScript, ReadsEveryKindOfGoodLine) {
    const struct {
        const char* line;
        Kind kind;
        // Wider than 32 bits: 9000000000 has to come through whole.
        long long frame;
        const char* node;
        // Fractions and exponents are allowed in a position: 0.5 stays 0.5 and 1e2 is 100. A click
        // leaves both at 0.
        float x, y;
    } cases[] = {
        {"frame 1: click continueButton", Kind::Click, 1, "continueButton", 0, 0},
        {"frame 40:click ageSlider", Kind::Click, 40, "ageSlider", 0, 0},
        {"  frame\t7 :  click   policyToggle  ", Kind::Click, 7, "policyToggle", 0, 0},
        {"frame 12: tap 270 480", Kind::Tap, 12, "", 270, 480},
        {"frame 3: tap 0 0.5", Kind::Tap, 3, "", 0, 0.5f},
        {"frame 9000000000: tap 1e2 2", Kind::Tap, 9000000000LL, "", 100, 2},
        {"frame 5: click adsToggle\r", Kind::Click, 5, "adsToggle", 0, 0},  // a file written on Windows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const InputScript script = InputScript::Parse(c.line, "play.txt");
        ASSERT_EQ(script.Actions().size(), 1u);
        const InputAction& action = script.Actions().front();
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.frame, c.frame);
        EXPECT_EQ(action.line, 1);
        EXPECT_EQ(action.node, c.node);
        EXPECT_EQ(action.position.x, c.x);
        EXPECT_EQ(action.position.y, c.y);
    }
}

TEST(InputScript, ATypeNamesItsFieldAndItsText) {
    const InputScript script = InputScript::Parse("frame 8: type nameInput Rotgut", "play.txt");
    ASSERT_EQ(script.Actions().size(), 1u);
    EXPECT_EQ(script.Actions().front().kind, Kind::Type);
    EXPECT_EQ(script.Actions().front().node, "nameInput");
    EXPECT_EQ(script.Actions().front().text, "Rotgut");
    EXPECT_EQ(ParseError("\nframe 3: type nameInput"), "play.txt:2: type takes a node name and one word of text");
    // The text ends at a space, and a second word is an error rather than dropped.
    EXPECT_EQ(ParseError("\nframe 3: type nameInput two words"), "play.txt:2: type takes a node name and one word of text");
}

// Shared by the console cases of the bad-line table, which get this one message whatever is wrong
// with the argument.
constexpr const char* kConsoleShape =
    "play.txt:2: console takes open, close or an action's label in double quotes (console \"Add Gems (1K)\")";

TEST(InputScript, AConsoleLineOpensClosesOrRunsAnActionByItsLabel) {
    // Extra spaces around the quoted label are no part of it.
    const InputScript script = InputScript::Parse(
        "frame 2: console open\nframe 3: console  \"Add Gems (1K)\" \nframe 4: console close", "play.txt");
    ASSERT_EQ(script.Actions().size(), 3u);
    EXPECT_EQ(script.Actions()[0].kind, Kind::ConsoleOpen);
    EXPECT_EQ(script.Actions()[1].kind, Kind::ConsoleAction);
    EXPECT_EQ(script.Actions()[1].text, "Add Gems (1K)") << "spaces and brackets kept inside the quotes";
    EXPECT_EQ(script.Actions()[2].kind, Kind::ConsoleClose);
}

TEST(InputScript, AWaitNamesItsNodeAndItsMostFrames) {
    const InputScript script = InputScript::Parse("frame 8:  wait  playButton 600 ", "play.txt");
    ASSERT_EQ(script.Actions().size(), 1u);
    const InputAction& wait = script.Actions().front();
    EXPECT_EQ(wait.kind, Kind::Wait);
    EXPECT_EQ(wait.frame, 8);
    EXPECT_EQ(wait.node, "playButton");
    // The limit is a count of frames to wait, apart from `frame`, the one at which the wait
    // begins.
    EXPECT_EQ(wait.frames, 600);
}

// A drag is its press, one move a frame in even steps, and the release the frame after.
TEST(InputScript, ADragBecomesAPressMovesAndARelease) {
    const InputScript script = InputScript::Parse("frame 10: drag 100 200 140 100 4\nframe 12: wheel -2.5\nframe 14: wheel 3 60 70", "play.txt");
    // Four steps from (100, 200) to (140, 100) move by (10, -25) a frame, so the last move comes
    // in frame 14 and the release in 15, at the same point. Within frames 12 and 14 the drag's
    // move stands before the wheel because its line comes first in the file.
    const struct {
        Kind kind;
        long long frame;
        float x, y;
    } expected[] = {{Kind::Press, 10, 100, 200}, {Kind::Move, 11, 110, 175}, {Kind::Move, 12, 120, 150},
                    {Kind::Wheel, 12, 0, 0},     {Kind::Move, 13, 130, 125}, {Kind::Move, 14, 140, 100},
                    {Kind::Wheel, 14, 60, 70},   {Kind::Release, 15, 140, 100}};
    // Must hold before the loop, which indexes the actions by the expected count.
    ASSERT_EQ(script.Actions().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const InputAction& action = script.Actions()[i];
        EXPECT_EQ(action.kind, expected[i].kind);
        EXPECT_EQ(action.frame, expected[i].frame);
        EXPECT_FLOAT_EQ(action.position.x, expected[i].x);
        EXPECT_FLOAT_EQ(action.position.y, expected[i].y);
    }
    EXPECT_EQ(script.Actions()[3].notches, -2.5f);
    EXPECT_EQ(script.Actions()[3].line, 2);
    // Its position is 0 0 as well, so this flag is what tells a wheel without a point from one at
    // the corner.
    EXPECT_FALSE(script.Actions()[3].pointed);
    EXPECT_EQ(script.Actions()[6].notches, 3.0f);
    EXPECT_TRUE(script.Actions()[6].pointed) << "the wheel's pointer moves there first";
}

TEST(InputScript, BadLinesNameTheFileTheLineAndTheFault) {
    // The words are case-sensitive, as Frame, Click and Open show, and a # after an action is an
    // extra word: a comment needs a line of its own.
    const struct {
        // Counts are stricter than positions: steps and wait frames take plain whole numbers, so
        // 2.5 and 1e3 are refused there although a tap accepts 0.5 and 1e2.
        const char* line;
        // A number too large for its type gets the same message as one that is no number, with the
        // text quoted as written: 99999999999999999999 exceeds 64 bits, 1e300 exceeds a float.
        const char* error;
    } cases[] = {
        {"click continueButton", "play.txt:2: expected 'frame N: click NODE', 'frame N: tap X Y', "
                               "'frame N: drag X1 Y1 X2 Y2 STEPS', 'frame N: wheel NOTCHES [X Y]' or 'frame N: wait NODE FRAMES'"},
        {"Frame 3: click a", "play.txt:2: expected 'frame N: click NODE', 'frame N: tap X Y', "
                               "'frame N: drag X1 Y1 X2 Y2 STEPS', 'frame N: wheel NOTCHES [X Y]' or 'frame N: wait NODE FRAMES'"},
        {"frame: click a", "play.txt:2: the frame number is missing"},
        {"frame 0: click a", "play.txt:2: the frame must be a whole number from 1, not '0'"},
        {"frame -4: click a", "play.txt:2: the frame must be a whole number from 1, not '-4'"},
        {"frame 2.5: click a", "play.txt:2: the frame must be a whole number from 1, not '2.5'"},
        {"frame 99999999999999999999: click a",
         "play.txt:2: the frame must be a whole number from 1, not '99999999999999999999'"},
        {"frame 3 click a", "play.txt:2: expected ':' right after the frame number"},
        {"frame 3", "play.txt:2: expected ':' after the frame number"},
        {"frame 3:", "play.txt:2: expected click, tap, drag, wheel, wait, type or console after the ':'"},
        {"frame 3: press a", "play.txt:2: unknown action 'press' (click, tap, drag, wheel, wait, type or console)"},
        {"frame 3: Click a", "play.txt:2: unknown action 'Click' (click, tap, drag, wheel, wait, type or console)"},
        {"frame 3: click", "play.txt:2: click takes one node name"},
        {"frame 3: click okButton # the first", "play.txt:2: click takes one node name"},
        {"frame 3: tap 10", "play.txt:2: tap takes two numbers, X and Y (screen pixels)"},
        {"frame 3: tap 10 20 30", "play.txt:2: tap takes two numbers, X and Y (screen pixels)"},
        {"frame 3: tap ten 20", "play.txt:2: tap position 'ten' is not a number of pixels"},
        {"frame 3: tap 10 nan", "play.txt:2: tap position 'nan' is not a number of pixels"},
        {"frame 3: tap 1e300 5", "play.txt:2: tap position '1e300' is not a number of pixels"},
        {"frame 3: tap -1 5", "play.txt:2: tap position '-1' is off the screen (pixels count from 0)"},
        {"frame 3: drag 1 2 3 4", "play.txt:2: drag takes five numbers: X1 Y1 X2 Y2 (screen pixels) and the steps"},
        {"frame 3: drag 1 2 3 -4 5", "play.txt:2: drag position '-4' is off the screen (pixels count from 0)"},
        {"frame 3: drag 1 2 3 4 0", "play.txt:2: drag steps must be a whole number from 1 to 100000, not '0'"},
        {"frame 3: drag 1 2 3 4 2.5", "play.txt:2: drag steps must be a whole number from 1 to 100000, not '2.5'"},
        {"frame 3: wheel", "play.txt:2: wheel takes a number of notches, and optionally the pointer's X Y"},
        {"frame 3: wheel -2 100", "play.txt:2: wheel takes a number of notches, and optionally the pointer's X Y"},
        {"frame 3: wheel -2 100 -5", "play.txt:2: wheel position '-5' is off the screen (pixels count from 0)"},
        {"frame 3: wheel inf", "play.txt:2: wheel notches must be a number from -1000 to 1000, not 'inf'"},
        {"frame 3: wait okButton", "play.txt:2: wait takes a node name and the most frames to wait for it"},
        {"frame 3: wait 600", "play.txt:2: wait takes a node name and the most frames to wait for it"},
        {"frame 3: wait okButton 0", "play.txt:2: wait frames must be a whole number from 1 to 1000000, not '0'"},
        {"frame 3: wait okButton 1e3", "play.txt:2: wait frames must be a whole number from 1 to 1000000, not '1e3'"},
        {"frame 3: wait okButton 1000001",
         "play.txt:2: wait frames must be a whole number from 1 to 1000000, not '1000001'"},
        {"frame 3: console", kConsoleShape},
        {"frame 3: console Add Gems", kConsoleShape},
        {"frame 3: console \"\"", kConsoleShape},
        {"frame 3: console \"Add Gems", kConsoleShape},
        {"frame 3: console \"a\" \"b\"", kConsoleShape},
        {"frame 3: console Open", kConsoleShape},
    };
    // The comment line in front makes the bad line the second, so the 2 in the messages shows that
    // skipped lines are counted.
    for (const auto& c : cases) EXPECT_EQ(ParseError(std::string("# first line\n") + c.line + "\n"), c.error);
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndPlaysFramesInOrder) {
    const InputScript script = InputScript::Parse(
        "# answers the consent screen\n"
        "\n"
        "frame 30: click policyToggle\n"
        "   # indented comment\n"
        "frame 20: click agePlusButton\n"
        "frame 30: tap 5 6\n"
        "\t\n"
        "frame 20: click agePlusButton",  // no line break at the end
        "consent.txt");
    ASSERT_EQ(script.Actions().size(), 4u);
    std::vector<std::pair<long long, int>> order;
    for (const InputAction& action : script.Actions()) order.emplace_back(action.frame, action.line);
    // By frame; within a frame as the file has them.
    EXPECT_EQ(order, (std::vector<std::pair<long long, int>>{{20, 5}, {20, 8}, {30, 3}, {30, 6}}));
    EXPECT_EQ(script.FileName(), "consent.txt");
    // Empty text is a valid script with nothing to play.
    EXPECT_TRUE(InputScript::Parse("", "empty.txt").Actions().empty());
}

TEST(InputScript, LoadNamesAFileItCannotRead) {
    test::TempDir dir;
    { std::ofstream(dir / "good.txt") << "frame 2: click okButton\n"; }
    // The stream above was a temporary, so the file is written out and closed before it is read.
    EXPECT_EQ(InputScript::Load(dir / "good.txt").Actions().size(), 1u);
    // Load names the script by its full path, where Parse takes the name it is given.
    EXPECT_EQ(InputScript::Load(dir / "good.txt").FileName(), (dir / "good.txt").string());

    const struct {
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {dir / "missing.txt",
         (dir / "missing.txt").string() + ": cannot read the input script (No such file or directory)"},
        {dir.Path(), dir.Path().string() + ": is a folder, not an input script"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::Load(c.file);
            // Does not leave the test, so the next case still runs.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const core::FormatException& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace hm::app
