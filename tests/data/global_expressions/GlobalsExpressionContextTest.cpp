/*
 * Checks that a reactive computation notices changes to globals that it reads only through a
 * compiled expression. The globals are read while the computation runs, so setting one makes the
 * cached result stale.
 */
#include "data/global_expressions/GlobalsExpressionContext.h"

#include <gtest/gtest.h>

#include "data/global_expressions/Expression.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/reactive/Computed.h"

namespace Code {
namespace {

TEST(GlobalsExpressionContext, AReactiveComputationOverALiveExpressionFollowsItsGlobals) {
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    // The saver is handed a pointer to prefs, so prefs must outlive its use and the saver is reset
    // at the end of the test.
    Brindlewick::Modules::SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
    Brindlewick::Modules::SaveGame::GameSaver::Load();
    Skerrow::Globals::GlobalVariableInt level({.name = "Level", .customKey = "level", .defaultValue = 2});
    Skerrow::Globals::GlobalVariableBool boss({.name = "Boss", .customKey = "boss", .defaultValue = false});
    auto context = std::make_shared<GlobalsExpressionContext>();
    context->integers = {{"level", &level}};
    context->booleans = {{"boss", &boss}};
    Expression unlocked("level >= 3 OR boss", context);

    int runs = 0;
    hm::reactive::Computed<bool> shown(hm::reactive::Lifetime(), [&] {
        ++runs;
        return unlocked.BoolValue();
    });
    EXPECT_FALSE(shown.Value());
    level.SetValue(3);
    EXPECT_TRUE(shown.Value());
    // While level was 3, OR was settled without reading boss. With level at 1 the computation must
    // run again and read boss to stay true.
    level.SetValue(1);
    boss.SetValue(true);
    EXPECT_TRUE(shown.Value());
    // Taken after a read, so the result is up to date and the next read has to come from the
    // cache.
    const int before = runs;
    EXPECT_TRUE(shown.Value());
    EXPECT_EQ(runs, before) << "no change, no recompute";
    Brindlewick::Modules::SaveGame::GameSaver::Reset();
}

}  // namespace
}  // namespace Code
