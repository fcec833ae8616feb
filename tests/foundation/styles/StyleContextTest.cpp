/*
 * Checks that StyleContext writes string variables through to the ViewContext it wraps, and how it
 * moves its legacy name and value list into that context. The move happens on the first
 * SetVariable or GetVariable call, takes the whole list at once and leaves it empty.
 */
#include "foundation/styles/StyleContext.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace Velloran::StyleComponents {
namespace {

TEST(StyleContext, SetsTheContextsStringVariables) {
    hm::ui::ViewContext context;
    context.AddString("level", "1");
    StyleContext styles(context, "ConstructionView");
    styles.SetVariable("level", "5");
    EXPECT_EQ(context.Find("level")->Text(), "5");
}

TEST(StyleContext, AnUnknownKeyIsLoggedAndChangesNothing) {
    hm::core::ScopedLogCapture log;
    hm::ui::ViewContext context;
    context.AddString("level", "1");
    StyleContext styles(context, "ConstructionView");
    // Setting does not create: with no such variable in the context or the legacy list, the call
    // logs and the count stays at 1.
    styles.SetVariable("price", "100");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Key price not exists at ConstructionView"));
    EXPECT_EQ(context.VariablesCount(), 1u);
    EXPECT_EQ(context.Find("level")->Text(), "1");
}

TEST(StyleContext, LegacyEntriesBecomeVariablesOnFirstUseOnce) {
    hm::ui::ViewContext context;
    context.AddString("level", "1");
    StyleContext styles(context, "View", {{"price", "0"}, {"level", "legacy default"}, {"name", "Hut"}});
    // "level" is counted on both sides, 1 + 3 = 4. Once the lists are merged it exists once, which
    // leaves 3.
    EXPECT_EQ(styles.VariablesCount(), 4u) << "own variables plus legacy entries not yet migrated";

    styles.SetVariable("price", "250");  // exists only in the legacy list
    EXPECT_TRUE(styles.variables.empty());
    ASSERT_EQ(context.VariablesCount(), 3u);
    EXPECT_EQ(context.Find("price")->Text(), "250");
    EXPECT_EQ(context.Find("level")->Text(), "1") << "a variable the context has keeps its value";
    EXPECT_EQ(context.Find("name")->Text(), "Hut");
    EXPECT_EQ(styles.VariablesCount(), 3u);
}

TEST(StyleContext, GettingAVariableMigratesFirst) {
    hm::ui::ViewContext context;
    StyleContext styles(context, "View", {{"timer", "0"}});
    // The context starts empty, so index 0 exists only if the legacy entry is moved before the
    // lookup.
    EXPECT_EQ(styles.GetVariable(0).Name(), "timer");
    EXPECT_EQ(styles.GetVariable(0).Text(), "0");
    EXPECT_EQ(styles.VariablesCount(), 1u);
}

}  // namespace
}  // namespace Velloran::StyleComponents
