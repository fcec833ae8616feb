/*
 * Checks that a ModelProperty makes its computed value on the first Get, answers later reads from
 * the cached result, and takes its debug name from the type and member names passed in.
 */
#include "meta/models/ModelProperty.h"

#include <gtest/gtest.h>

#include "meta/models/BaseModel.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitModel.h"

namespace BWK::Hollowmere::ECS::Code::Models {
namespace {

TEST(ModelProperty, IsCreatedOnFirstReadWithTheTypeAndMemberAsDebugName) {
    BaseModel model(hm::reactive::Lifetime::Eternal(), "Zombie", 3);
    ModelProperty<float> damage;
    // Counts calls of the formula. Both reads return 8, so only this counter tells a cached value
    // from one computed again.
    int runs = 0;
    EXPECT_TRUE(damage.Computed().IsEmpty());
    auto formula = [&] {
        ++runs;
        return 8.0f;
    };
    EXPECT_EQ(damage.Get(model, Units::UnitModel::kTypeName, "Damage", formula), 8.0f);
    EXPECT_EQ(damage.Get(model, Units::UnitModel::kTypeName, "Damage", formula), 8.0f);
    EXPECT_EQ(runs, 1) << "cached";
    EXPECT_EQ(damage.Computed().DebugName(), "BWK.Hollowmere.ECS.Code.Units.UnitModel::Damage");
    EXPECT_STREQ(Units::UnitModel::UnitAttackResist::kTypeName,
                 "BWK.Hollowmere.ECS.Code.Units.UnitModel/UnitAttackResist");
    EXPECT_STREQ(Units::UnitBuffModel::kTypeName, "BWK.Hollowmere.ECS.Code.Units.UnitBuffModel");
    EXPECT_EQ(model.Key(), "Zombie");
    EXPECT_EQ(model.Index(), 3);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Models
