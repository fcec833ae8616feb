// The three small keyed tables: flags mirroring their expressions into bool variables at the
// reactive recompute, chances raised by boosts, and drop rows asking the drop controller.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "boosts/FloatBoost.h"
#include "data/global_expressions/GlobalsExpressionContext.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/NoDropException.h"
#include "meta/world/Chances.h"
#include "meta/world/Drops.h"
#include "meta/world/Flags.h"
#include "platform/engine/assets/Assets.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;

// Exercises three keyed tables whose answers depend on live state. A flag evaluates an expression
// over global variables and copies its truth into a bool variable, a chance adds registered boosts
// to a base number, and a drop row loads a definition asset and asks a controller about it. Each
// table is built in memory and has to outlive the model that reads it. For flags, reading the
// model evaluates at once, while the bound variable waits for Recompute after its first write.
class FlagsTest : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Expressions find their operands by these names, so "a > b" reads the two fixture
        // variables through the pointers.
        context->integers = {{"a", &a}, {"b", &b}};
    }
    void TearDown() override {
        // The model goes before the reset, while the reactive runtime that updates its variables
        // is still intact.
        flags_.reset();
        hm::reactive::ResetForTests();
        ModelTest::TearDown();
    }

    // The row keeps only the address of `value`, so that variable must outlive the model built
    // from the row.
    Flags::FlagDef Flag(std::string key, std::string expr, GlobalVariableBool& value) {
        return {.key = std::move(key), .expression = ::Code::Expression(std::move(expr), context), .boolValue = &value};
    }
    // The returned reference is good until TearDown or another Build, since the fixture owns the
    // model.
    Flags::FlagsModel& Build(std::vector<Flags::FlagDef> rows) {
        table_ = testing::TableOf<Flags::FlagsDataTable>("Flags", std::move(rows));
        flags_ = ModelOf<Flags::FlagsModel>(*table_, "Flags");
        flags_->Initialize();
        return *flags_;
    }

    GlobalVariableInt a{{.name = "A", .customKey = "", .defaultValue = 1}};
    GlobalVariableInt b{{.name = "B", .customKey = "", .defaultValue = 2}};
    GlobalVariableBool mirror{{.name = "Mirror", .customKey = ""}};
    std::shared_ptr<::Code::GlobalsExpressionContext> context = std::make_shared<::Code::GlobalsExpressionContext>();

private:
    // Declared before the model so that it is destroyed after it.
    std::unique_ptr<Flags::FlagsDataTable> table_;
    std::unique_ptr<Flags::FlagsModel> flags_;
};

TEST_F(FlagsTest, TheVariableFollowsTheExpressionAtTheReactiveToolkitsNextUpdate) {
    // With a = 1 and b = 2 the expression is false, so starting from true makes the first write
    // visible.
    mirror.SetValue(true);  // stale: the flag sets it as it is built
    Flags::FlagsModel& flags = Build({Flag("A_Above_B", "a > b", mirror)});
    EXPECT_FALSE(mirror.Value()) << "written once at once";

    a.SetValue(3);
    EXPECT_FALSE(mirror.Value()) << "not before the recompute";
    EXPECT_TRUE(flags.Get("A_Above_B").BoolValue()) << "the model's own value is computed on the read";
    hm::reactive::Recompute();
    EXPECT_TRUE(mirror.Value());

    b.SetValue(5);
    hm::reactive::Recompute();
    EXPECT_FALSE(mirror.Value()) << "follows either variable";
    // 4 > 5 is as false as 3 > 5 was, so an input changes but the result does not.
    a.SetValue(4);
    hm::reactive::Recompute();
    EXPECT_FALSE(mirror.Value()) << "an equal result changes nothing";
}

TEST_F(FlagsTest, IntValueTruncatesTowardZero) {
    GlobalVariableBool unused{{.name = "Unused", .customKey = ""}};
    a.SetValue(2);
    // With a = 2 the results are 2.9 and -2.9. Truncation gives 2 and -2, where rounding down
    // would give -3. The second flag needs a variable of its own because a flag without one fails
    // the build.
    Flags::FlagsModel& flags = Build({Flag("Up", "a + 0.9", mirror), Flag("Down", "0 - a - 0.9", unused)});
    EXPECT_FLOAT_EQ(flags.Get("Up").FloatValue(), 2.9f);
    EXPECT_EQ(flags.Get("Up").IntValue(), 2);
    EXPECT_EQ(flags.Get("Down").IntValue(), -2);
    EXPECT_TRUE(mirror.Value()) << "2.9 is true";
}

TEST_F(FlagsTest, AFlagWithoutItsVariableFailsTheBuildNamingIt) {
    Flags::FlagDef row = Flag("Orphan", "a > b", mirror);
    // The key and expression stay valid, so the missing variable is the only thing that can fail
    // the build.
    row.boolValue = nullptr;
    try {
        Build({row});
        FAIL() << "built";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Flag 'Orphan' has no boolValue variable");
    }
}

class ChancesTest : public testing::ModelTest {};

TEST_F(ChancesTest, AChanceIsItsBaseChancePlusItsBoostsAndFollowsTheirLevels) {
    auto table = testing::TableOf<Chances::ChanceDataTable>(
        "Chances", {{.key = "Brains_Recover", .baseChance = 5}, {.key = "Zombie_Become", .baseChance = 15}});
    Chances::ChancesModel chances(table.get());
    chances.SetName("Chances");
    chances.Initialize();
    const Chances::ChanceModel& recover = chances.Get("Brains_Recover");
    EXPECT_FLOAT_EQ(recover.ChanceValue(), 5.0f) << "no boosts";

    hm::reactive::Atom<int> claws("Claws", 1);
    // Boosts are tied to the marker type and the row's index, not to its key, which is why the
    // other row stays at 15.
    Boosts::FloatBoost::Register<Chances::Components::ChanceBoostMarker>(recover.Index(), [] { return 1.5f; });
    // The lambda holds a copy of the atom, yet the copy sees later SetValue calls on `claws`. The
    // sum goes from 5 + 1.5 + 2 * 1 = 8.5 to 5 + 1.5 + 2 * 2 = 10.5.
    Boosts::FloatBoost::Register<Chances::Components::ChanceBoostMarker>(
        recover.Index(), [claws] { return 2.0f * static_cast<float>(claws.Value()); });
    EXPECT_FLOAT_EQ(recover.ChanceValue(), 8.5f);
    claws.SetValue(2);
    EXPECT_FLOAT_EQ(recover.ChanceValue(), 10.5f) << "at once";
    EXPECT_FLOAT_EQ(chances.Get("Zombie_Become").ChanceValue(), 15.0f) << "boosts stay on their row";
}

class DropsTest : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The name must match the "type" in the JSON below and be registered before a row loads
        // it. The registry is static, so TearDown resets it.
        Velloran::DropSystem::DropDefinitionTypes::RegisterAsset<Velloran::DropSystem::Testing::FixedDropDefinition>(
            "FixedDropDefinition");
        std::filesystem::create_directories(dir / "drops");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. Rows name it without the extension, as "drops/Chest".
        std::ofstream(dir / "drops/Chest.json")
            << R"({"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "hard_currency", "itemKey": "Gems", "amount": 15})";
        builder = std::make_shared<Velloran::DropSystem::Testing::FixedDropBuilder>();
        controller.RegisterBuilder(builder);
    }
    void TearDown() override {
        Velloran::DropSystem::DropDefinitionTypes::ResetForTests();
        ModelTest::TearDown();
    }

    // The caller owns the model but the fixture keeps its table, and another Build replaces that
    // table, so an earlier model must be gone by then.
    std::unique_ptr<Drops::DropsModel> Build(std::vector<Drops::DropDef> rows) {
        table_ = testing::TableOf<Drops::DropDataTable>("Drops", std::move(rows));
        auto drops = std::make_unique<Drops::DropsModel>(table_.get(), &assets, &controller);
        // The name is set before Initialize because build errors quote it, as in "DropsModel
        // 'Drops'".
        drops->SetName("Drops");
        drops->Initialize();
        return drops;
    }

    // Declared before `assets`, which is constructed from its path and is destroyed before it.
    hm::test::TempDir dir;
    hm::engine::Assets assets{dir.Path()};
    Velloran::DropSystem::DropController controller;
    std::shared_ptr<Velloran::DropSystem::Testing::FixedDropBuilder> builder;

private:
    std::unique_ptr<Drops::DropDataTable> table_;
};

TEST_F(DropsTest, ADropRowAsksTheControllerAboutItsDefinition) {
    const auto drops = Build({{.key = "Chest_Location_03", .drop = "drops/Chest"}});
    const Drops::DropModel& chest = drops->Get("Chest_Location_03");
    ASSERT_TRUE(chest.HasDrop());
    EXPECT_EQ(chest.BuildDrop(), Velloran::DropSystem::Drop::Int("hard_currency", "Gems", 15));

    // The model hands out its definition as const. The cast reaches the very object the row uses,
    // so the change shows in the next call without a rebuild.
    auto& definition = const_cast<Velloran::DropSystem::Testing::FixedDropDefinition&>(
        dynamic_cast<const Velloran::DropSystem::Testing::FixedDropDefinition&>(chest.Definition()));
    definition.available = false;
    EXPECT_FALSE(chest.HasDrop()) << "none left: HasDrop answers, it does not fail";
    EXPECT_THROW((void)chest.BuildDrop(), Velloran::DropSystem::NoDropException);
}

TEST_F(DropsTest, ARowWhoseDefinitionCannotLoadFailsTheBuildNamingTheRow) {
    struct Case {
        const char* drop;
        const char* says;
    };
    // An empty name and a name with no file behind it fail with different messages, and both must
    // name the row and the model.
    for (const Case& c :
         {Case{"", "Drop 'Broken' of DropsModel 'Drops' names no drop definition"},
          Case{"drops/Missing", "Drop 'Broken' of DropsModel 'Drops': cannot load its drop definition"}}) {
        try {
            (void)Build({{.key = "Broken", .drop = c.drop}});
            ADD_FAILURE() << "built " << c.drop;
        } catch (const hm::core::InvalidOperationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code
