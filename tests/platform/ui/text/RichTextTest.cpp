/*
 * Pins down the text rules of the UI: how tags split a string into styled runs, how floats are
 * written, and how keys are localized. Parsing and writing are checked on plain values, while
 * localization goes through a global callback that its test has to reset.
 */
#include "platform/ui/text/RichText.h"

#include <gtest/gtest.h>

#include "platform/ui/text/Localization.h"
#include "platform/ui/text/TextBuilder.h"

namespace hm::ui {
namespace {

TEST(RichText, ParsesTheTagsTheScreensUse) {
    const auto runs = ParseRichText("+5 > <color=#8CF2B7>+7</color><size=200%>\xE2\x88\x9E</size>1<space=7>500<sprite index= 0>!");
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].text, "+5 > ");
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].text, "+7");
    // A colour of six digits gets full alpha, which is the low byte.
    EXPECT_EQ(runs[1].color, 0x8CF2B7FFu);
    EXPECT_EQ(runs[2].text, "\xE2\x88\x9E");
    EXPECT_FLOAT_EQ(runs[2].sizeScale, 2.0f);
    EXPECT_EQ(runs[3].text, "1");
    EXPECT_EQ(runs[4].kind, RichTextRun::Kind::Space);
    EXPECT_FLOAT_EQ(runs[4].space, 7.0f);
    EXPECT_EQ(runs[5].text, "500");
    EXPECT_EQ(runs[6].kind, RichTextRun::Kind::Sprite);
    EXPECT_EQ(runs[6].spriteIndex, 0);
    EXPECT_EQ(runs[7].text, "!");
    EXPECT_EQ(PlainText("<sprite index=2> failed: <color=#FF0000AA>x</color>"), "[sprite 2] failed: x");
}

TEST(RichText, MalformedTagsStayVisible) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // Only tags that parse are dropped from plain text: here a size lacks its percent sign, a
    // colour is a word, an index is negative and a closing tag has no opening one. The last case
    // is valid, as a colour may stay open to the end.
    const Case cases[] = {
        {"a<b", "a<b"},
        {"<color=red>x</color>", "<color=red>x</color>"},
        {"</size>", "</size>"},
        {"<size=50>y", "<size=50>y"},
        {"<sprite index=-1>", "<sprite index=-1>"},
        {"<bonus_zombies>", "<bonus_zombies>"},
        {"<color=#00FF00>open", "open"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainText(c.text), c.plain) << c.text;
}

TEST(TextBuilder, FloatWriterCutsAtSevenSignificantDigits) {
    struct Case {
        float value;
        int digits;
        bool keepZeros;
        const char* text;
    };
    // Decimals are cut, not rounded: -2.25 with one digit gives -2.2. Without keepZeros 0.001
    // shrinks to 0, and a value cut to zero loses its minus sign.
    const Case cases[] = {
        {1.239f, 2, false, "1.23"}, {99.5f, 1, false, "99.5"}, {1.5f, 2, true, "1.50"},  {12.3f, 1, true, "12.3"},
        {123.0f, 0, true, "123"},   {-2.25f, 1, true, "-2.2"}, {0.001f, 2, false, "0"}, {-0.001f, 2, true, "0.00"},
        {16777216.0f, 1, false, "16777220"},
    };
    for (const Case& c : cases) {
        TextBuilder builder;
        builder.AppendFloat(c.value, c.digits, c.keepZeros);
        EXPECT_EQ(builder.Text(), c.text) << c.value;
    }
}

TEST(Localization, CallbackReceivesTheKeyAndWithoutOneTheKeyShows) {
    // A callback left over from another test would change the first check.
    Localization::Reset();
    EXPECT_EQ(Localization::Localize("TIME_S"), "TIME_S");
    Localization::SetCallback([](const TextBuilder& key) { return key.Text() == "OK" ? std::string("Fine") : key.Text(); });
    EXPECT_EQ(Localization::Localize("OK"), "Fine");
    EXPECT_EQ(Localization::Localize("Other"), "Other");
    Localization::Reset();
}

}  // namespace
}  // namespace hm::ui
