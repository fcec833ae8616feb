/*
 * Checks how a time style turns four text variables (days, hours, minutes, seconds) into a short
 * duration and sets it into a preset's text. The fixture points a style at the root node of a
 * small view; Show writes the variables, applies a preset and reads the node's text back. The
 * format strings are static and shared between styles, so the fixture resets them before and after
 * a test. FormatDuration is checked apart, since it starts from a count of seconds but uses the
 * same formats.
 */
#include "foundation/styles/TMPTimeTextStyle.h"

#include <gtest/gtest.h>

#include "platform/ui/views/ViewInstance.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

class TMPTimeTextStyleTest : public ::testing::Test {
protected:
    TMPTimeTextStyleTest()
        : instance(hm::ui::ViewTemplate::Parse("Offer", R"({"root": {"type": "text", "name": "timer",
              "variables": {"days": "0", "hours": "0", "minutes": "0", "seconds": "0", "offer": "Chest"}}})")),
          style("timer") {
        TMPTimeTextStyle::ResetFormats();
        style.target = &instance.Root();
        style.context = &instance.RootContext();
        style.variableDays = "days";
        style.variableHour = "hours";
        style.variableMinutes = "minutes";
        style.variableSeconds = "seconds";
        // Names and values pair up by index, so a test that writes styleValues[1] changes the
        // "Ends" preset.
        style.styleNames = {"Default", "Ends"};
        style.styleValues = {"<time>", "{offer} ends in <time>"};
    }
    ~TMPTimeTextStyleTest() override { TMPTimeTextStyle::ResetFormats(); }

    // The variables stay in the context between calls, so Show writes all four to leave nothing
    // over from the case before.
    std::string Show(const std::string& days, const std::string& hours, const std::string& minutes,
                     const std::string& seconds, const std::string& preset = "Default") {
        hm::ui::ViewContext& context = instance.RootContext();
        context.TrySetString("days", days);
        context.TrySetString("hours", hours);
        context.TrySetString("minutes", minutes);
        context.TrySetString("seconds", seconds);
        style.Apply(preset, false);
        return instance.Root().Text();
    }

    hm::ui::ViewInstance instance;
    TMPTimeTextStyle style;
};

TEST_F(TMPTimeTextStyleTest, PicksTheFormatByTheLargestPresentUnit) {
    struct Case {
        std::string days, hours, minutes, seconds, expected;
    };
    // The first unit that counts as present picks the format, and the next one is shown even at
    // zero: days "2" and hours "0" give "2D 0H", while minutes and seconds are dropped.
    const std::vector<Case> cases = {
        {"0", "5", "30", "0", "5H 30M"}, {"0", "0", "0", "0", "0S"},      {"2", "0", "0", "0", "2D 0H"},
        {"2", "5", "12", "9", "2D 5H"},  {"0", "0", "4", "30", "4M 30S"}, {"0", "0", "0", "42", "42S"},
        {" ", "", "", "7", "7S"},         // blank days and hours, empty minutes
        {"00", "1", "2", "3", "00D 1H"},  // only the exact text "0" is zero
        {"0", " ", " ", "3", " M 3S"},    // white-space minutes still count
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.days, c.hours, c.minutes, c.seconds), c.expected)
            << c.days << "/" << c.hours << "/" << c.minutes << "/" << c.seconds;
}

TEST_F(TMPTimeTextStyleTest, PutsTheDurationIntoThePresetAndFillsTheContext) {
    EXPECT_EQ(Show("2", "5", "0", "0", "Ends"), "Chest ends in 2D 5H");
    // The result name takes the place of "time" as the tag: <left> receives "1M 5S", and <time>
    // now stays as plain text.
    style.resultVariableName = "left";
    style.styleValues[1] = "<left> (<time>)";
    EXPECT_EQ(Show("0", "0", "1", "5", "Ends"), "1M 5S (<time>)");
}

TEST_F(TMPTimeTextStyleTest, AMissingVariableReadsNAAndCountsAsPresent) {
    // No "weeks" variable exists, so the days read "N/A". That text is not "0", so the days format
    // is chosen and hours "0" follow it.
    style.variableDays = "weeks";
    EXPECT_EQ(Show("0", "0", "0", "1"), "N/AD 0H");
    EXPECT_EQ(TMPTimeTextStyle::GetVariableAsString(instance.RootContext(), "weeks"), "N/A");
}

TEST_F(TMPTimeTextStyleTest, WithoutContextThePresetIsSetUnchanged) {
    // With no context there is nothing to read, so neither {offer} nor <time> is replaced.
    style.context = nullptr;
    style.styleValues[1] = "{offer} ends in <time>";
    style.Apply("Ends", false);
    EXPECT_EQ(instance.Root().Text(), "{offer} ends in <time>");
}

// A span of seconds shows only its leading units, in the shared formats.
TEST_F(TMPTimeTextStyleTest, ADurationShowsItsTwoLeadingUnits) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    // 97200 + 59 is one day (86400) and three hours (10800), and the 59 seconds are dropped.
    // Minutes and seconds in second place are padded to two digits, hours are not, and a negative
    // span reads as zero.
    const Case cases[] = {{30, "30s"},       {0, "0s"},          {-5, "0s"},          {59, "59s"},
                          {60, "1m 00s"},    {65, "1m 05s"},     {3599, "59m 59s"},   {3600, "1h 00m"},
                          {7800, "2h 10m"},  {86399, "23h 59m"}, {86400, "1d 0h"},    {97200 + 59, "1d 3h"},
                          {40 * 86400, "40d 0h"}};
    TMPTimeTextStyle::SetFormatDaysHours("<d>d <h>h");
    TMPTimeTextStyle::SetFormatHoursMinutes("<h>h <m>m");
    TMPTimeTextStyle::SetFormatMinutesSeconds("<m>m <s>s");
    TMPTimeTextStyle::SetFormatSeconds("<s>s");
    for (const Case& c : cases) EXPECT_EQ(TMPTimeTextStyle::FormatDuration(c.seconds), c.expected) << c.seconds;
    TMPTimeTextStyle::ResetFormats();
    // The padding comes from FormatDuration, not from the format: Show with seconds "5" gives "1M
    // 5S" under the same default.
    EXPECT_EQ(TMPTimeTextStyle::FormatDuration(65), "1M 05S") << "the defaults";
}

TEST_F(TMPTimeTextStyleTest, TheSharedFormatsServeEveryTimeStyle) {
    TMPTimeTextStyle::SetFormatHoursMinutes("<h>h <m>min");
    TMPTimeTextStyle::SetFormatSeconds("<s> s");
    EXPECT_EQ(Show("0", "5", "30", "0"), "5h 30min");
    EXPECT_EQ(Show("0", "0", "0", "9"), "9 s");
    TMPTimeTextStyle::ResetFormats();
    EXPECT_EQ(TMPTimeTextStyle::FormatHoursMinutes(), "<h>H <m>M");
}

}  // namespace
}  // namespace BWK::Foundation::Scripts::Styles
