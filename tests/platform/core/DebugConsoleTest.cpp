/*
 * Checks a process-wide registry of typed, named variables and named actions. Variables can be set
 * by value or from text, and both routes notify the same change callbacks. Actions are run by
 * name, with some reserved for an explicit click. As the registry is static, the fixture empties
 * it around each test so that names and types from one cannot collide with another.
 */
#include "platform/core/DebugConsole.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::core {
namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    // Resetting before as well as after also protects these tests from entries left by other tests
    // in the same process.
    void SetUp() override { DebugConsole::ResetForTests(); }
    void TearDown() override { DebugConsole::ResetForTests(); }
};

TEST_F(DebugConsoleTest, TextIsReadStrictlyPerTypeAndRefusedTextChangesNothing) {
    DebugConsole::BoolVariable("b", false);
    DebugConsole::StringVariable("s", "x");
    DebugConsole::FloatVariable("f", 1.0f);
    DebugConsole::IntVariable("i", 7);
    // Cases run in order against the same four variables, so after a refusal `shown` is the text
    // left by the last accepted case. "NaN" leaves "0.25" in place, for instance.
    struct Case {
        const char* name;
        const char* text;
        bool accepted;
        const char* shown;  // the variable's text afterwards
    };
    // Booleans take only the lower-case words, floats must be finite and use a point, and integers
    // must be whole and fit their type. Empty text is a valid string but not a valid number.
    const Case cases[] = {
        {"b", "true", true, "true"},     {"b", "1", false, "true"},      {"b", "True", false, "true"},
        {"s", "", true, ""},             {"s", "a b", true, "a b"},      {"f", "0.25", true, "0.25"},
        {"f", "NaN", false, "0.25"},     {"f", "1e40", false, "0.25"},   {"f", "2,5", false, "0.25"},
        {"i", "-3", true, "-3"},         {"i", "1.5", false, "-3"},      {"i", "", false, "-3"},
        {"i", "99999999999", false, "-3"},
    };
    for (const Case& c : cases) {
        DebugConsole::Variable* variable = DebugConsole::FindVariable(c.name);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->SetText(c.text), c.accepted) << c.name << " <- '" << c.text << "'";
        EXPECT_EQ(variable->Text(), c.shown) << c.name << " <- '" << c.text << "'";
    }
}

TEST_F(DebugConsoleTest, ChangeCallbacksRunOncePerChangeAndAThrowingOneDoesNotStopTheOthers) {
    auto& scale = DebugConsole::FloatVariable("Time Scale", 1.0f);
    std::vector<float> seen;
    // The throwing callback is registered first, so the recorder hears anything only if the
    // failure is contained and logged.
    Connection failing = scale.OnChanged([](const float&) { throw std::runtime_error("boom"); });
    Connection recording = scale.OnChanged([&](const float& value) { seen.push_back(value); });
    ScopedLogCapture log;
    scale.SetValue(1.0f);  // equal: no change
    scale.SetValue(0.0f);
    scale.SetValue(0.0f);
    // Setting from text takes the same path as setting a value. Of the four changes tried so far,
    // two equal the current value, which leaves 0 and 1 in `seen`.
    EXPECT_TRUE(scale.SetText("1"));
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(log->ContainsFragment("boom"));
    recording.Reset();
    scale.SetValue(2.0f);
    EXPECT_EQ(seen.size(), 2u) << "a reset connection hears nothing";
}

TEST_F(DebugConsoleTest, AVariableIsMadeOncePerNameAndANameKeepsItsType) {
    auto& level = DebugConsole::IntVariable("Level Number", 1);
    level.SetValue(5);
    // Asking again returns the same object, so references held by callers stay usable and the
    // current 5 is not reset to 1.
    EXPECT_EQ(&DebugConsole::IntVariable("Level Number", 1), &level);
    EXPECT_EQ(level.Value(), 5) << "the default applies only when it is made";
    EXPECT_EQ(DebugConsole::FindIntVariable("Level Number"), &level);
    EXPECT_TRUE(level.Stored());
    // A second type under a taken name throws, whereas the typed find below reports a mismatch
    // with null.
    EXPECT_THROW(DebugConsole::BoolVariable("Level Number", true), InvalidOperationException);
    auto& flag = DebugConsole::BoolVariable("Flag", false);
    EXPECT_EQ(DebugConsole::FindIntVariable("Flag"), nullptr) << "not an int";
    EXPECT_EQ(DebugConsole::Variables(), (std::vector<DebugConsole::Variable*>{&level, &flag})) << "in the order made";
}

TEST_F(DebugConsoleTest, ActionsKeepTheirFirstPlaceAndClickOnlyOnesRunOnlyWhenClicked) {
    std::vector<std::string> ran;
    DebugConsole::RegisterAction("A", [&] { ran.push_back("A1"); });
    DebugConsole::RegisterAction("Block", [&] { ran.push_back("Block"); }, {.clickOnly = true});
    // Registering a taken name replaces the callback but keeps its position, so "A" still comes
    // before "Block" and only A2 ever runs.
    DebugConsole::RegisterAction("A", [&] { ran.push_back("A2"); });
    EXPECT_EQ(DebugConsole::ActionNames(), (std::vector<std::string>{"A", "Block"}));
    EXPECT_TRUE(DebugConsole::Invoke("A"));
    // A click-only action and an unknown name both give false here; `IsClickOnly` tells them
    // apart.
    EXPECT_FALSE(DebugConsole::Invoke("Block"));
    EXPECT_FALSE(DebugConsole::Invoke("None"));
    EXPECT_TRUE(DebugConsole::IsClickOnly("Block"));
    EXPECT_TRUE(DebugConsole::Click("Block"));
    EXPECT_EQ(ran, (std::vector<std::string>{"A2", "Block"}));
}

}  // namespace
}  // namespace hm::core
