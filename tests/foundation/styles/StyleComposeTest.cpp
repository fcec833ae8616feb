/*
 * Checks styles that drive other styles, and the applicators that trigger them. A StyleCompose
 * entry pairs child styles with preset names, so applying one entry sets the icon's colour and the
 * badge's visibility together on a parsed view. The fixture captures the log as well, because bad
 * indices and null children are reported there and not thrown. The applicator tests follow one
 * style through linking, a change of its source and the end of the lifetime.
 */
#include "foundation/styles/StyleCompose.h"

#include <gtest/gtest.h>

#include "foundation/styles/NodeStyles.h"
#include "foundation/styles/StyleApplicators.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/views/ViewInstance.h"

namespace Velloran::StyleComponents {
namespace {

using hm::core::LogLevel;
using hm::ui::Color;

constexpr Color kOff = Color::Rgba(0.2f, 0.2f, 0.2f);
constexpr Color kOn = Color::Rgba(1, 0.8f, 0);

class StyleComposeTest : public ::testing::Test {
protected:
    StyleComposeTest()
        : instance(hm::ui::ViewTemplate::Parse("Tab", R"({"root": {"type": "panel", "name": "tab", "children": [
              {"type": "image", "name": "icon"}, {"type": "image", "name": "badge"}]}})")),
          color("tab"),
          badge("tab"),
          compose("tab") {
        color.target = instance.FindNode("icon");
        color.styleNames = {"Off", "On"};
        color.styleValues = {kOff, kOn};
        badge.target = instance.FindNode("badge");
        badge.styleNames = {"Hidden", "Shown"};
        badge.styleValues = {false, true};
        compose.children = {&color, &badge};
        // "On" comes first, so it is index 0 and the entry a bad index falls back to.
        compose.data = {{.name = "On", .styles = {{&color, "On"}, {&badge, "Shown"}}},
                        {.name = "Off", .styles = {{&color, "Off"}, {&badge, "Hidden"}}}};
    }

    // An icon without a colour reads as transparent, which equals neither kOff nor kOn, so a style
    // that was never applied cannot pass for one that was.
    Color IconColor() const { return instance.FindNode("icon")->GetColor().value_or(Color::Transparent()); }
    bool BadgeShown() const { return instance.FindNode("badge")->Active(); }

    hm::ui::ViewInstance instance;
    ImageColorStyle color;
    ActivateSceneObjectStyle badge;
    StyleCompose compose;
    hm::core::ScopedLogCapture log;
};

TEST_F(StyleComposeTest, AppliesEveryChildPresetOfTheEntry) {
    EXPECT_EQ(compose.StyleNames(), (std::vector<std::string>{"On", "Off"}));
    compose.Apply("Off", false);
    EXPECT_EQ(IconColor(), kOff);
    EXPECT_FALSE(BadgeShown());
    compose.Apply("On", false);
    EXPECT_EQ(IconColor(), kOn);
    EXPECT_TRUE(BadgeShown());
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(StyleComposeTest, BadIndexLogsAndFallsBackToTheFirstEntry) {
    // Leaves the view in the "Off" state, so that the fallback to "On" is a visible change.
    compose.Apply("Off", false);
    compose.Apply(5);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with index '5' at 'tab'"));
    EXPECT_EQ(IconColor(), kOn);
    EXPECT_TRUE(BadgeShown());
}

TEST_F(StyleComposeTest, NullChildIsLoggedAndSkipped) {
    // The null goes in front of the two real children; at the end of the list, a loop that stopped
    // at it would go unnoticed.
    compose.data[1].styles.insert(compose.data[1].styles.begin(), {nullptr, "Off"});
    compose.Apply("Off", false);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Null child at 'tab'"));
    EXPECT_EQ(IconColor(), kOff) << "the other children still apply";
    EXPECT_FALSE(BadgeShown());
}

TEST_F(StyleComposeTest, WithoutEntriesOnlyTheBadIndexIsLogged) {
    compose.data.clear();
    compose.Apply(0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No style with index '0' at 'tab'"));
    // With no first entry to fall back to, the fallback must end quietly and not log a second
    // error.
    EXPECT_EQ(log->Records().size(), 1u);
}

TEST_F(StyleComposeTest, ACycleInTheDataStopsInsteadOfRecursing) {
    StyleCompose outer("outer");
    outer.data = {{.name = "On", .styles = {{&compose, "On"}}}};
    // Closes the loop: outer applies compose, whose "On" entry now leads back to outer. The link
    // is appended last, so the icon and badge are set before the cycle is met.
    compose.data[0].styles.push_back({&outer, "On"});
    outer.Apply("On", false);
    EXPECT_EQ(IconColor(), kOn);
    EXPECT_TRUE(BadgeShown());
}

TEST(StyleApplicators, ReapplyWhenWhatTheyReadChanges) {
    auto instance = hm::ui::ViewInstance(hm::ui::ViewTemplate::Parse("Icon", R"({"root": {"type": "image"}})"));
    ImageColorStyle style("icon");
    style.target = &instance.Root();
    style.styleNames = {"Default", "Off", "On"};
    style.styleValues = {Color::Rgba(1, 1, 1), kOff, kOn};
    hm::reactive::Atom<std::string> selected("selected", "Off");
    hm::reactive::LifetimeController lifetime;

    // Takes no source: linking applies the preset named "Default", here white, at once.
    DefaultStyleApplicator byDefault{.target = &style, .objectName = "icon"};
    byDefault.Link(lifetime.Lifetime());
    EXPECT_EQ(instance.Root().GetColor(), Color::Rgba(1, 1, 1));

    // The source is a function called while applying. Reading the atom inside it is what makes the
    // applicator depend on the selection.
    StyleApplicator bySource{.source = [&] { return selected.Value(); }, .target = &style, .objectName = "icon"};
    bySource.Link(lifetime.Lifetime());
    EXPECT_EQ(instance.Root().GetColor(), kOff);
    selected.SetValue("On");
    // The new value reaches the style when the reactions are run, so the colour is checked after
    // this call.
    hm::reactive::Recompute();
    EXPECT_EQ(instance.Root().GetColor(), kOn);
    // Ends the link, so the following change to "Off" must leave the colour of "On" in place.
    lifetime.Dispose();
    selected.SetValue("Off");
    hm::reactive::Recompute();
    EXPECT_EQ(instance.Root().GetColor(), kOn) << "nothing re-applies once the lifetime ended";
}

TEST(StyleApplicators, WithoutTargetTheyLogAndApplyNothing) {
    hm::core::ScopedLogCapture log;
    // Apply is called directly, without a lifetime. With no target to ask, objectName is what
    // identifies the culprit in the log.
    DefaultStyleApplicator{.target = nullptr, .objectName = "badge"}.Apply();
    StyleApplicator{.source = [] { return std::string("On"); }, .target = nullptr, .objectName = "tab"}.Apply();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Null applicator target at 'badge'"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Null applicator target at 'tab'"));
}

}  // namespace
}  // namespace Velloran::StyleComponents
