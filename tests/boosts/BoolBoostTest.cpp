/*
 * Checks on/off gates that are stored in a world, each tied to a row, a level variable and a list
 * of bools. An evaluator for one marker gathers the gates into one result per row, either as a
 * product, where one closed gate is enough to close the row, or as a sum, where one open gate is
 * enough to open it. Apply then combines the row's result with the caller's bool. The row count
 * given to the calculation must cover the rows of the registered gates.
 */
#include "boosts/BoolBoost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/World.h"
#include "tests/boosts/BoostTestMarkers.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {
namespace {

using namespace Testing;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListBool;

// A world with one evaluator over GateMarker and the variables its gates read.
struct BoolBoostTest : ::testing::Test {
    // Must stay declared ahead of gates: members are built in this order and destroyed in reverse,
    // so the evaluator is created from a finished world and is gone before that world is.
    hm::ecs::World world;
    GlobalVariableListBool falseThenTrue{{.name = "FalseThenTrue", .customKey = "", .defaultValue = {false, true}}};
    GlobalVariableListBool alwaysOn{{.name = "AlwaysOn", .customKey = "", .defaultValue = {true}}};
    GlobalVariableInt level{{.name = "Level", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt otherLevel{{.name = "OtherLevel", .customKey = "", .defaultValue = 0}};
    BoolBoost gates = BoolBoost::Create<GateMarker>(world, hm::jobs::Allocator::Persistent);

    void Gate(std::int32_t row, GlobalVariableInt& gateLevel, GlobalVariableListBool& values) {
        BoolBoost::Register<GateMarker>(world, row, gateLevel, values);
        world.Refresh();
    }
    // Recalculates on each call, so the result reflects the current levels and lists. The default
    // of true is neutral for a product, which leaves the row's own result visible.
    bool Mul(std::int32_t row, std::int32_t count, bool value = true) {
        gates.CalculateMul(count);
        gates.ApplyMul(row, value);
        return value;
    }
    // The default of false is neutral for a sum, as true is for the product.
    bool Add(std::int32_t row, std::int32_t count, bool value = false) {
        gates.CalculateAdd(count);
        gates.ApplyAdd(row, value);
        return value;
    }
};

TEST_F(BoolBoostTest, AGateReadsItsListAtTheClampedLevel) {
    Gate(1, level, falseThenTrue);
    struct Case {
        std::int32_t level;
        bool expected;
    };
    // The list has entries 0 and 1, so level -1 reads entry 0 and level 5 reads entry 1. The final
    // 0 shows that a gate closes again when its level drops.
    for (const Case& c : std::vector<Case>{{-1, false}, {0, false}, {1, true}, {5, true}, {0, false}}) {
        level.SetValue(c.level);
        EXPECT_EQ(Mul(1, 3), c.expected) << "product at level " << c.level;
        EXPECT_EQ(Add(1, 3), c.expected) << "sum at level " << c.level;
    }
}

TEST_F(BoolBoostTest, ProductNeedsEveryGateOfTheRowAndSumOne) {
    Gate(0, level, falseThenTrue);       // off at level 0
    Gate(0, otherLevel, alwaysOn);       // on
    Gate(2, otherLevel, falseThenTrue);  // off, another row
    struct Case {
        const char* name;
        std::int32_t row;
        bool product;
        bool sum;
    };
    // Row 0 holds off and on: the product is false and the sum true. Row 1 has no gates, so each
    // operation returns its neutral value and the base passes through.
    const std::vector<Case> cases{
        {"one gate on and one off", 0, false, true},
        {"a row without a gate", 1, true, false},
        {"one gate off", 2, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mul(c.row, 3), c.product) << c.name;
        EXPECT_EQ(Add(c.row, 3), c.sum) << c.name;
    }
    EXPECT_FALSE(Mul(1, 3, /*value=*/false)) << "a base of false stays false under the product";
    EXPECT_TRUE(Add(2, 3, /*value=*/true)) << "a base of true stays true under the sum";

    BoolBoost others = BoolBoost::Create<OtherGateMarker>(world, hm::jobs::Allocator::Persistent);
    others.CalculateMul(3);
    bool value = true;
    others.ApplyMul(0, value);
    EXPECT_TRUE(value) << "another marker's evaluator sees none of these gates";
}

TEST_F(BoolBoostTest, AnEmptyListRegistersNoGate) {
    GlobalVariableListBool empty({.name = "Empty", .customKey = ""});
    const size_t entities = world.EntityCount();
    BoolBoost::Register<GateMarker>(world, 0, level, empty);
    // An unchanged entity count shows that the registration was skipped without an error and left
    // nothing behind in the world.
    EXPECT_EQ(world.EntityCount(), entities);
}

TEST_F(BoolBoostTest, BrokenGatesAndRowsOutsideTheCalculationFail) {
    GlobalVariableListBool shrinking({.name = "Shrinking", .customKey = "", .defaultValue = {true}});
    Gate(0, level, shrinking);
    EXPECT_TRUE(Mul(0, 1));
    // The gate reads the list when it is calculated, not when it is registered, so emptying it
    // later leaves no entry to clamp the level to.
    shrinking.SetValue({});
    EXPECT_THROW(gates.CalculateMul(1), hm::core::ArgumentOutOfRangeException) << "a list emptied after registration";
    // Refilled so that the next failure can only come from the row number.
    shrinking.SetValue({true});

    Gate(4, level, alwaysOn);
    EXPECT_THROW(gates.CalculateMul(4), hm::core::ArgumentOutOfRangeException) << "a gate at row 4 of 4 rows";
    // Five rows make 0 to 4 valid, which lets the gate at row 4 through and puts 5 and -1 just
    // outside.
    gates.CalculateMul(5);
    bool value = true;
    EXPECT_THROW(gates.ApplyMul(5, value), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(gates.ApplyAdd(-1, value), hm::core::ArgumentOutOfRangeException);
}

TEST_F(BoolBoostTest, TheListIsResizedInPlaceAndReleasedByDispose) {
    EXPECT_EQ(gates.Capacity(), BoolBoost::kInitialCapacity);
    gates.CalculateMul(8);
    // The count shrinks to the latest request, unlike the cached FloatBoost evaluator, which keeps
    // its larger count.
    gates.CalculateMul(3);
    EXPECT_EQ(gates.Count(), 3) << "exactly the rows asked for";
    EXPECT_EQ(gates.Capacity(), BoolBoost::kInitialCapacity) << "no new memory for a count within the capacity";
    // The fixture still destroys gates afterwards, so an explicit Dispose has to leave an object
    // that can be destroyed.
    gates.Dispose();
    EXPECT_EQ(gates.Capacity(), 0);
    bool value = true;
    EXPECT_THROW(gates.ApplyMul(0, value), hm::core::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Boosts
