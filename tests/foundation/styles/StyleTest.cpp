/*
 * Checks how a style turns a preset name into a value on its target. The name is looked up in the
 * name list and its index picks from the value list, both taken from the asset when one is set. An
 * unknown name falls back to the first preset, while an index without a value changes nothing;
 * both are logged. The last test covers whether a surrounding reaction tracks what a style reads
 * while it applies.
 */
#include "foundation/styles/Style.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/styles/NodeStyles.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/views/ViewInstance.h"

namespace Velloran::StyleComponents {
namespace {

using hm::core::LogLevel;
using hm::ui::Color;

constexpr Color kGrey = Color::Rgba(0.5f, 0.5f, 0.5f);
constexpr Color kGreen = Color::Rgba(0, 1, 0);
constexpr Color kRed = Color::Rgba(1, 0, 0);

class StyleTest : public ::testing::Test {
protected:
    StyleTest()
        : instance(hm::ui::ViewTemplate::Parse("Card", R"({"root": {"type": "image", "name": "obj"}})")), style("obj") {
        style.target = &instance.Root();
        style.styleNames = {"Default", "Active", "Completed"};
        // The lists differ in length on purpose of the tests below: "Completed" is index 2, but
        // values exist for 0 and 1 alone.
        style.styleValues = {kGrey, kGreen};  // "Completed" has no value
    }

    // Gives transparent until a colour has been applied, which differs from the three test
    // colours.
    Color Shown() const { return instance.Root().GetColor().value_or(Color::Transparent()); }

    hm::ui::ViewInstance instance;
    ImageColorStyle style;
    hm::core::ScopedLogCapture log;
};

TEST_F(StyleTest, AppliesThePresetOfTheFirstMatchingName) {
    style.styleNames = {"Default", "Active", "Active"};
    style.styleValues = {kGrey, kGreen, kRed};
    style.Apply("Active", false);
    EXPECT_EQ(Shown(), kGreen);
    // The lookup finds nothing and falls back to the first preset, so the colour goes from green
    // to grey.
    style.Apply("active", false);  // names are case-sensitive
    EXPECT_EQ(Shown(), kGrey);
}

TEST_F(StyleTest, UnknownNameLogsAndAppliesTheFirstPreset) {
    style.Apply("Active", false);
    style.Apply("Missing", false);
    EXPECT_EQ(Shown(), kGrey);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with name 'Missing' at 'obj'"));
    EXPECT_EQ(log->Records().size(), 1u);
}

TEST_F(StyleTest, NameWithoutValueLogsTheBadIndexAndChangesNothing) {
    style.Apply("Active", false);
    // The name is known, so there is no fallback to grey as for an unknown one: index 2 is out of
    // range and green stays.
    style.Apply("Completed", false);
    EXPECT_EQ(Shown(), kGreen);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with index '2' at 'obj'"));
    style.Apply(-1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with index '-1' at 'obj'"));
    EXPECT_EQ(Shown(), kGreen);
}

TEST_F(StyleTest, DisabledStyleIgnoresApplyByNameSilently) {
    style.SetEnabled(false);
    style.Apply("Active", false);
    // On an enabled style this name would log an error, so the empty log shows that the enabled
    // check comes before the lookup.
    style.Apply("Missing", false);
    EXPECT_FALSE(instance.Root().GetColor().has_value());
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(StyleTest, MissingTargetIsLoggedAndNothingElseHappens) {
    style.target = nullptr;
    style.Apply("Active", false);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Style target is null on 'obj'"));
    // A single record means that applying stops at the missing target.
    EXPECT_EQ(log->Records().size(), 1u);
}

TEST_F(StyleTest, AnAssetReplacesTheOwnNamesAndValues) {
    auto asset = std::make_shared<StyleAssets::ColorStyleAsset>();
    asset->styleNames = {"Locked", "Default"};
    asset->styleValues = {kRed, kGreen};
    style.asset = asset;
    EXPECT_EQ(style.StyleNames(), asset->styleNames);
    style.Apply("Default", false);
    EXPECT_EQ(Shown(), kGreen) << "the asset's Default, not the own grey";
    // The own list still contains "Active" at this point, but it is not consulted. The fallback
    // uses the asset too: its first preset is red.
    style.Apply("Active", false);  // only in the own names
    EXPECT_EQ(Shown(), kRed);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with name 'Active' at 'obj'"));
}

// What a style reads while applying belongs to the running reaction only when linked.
class TrackedStyle final : public StyleOf<hm::reactive::Atom<int>, int> {
public:
    using StyleOf::Apply;
    using StyleOf::StyleOf;
    hm::reactive::Atom<int> source{"source", 1};
    // Reading source here is the dependency under test, and the product shows which value of it
    // was seen.
    void Apply(hm::reactive::Atom<int>& target, const int& value) override { target.SetValue(value * source.Value()); }
};

TEST_F(StyleTest, OnlyALinkedApplyIsTrackedByTheRunningReaction) {
    // Both rounds start with 10 * 1 = 10. After source becomes 2, the linked round runs again and
    // shows 10 * 2 = 20; the unlinked one keeps a single run and 10.
    for (const bool link : {true, false}) {
        hm::reactive::Atom<int> shown("shown", 0);
        TrackedStyle tracked("obj");
        tracked.target = &shown;
        tracked.styleNames = {"Default"};
        tracked.styleValues = {10};
        int runs = 0;
        hm::reactive::LifetimeController lifetime;
        hm::reactive::Reaction::Create(lifetime.Lifetime(), [&] {
            ++runs;
            tracked.Apply("Default", link);
        });
        tracked.source.SetValue(2);
        hm::reactive::Recompute();
        EXPECT_EQ(runs, link ? 2 : 1) << "link " << link;
        EXPECT_EQ(shown.UntrackedValue(), link ? 20 : 10) << "link " << link;
    }
}

}  // namespace
}  // namespace Velloran::StyleComponents
