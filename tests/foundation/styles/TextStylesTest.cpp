/*
 * Checks the styles that write text into a node: a plain one that fills {variables} from contexts,
 * and two localizing ones that fill the key, look it up, and fill the result again. The fixture
 * supplies a label inside a panel with its own variables, a second context, and a localization
 * callback. That callback is global state, so the destructor resets it.
 */
#include "foundation/styles/TextStyles.h"

#include <gtest/gtest.h>

#include "foundation/styles/TMPLocalizeTextStyle.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/ViewInstance.h"

namespace Velloran::StyleComponents {
namespace {

class TextStylesTest : public ::testing::Test {
protected:
    TextStylesTest()
        : instance(hm::ui::ViewTemplate::Parse("Upgrade", R"({"root": {"type": "panel",
              "variables": {"level": "3", "state": "UPGRADE"},
              "children": [{"type": "text", "name": "label", "localize": true}]}})")) {
        extra.AddString("level", "99");  // the first context wins
        extra.AddString("price", "250");
        // The callback gets the key with its variables already filled: "BUTTON_{state}" arrives as
        // "BUTTON_UPGRADE". Its answer still holds {level} and {price}, which need the second
        // fill.
        hm::ui::Localization::SetCallback([](const hm::ui::TextBuilder& key) -> std::string {
            if (key.Text() == "BUTTON_UPGRADE") return "Upgrade to {level} for {price}";
            return "<" + key.Text() + ">";
        });
    }
    ~TextStylesTest() override { hm::ui::Localization::Reset(); }

    hm::ui::ViewNode& Label() { return *instance.FindNode("label"); }

    hm::ui::ViewInstance instance;
    hm::ui::ViewContext extra;
};

TEST_F(TextStylesTest, TextStyleFillsVariablesFromTheContextsInOrder) {
    TmpTextStyle style("label");
    style.target = &Label();
    style.context = &instance.RootContext();
    style.extraContexts = {&extra};
    style.styleNames = {"Default"};
    // {level} is in both contexts and takes 3 from the root, {price} is only in the extra one, and
    // {unknown} is in neither, so it stays as written.
    style.styleValues = {"Level {level}, {price} gold, {unknown}"};
    style.Apply("Default", false);
    EXPECT_EQ(Label().Text(), "Level 3, 250 gold, {unknown}");
    // The template turned localize on, so this shows that Apply turned it off.
    EXPECT_FALSE(Label().Localize()) << "the node shows the style's text as it is";
    EXPECT_EQ(Label().ShownText(), "Level 3, 250 gold, {unknown}");
}

TEST_F(TextStylesTest, LocalizeStylesFillLocalizeAndFillAgain) {
    TmpTextLocalizeStyle withAsset("label");
    BWK::Foundation::Scripts::Styles::TMPLocalizeTextStyle ownArraysOnly("label");
    // A generic lambda, so both style classes go through the same steps and must give the same
    // texts.
    auto runCase = [&](auto& style) {
        style.target = &Label();
        style.context = &instance.RootContext();
        style.extraContexts = {&extra};
        style.styleNames = {"Default", "Other"};
        style.styleValues = {"BUTTON_{state}", "MISSING_KEY"};
        style.Apply("Default", false);
        EXPECT_EQ(Label().Text(), "Upgrade to 3 for 250");
        EXPECT_FALSE(Label().Localize());
        style.Apply("Other", false);
        EXPECT_EQ(Label().Text(), "<MISSING_KEY>");
    };
    // The second run starts with the node as the first left it, showing "<MISSING_KEY>".
    runCase(withAsset);
    runCase(ownArraysOnly);
}

TEST_F(TextStylesTest, WithoutLocalizationCallbackTheKeyShows) {
    hm::ui::Localization::Reset();
    TmpTextLocalizeStyle style("label");
    // No context is set here; the key has no placeholders to fill.
    style.target = &Label();
    style.styleNames = {"Default"};
    style.styleValues = {"BUTTON_UPGRADE"};
    style.Apply(0);
    EXPECT_EQ(Label().Text(), "BUTTON_UPGRADE");
}

}  // namespace
}  // namespace Velloran::StyleComponents
