/*
 * Checks the set that builds one game style for each style slot found in a view's node tree and
 * lets a compose style drive the others by slot name. A template gives a card with a nested part
 * and a title beside it, so a set can be built over the whole card or over the part alone.
 * Applying "state" passes a preset on to the other slots, and the tests read the outcome from the
 * nodes and the captured log.
 */
#include "foundation/styles/ViewStyleSet.h"

#include <gtest/gtest.h>

#include "foundation/styles/NodeStyles.h"
#include "foundation/styles/StyleCompose.h"
#include "foundation/styles/TextStyles.h"
#include "platform/core/Log.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/ViewInstance.h"

namespace Velloran::StyleComponents {
namespace {

using hm::ui::Color;

// The compose targets are slot names, not node names: "label" is the slot that writes to the node
// "title". That slot lies outside "part", and only the "Completed" list refers to it.
constexpr const char* kTemplate = R"({"root": {"type": "panel", "name": "card", "variables": {"level": "4"},
  "children": [
    {"type": "panel", "name": "part",
     "styles": [
       {"name": "state", "property": "compose", "names": ["Default", "Completed"],
        "values": [[{"target": "button", "style": "Default"}, {"target": "badge", "style": "Hidden"}],
                   [{"target": "button", "style": "Completed"}, {"target": "badge", "style": "Shown"},
                    {"target": "label", "style": "Done"}]]}
     ],
     "children": [
       {"type": "button", "name": "buyButton",
        "styles": [{"name": "button", "target": "buyButton", "property": "color", "names": ["Default", "Completed"],
                    "values": ["#3366FF", "#33CC33"]}]},
       {"type": "image", "name": "badge",
        "styles": [{"name": "badge", "target": "badge", "property": "active", "names": ["Hidden", "Shown"],
                    "values": [false, true]}]}
     ]},
    {"type": "text", "name": "title",
     "styles": [{"name": "label", "target": "title", "property": "localizedText", "names": ["Default", "Done"],
                 "values": ["LEVEL_{level}", "DONE"]}]}
  ]}})";

class ViewStyleSetTest : public ::testing::Test {
protected:
    ViewStyleSetTest() : instance(hm::ui::ViewTemplate::Parse("CardView", kTemplate)), styles(instance.Root()) {
        // The answer carries {level} on purpose, so a text shows whether variables are filled
        // after the lookup: "DONE" becomes "[DONE {level}]", then "[DONE 4]".
        hm::ui::Localization::SetCallback(
            [](const hm::ui::TextBuilder& key) { return "[" + key.Text() + " {level}]"; });
    }
    ~ViewStyleSetTest() override { hm::ui::Localization::Reset(); }

    hm::ui::ViewNode& Node(const char* name) { return *instance.FindNode(name); }

    // The set is built from the instance's root, so the instance must be declared first. The log
    // comes last and therefore captures nothing from the building of the set.
    hm::ui::ViewInstance instance;
    ViewStyleSet styles;
    hm::core::ScopedLogCapture log;
};

TEST_F(ViewStyleSetTest, MakesOneGameStyleOfTheRightKindPerSlot) {
    EXPECT_EQ(styles.Count(), 4u);
    EXPECT_NO_THROW(styles.Get<StyleCompose>("state"));
    EXPECT_NO_THROW(styles.Get<ImageColorStyle>("button"));
    EXPECT_NO_THROW(styles.Get<ActivateSceneObjectStyle>("badge"));
    auto& label = styles.Get<TmpTextLocalizeStyle>("label");
    EXPECT_EQ(label.ObjectName(), "title");
    EXPECT_EQ(label.context, &instance.RootContext());
    // A slot that exists but has another type and a slot that does not exist throw different
    // exceptions.
    EXPECT_THROW(styles.Get<ImageColorStyle>("badge"), hm::core::InvalidOperationException);
    EXPECT_THROW(styles.Get("nothing"), hm::core::KeyNotFoundException);
}

TEST_F(ViewStyleSetTest, ComposeDrivesTheSlotsStyles) {
    styles.Get("state").Apply("Completed", false);
    EXPECT_EQ(Node("buyButton").GetColor(), Color::Parse("#33CC33"));
    EXPECT_TRUE(Node("badge").Active());
    EXPECT_EQ(Node("title").Text(), "[DONE 4]");
    // The "Default" list has no entry for the label, so only the button and the badge are checked
    // after it.
    styles.Get("state").Apply("Default", false);
    EXPECT_EQ(Node("buyButton").GetColor(), Color::Parse("#3366FF"));
    EXPECT_FALSE(Node("badge").Active());
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(ViewStyleSetTest, AComposeTargetOutsideTheSetIsANullChild) {
    // Built from the part, the set holds state, button and badge; the title is the part's sibling,
    // so its slot is not found.
    ViewStyleSet part(Node("part"));
    EXPECT_EQ(part.Count(), 3u);
    part.Get("state").Apply("Completed", false);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Null child at 'part'"));
    EXPECT_TRUE(Node("badge").Active()) << "the children inside the set still apply";
    EXPECT_EQ(Node("title").Text(), "");
}

TEST_F(ViewStyleSetTest, AnAssetCanReplaceASlotsPresets) {
    auto asset = std::make_shared<StyleAssets::ColorStyleAsset>();
    // The order is reversed against the slot's own names. "Completed" is index 0 here but 1 in the
    // slot, so black proves that the name is looked up in the asset's list.
    asset->styleNames = {"Completed", "Default"};
    asset->styleValues = {Color::Rgba(0, 0, 0), Color::Rgba(1, 1, 1)};
    // The compose style drives this same style object, so the asset takes effect without building
    // the set again.
    styles.Get<ImageColorStyle>("button").asset = asset;
    styles.Get("state").Apply("Completed", false);
    EXPECT_EQ(Node("buyButton").GetColor(), Color::Rgba(0, 0, 0));
}

}  // namespace
}  // namespace Velloran::StyleComponents
