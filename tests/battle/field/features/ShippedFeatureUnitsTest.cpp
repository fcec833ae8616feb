// The shipped special units on the battle bench, as their rows and templates come: the rules of
// mechs and bunkers act only on a unit whose template carries a feature panel, so a row without
// one would stand in a town and silently never summon, or never wake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitsModel.h"
#include "tests/battle/support/FeatureUnitsKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Code::Units::UnitFeatures;
using Code::Units::UnitModel;

// Picks the shipped unit rows by feature and places one unit of each, so a new bunker or mech row
// is covered without a change here. After a few steps the unit's panel is compared with the row's
// own numbers for bunkers, and with the number of engineers placed for mechs. The engineers are
// then killed and the mechs must wake. If no row has the feature, the loops have nothing to check
// and the test passes.
std::vector<const UnitModel*> RowsWith(BattleBench& bench, UnitFeatures feature) {
    std::vector<const UnitModel*> rows;
    for (const UnitModel* unit : bench.UnitTypes().Values())
        if (unit->FeatureName() == feature) rows.push_back(unit);
    return rows;
}

TEST(ShippedFeatureUnits, EveryBunkerShowsTheSoldiersItStillHolds) {
    BattleBench bench;
    for (const UnitModel* bunker : RowsWith(bench, UnitFeatures::Bunker)) {
        SCOPED_TRACE(bunker->Key());
        const EntityID id = bench.Place(bunker->Key(), {0, 0, 0});
        ASSERT_TRUE(bench.IsAlive(id));
        ASSERT_NE(bench.TryGet<Units::Components::ExtraUnitFeatureComponent>(id), nullptr) << "no feature panel";
        bench.Step(2);
        const Specials::PanelView panel = Specials::PanelOf(bench, id);
        EXPECT_TRUE(panel.canvasShown);
        // A negative count is a stock that never runs out and has no number to show: 5 gives "5",
        // -1 gives an empty label.
        EXPECT_EQ(panel.text, bunker->FeatureCount() < 0 ? "" : std::to_string(bunker->FeatureCount()));
        EXPECT_TRUE(bench.UnitTypes().Has(bunker->SummonType())) << bunker->SummonType();
        // Taken out so that the next bunker stands alone at the origin.
        bench.Remove(id);
    }
}

TEST(ShippedFeatureUnits, EveryMechWaitsForItsEngineersAndWakesWhenTheyFall) {
    BattleBench bench;
    const std::vector<const UnitModel*> engineers = RowsWith(bench, UnitFeatures::Engineer);
    const std::vector<const UnitModel*> mechs = RowsWith(bench, UnitFeatures::Mech);
    if (!mechs.empty()) {
        ASSERT_FALSE(engineers.empty()) << "a mech needs an engineer to wait for";
    }
    std::vector<EntityID> mechIds;
    float x = 0;
    for (const UnitModel* mech : mechs) {
        mechIds.push_back(bench.Place(mech->Key(), {x, 0, 0}));
        ASSERT_NE(bench.TryGet<Units::Components::ExtraUnitFeatureComponent>(mechIds.back()), nullptr)
            << mech->Key() << ": no feature panel";
        x += 6;
    }
    std::vector<EntityID> engineerIds;
    // The engineers continue the row of mechs along x. With two mechs at 0 and 6, x is 12 after
    // the loop and the first engineer stands at 18.
    for (const UnitModel* engineer : engineers) engineerIds.push_back(bench.Place(engineer->Key(), {x += 6, 0, 0}));
    bench.Step(3);
    for (size_t i = 0; i < mechIds.size(); ++i) {
        SCOPED_TRACE(mechs[i]->Key());
        EXPECT_TRUE(bench.World().Has<Components::UnitFsmComponents::Disabled>(mechIds[i]));
        const Specials::PanelView panel = Specials::PanelOf(bench, mechIds[i]);
        EXPECT_TRUE(panel.canvasShown);
        // The count covers engineers of all rows together, whichever mech is asked.
        EXPECT_EQ(panel.text, std::to_string(engineers.size()));
    }
    // All deaths are queued before the next step, so the count falls from full to zero in one
    // batch.
    for (EntityID engineer : engineerIds)
        bench.EventSet().killed.NextFrame({.targetEntityID = engineer, .attackerEntityID = engineer});
    bench.Step(5);
    for (size_t i = 0; i < mechIds.size(); ++i) {
        SCOPED_TRACE(mechs[i]->Key());
        EXPECT_FALSE(bench.World().Has<Components::UnitFsmComponents::Disabled>(mechIds[i]));
        EXPECT_FALSE(Specials::PanelOf(bench, mechIds[i]).canvasShown);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
