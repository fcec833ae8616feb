// The spatial grid on the battle bench: walkability and links from walls, range queries and their
// timing, closest enemies and flow, special fields and their ownership, frame stamps, units off
// the grid, and the results being the same on one worker thread or eight.
//
// Most cases use bare units: entities with the grid's components and no body, standing exactly
// where the test puts them (the spawn's random offset and the physics would move them).
#include "battle/units/grid/QuadrantSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/grid/QuadrantRebuilder.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using Systems::EntityData;
using Systems::QuadrantSystem;
using G = Systems::QuadrantGrid;

// Row-major numbering with 60 cells to a row, needed here because the tests index the grid's
// arrays directly.
constexpr int Hash(int column, int row) { return column + G::FIELD_WIDTH * row; }

// Picks the one category marker a bare unit gets, and with it which units count as its enemies.
enum class Side { Zombie, Human, Object };

// A bench whose systems include a probe right after the grid (and one right before it).
class Grid : public testing::Test {
protected:
    // MakeOptions hands out factories that return the probe members, so the probes must exist
    // before the bench is built. Members are initialised in the order of their declaration, which
    // is why bench is declared last.
    Grid() : bench(MakeOptions()) {}

    BattleBench::Options MakeOptions() {
        std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
        // The order of the two insertions matters. The grid sits just below kAfterGrid, so
        // inserting there first leaves its index alone; the second insertion then lands directly
        // in front of it. The other way round, the grid would have moved up by one.
        systems.insert(systems.begin() + BattleBench::kAfterGrid, [this](BattleBench&) { return afterGrid; });
        systems.insert(systems.begin() + BattleBench::kAfterGrid - 1, [this](BattleBench&) { return beforeGrid; });
        return {.systems = systems};
    }

    // The second coordinate of the 2D position becomes z, and y is 0. The ID is returned so that
    // tests can look components up anew after each step.
    EntityID Unit(Side side, glm::vec2 at) {
        hm::ecs::Entity e = bench.World().CreateEntity();
        e.Add<UnitComponent>();
        e.Add<TransformComponent>(TransformComponent{.position = {at.x, 0.0f, at.y}});
        e.Add<QuadrantEntityComponent>();
        if (side == Side::Zombie) e.Add<Markers::ZombieCategoryMarker>();
        if (side == Side::Human) e.Add<Markers::HumanCategoryMarker>();
        if (side == Side::Object) e.Add<Markers::ObjectCategoryMarker>();
        return e.ID();
    }
    // Writes the position directly; the grid sees it when it next reads the units.
    void MoveTo(EntityID id, glm::vec2 at) { bench.Get<TransformComponent>(id).position = {at.x, 0.0f, at.y}; }
    const QuadrantEntityComponent& Q(EntityID id) { return bench.Get<QuadrantEntityComponent>(id); }
    QuadrantSystem& grid() { return bench.System<QuadrantSystem>(); }

    // Keeps the order in which the query yields its units, so that comparing lists also checks the
    // scan order.
    std::vector<EntityID> Ids(QuadrantSystem::RangeEntityCollection found) {
        std::vector<EntityID> ids;
        for (const EntityData& unit : found) ids.push_back(unit.entityID);
        return ids;
    }

    std::shared_ptr<FrameProbe> beforeGrid = std::make_shared<FrameProbe>();
    std::shared_ptr<FrameProbe> afterGrid = std::make_shared<FrameProbe>();
    BattleBench bench;
};

// ---- Walkability and links ----

TEST_F(Grid, WallsMakeCellsUnwalkableAndTheBorderIsNeverWalkable) {
    bench.AddWall({11.25f, 0.0f, 11.25f}, {1.0f, 2.0f, 1.0f});  // the middle of cell (34, 34)
    // The walls must stand before this first step, because it is the step that builds the static
    // field.
    bench.Step(1);
    struct Case {
        glm::vec3 point;
        bool walkable;
    };
    // Walkability belongs to whole cells. Cell (34, 34) spans 10 to 12.5 on both axes, so (10.1,
    // 12.4) is blocked although it lies beside the wall, while 13.0 is already in column 35.
    // Points exactly on the border at 75 or -75 are not walkable.
    for (const Case c : {Case{{-75.0f, 0, 0}, false},
                         {{75.0f, 0, 0}, false},
                         {{0, 0, -75.0f}, false},
                         {{0, 0, 75.0f}, false},
                         {{-74.99f, 0, 74.99f}, true},
                         {{11.0f, 0, 11.0f}, false},
                         {{10.1f, 0, 12.4f}, false},
                         {{13.0f, 0, 11.25f}, true},
                         {{0, 0, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        EXPECT_EQ(grid().IsWalkableArea(c.point), c.walkable);
    }
    // The spawn asks the grid once it answers.
    bench.Field().AnswerWith(&grid());
    EXPECT_TRUE(bench.Place("Zombie", {11.0f, 0.0f, 11.0f}).IsInvalid());
    // x = 14 falls into column 35, next to the blocked cell, so the refusal above came from the
    // cell and not from the unit type.
    EXPECT_FALSE(bench.Place("Zombie", {14.0f, 0.0f, 11.0f}).IsInvalid());
}

TEST_F(Grid, LinksNeverLeaveTheGridNorABlockedCell) {
    bench.AddWall({11.25f, 0.0f, 11.25f}, {1.0f, 2.0f, 1.0f});  // cell (34, 34), edges left clear
    bench.AddWall({2.5f, 0.0f, 1.25f}, {0.3f, 2.0f, 2.5f});     // on the right edge of cell (30, 30)
    bench.Step(1);
    const auto statics = grid().FlowFieldStaticArray();
    // As the checks below show, index 0 leads left, 1 right, 3 up and 7 up and left. A change in
    // the order of the grid's directions breaks these indices.
    const auto links = [&](int hash) { return statics[static_cast<size_t>(hash)].linkedQuads; };

    const int blocked = Hash(34, 34);
    EXPECT_FALSE(statics[blocked].walkable);
    for (int32_t link : links(blocked)) EXPECT_EQ(link, -1) << "never out of a blocked cell";
    // Links are not symmetric: a neighbour may point into a blocked cell that has no way out. Code
    // that follows links has to look at the target's walkable flag itself if it must not enter
    // one.
    EXPECT_EQ(links(Hash(33, 34))[1], blocked) << "but into one";

    const int walled = Hash(30, 30);
    // A cell can be walkable and still be cut off on one side, so the flag alone does not say that
    // two neighbours are connected.
    EXPECT_TRUE(statics[walled].walkable) << "the wall stands on the edge, outside the inner box";
    EXPECT_EQ(links(walled)[1], -1) << "walled off on its right";
    EXPECT_EQ(links(Hash(31, 30))[0], -1);
    EXPECT_EQ(links(walled)[0], Hash(29, 30));
    EXPECT_EQ(links(walled)[3], Hash(30, 31));

    const auto corner = links(Hash(59, 0));
    EXPECT_EQ(corner[1], -1);
    EXPECT_EQ(corner[2], -1);
    // From hash 59 the step (1, 1) adds 61 and gives 120, which is a valid index but means column
    // 0 of row 2.
    EXPECT_EQ(corner[5], -1) << "(1, 1) would wrap into the next row";
    EXPECT_EQ(corner[7], Hash(58, 1));
}

TEST_F(Grid, ARebuilderSwitchedOffAndOnInOneFrameMakesTwoRequestsServedAtTheNextStep) {
    hm::engine::SceneObject& door = bench.AddWall({2.5f, 0.0f, 1.25f}, {0.3f, 2.0f, 2.5f});
    // Adding the component already makes one request, which the step below serves. Its point lies
    // half a cell beside the door, 2.5 - 1.25 = 1.25, and so inside a cell, not on the edge
    // between two.
    auto& rebuilder = door.AddComponent<QuadrantRebuilder>();  // its point: half a cell left, cell (30, 30)
    EXPECT_EQ(rebuilder.Point(), glm::vec3(1.25f, 0.0f, 1.25f));
    bench.Step(1);
    hm::ecs::Filter& requests = bench.World().With<QuadrantRebuildRequestComponent>().Build();
    EXPECT_TRUE(requests.IsEmpty()) << "the request of its creation is served";
    EXPECT_EQ(grid().FlowFieldStaticArray()[Hash(30, 30)].linkedQuads[1], -1);

    // Counted before the door moves, so that the entities made by the two switches can be told
    // apart from the others.
    const size_t entities = bench.World().EntityCount();
    door.SetActive(false);
    door.SetActive(true);
    // The filter is read without a step in between, so the world must be refreshed before the two
    // new requests show up in its count.
    bench.World().Refresh();
    EXPECT_EQ(requests.Count(), 2u);
    bench.Step(1);
    EXPECT_TRUE(requests.IsEmpty());
    EXPECT_EQ(bench.World().EntityCount(), entities + 2) << "the request entities stay, without their request";
    // Requests are served at the step and meet the walls as they stand then. Both switches
    // happened before it, so the closed door is what gets linked.
    EXPECT_EQ(grid().FlowFieldStaticArray()[Hash(30, 30)].linkedQuads[1], -1) << "the door is back";

    door.SetActive(false);  // the door opens
    bench.Step(1);
    EXPECT_EQ(grid().FlowFieldStaticArray()[Hash(30, 30)].linkedQuads[1], Hash(31, 30));
    // The way through is open in one direction only. Opening a door both ways takes a request for
    // the cell on either side.
    EXPECT_EQ(grid().FlowFieldStaticArray()[Hash(31, 30)].linkedQuads[0], -1) << "only the request's cell is relinked";
}

// ---- Range queries ----

TEST_F(Grid, RangeQueriesScanTheQuantizedCellsInOrder) {
    const glm::vec3 point(2.3f, 0.0f, 1.25f);             // cell (30, 30), near its right edge
    const EntityID a = Unit(Side::Human, {1.8f, 1.25f});  // own cell, 0.5 away
    const EntityID b = Unit(Side::Human, {2.7f, 1.25f});  // the cell to the right, 0.4 away
    const EntityID c = Unit(Side::Human, {2.3f, 4.0f});   // the cell above, 2.75 away
    const EntityID d = Unit(Side::Human, {7.0f, 1.25f});  // two cells right, 4.7 away
    Unit(Side::Object, {2.4f, 1.25f});                    // 0.1 away, but objects are in no map
    const EntityID z = Unit(Side::Zombie, {2.2f, 1.25f});
    struct Case {
        float range;
        int maxTargets;
        std::vector<EntityID> found;
    };
    // The range is first rounded to cells and then checked as a distance. 1.24 gives 0 cells, so b
    // is missed at 0.4 away; 1.25 gives 1 cell and finds it. Ranges of 0 or less find nothing, and
    // a maximum of 0 or less means no limit. At range 5, d comes before c although c is nearer,
    // because row 30 is scanned before row 31.
    const std::vector<Case> cases = {
        {0.0f, 0, {}},      {-3.0f, 0, {}},          {1.24f, 0, {a}},  // only the own cell: b is in range but not
                                                                       // scanned
        {1.25f, 0, {a, b}}, {5.0f, 0, {a, b, d, c}},                   // row by row, each from left to right
        {5.0f, 2, {a, b}},  {5.0f, 3, {a, b, d}},    {5.0f, -1, {a, b, d, c}}, {10.0f, 0, {a, b, d, c}},
    };
    int frames = 0;
    afterGrid->onUpdate = [&] {
        if (++frames != 2) return;  // the first step's positions, read after the second
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "range " << k.range << ", max " << k.maxTargets);
            EXPECT_EQ(Ids(grid().GetEnemiesInRange(point, k.range, true, k.maxTargets)), k.found);
            EXPECT_EQ(grid().HasEnemiesInRange(point, k.range, true), !k.found.empty());
        }
        // The flag names the side that asks: true is a zombie, whose enemies are humans and whose
        // associates are zombies. With false the two lists change places.
        EXPECT_EQ(Ids(grid().GetAssociateInRange(point, 1.25f, true, 0)), std::vector<EntityID>{z});
        EXPECT_EQ(Ids(grid().GetEnemiesInRange(point, 1.25f, false, 0)), std::vector<EntityID>{z});
        EXPECT_EQ(Ids(grid().GetAssociateInRange(point, 1.25f, false, 0)), (std::vector<EntityID>{a, b}));
        const auto found = grid().GetEnemiesInRange(point, 1.25f, true, 0);
        EXPECT_EQ((*found.begin()).entityPosition, glm::vec3(1.8f, 0.0f, 1.25f));
        // An enumerator ends for good, and starts over on Reset.
        auto limited = grid().GetEnemiesInRange(point, 5.0f, true, 1).GetEnumerator();
        EXPECT_TRUE(limited.MoveNext());
        EXPECT_FALSE(limited.MoveNext());
        EXPECT_FALSE(limited.MoveNext());
        // Reset also gives the limit of one target back; otherwise the next MoveNext would still
        // return false.
        limited.Reset();
        EXPECT_TRUE(limited.MoveNext());
        EXPECT_EQ(limited.Current().entityID, a);
    };
    bench.Step(2);
    // The checks sit inside a callback, so this makes sure that it reached the second frame and
    // did not pass without checking anything.
    EXPECT_EQ(frames, 2);
}

TEST_F(Grid, RangeQueriesFindNothingBeforeTheSecondGridStepNorBeforeTheGridStepOfAFrame) {
    Unit(Side::Human, {0.0f, 0.0f});
    const glm::vec3 point(0.5f, 0.0f, 0.5f);
    // Asking before the first step must be harmless: the answer is false.
    EXPECT_FALSE(grid().HasEnemiesInRange(point, 5.0f, true)) << "before the grid exists";
    std::vector<int> before, after;
    beforeGrid->onUpdate = [&] { before.push_back(grid().HasEnemiesInRange(point, 5.0f, true)); };
    afterGrid->onUpdate = [&] { after.push_back(grid().HasEnemiesInRange(point, 5.0f, true)); };
    bench.Step(3);
    EXPECT_EQ(before, (std::vector<int>{0, 0, 0})) << "the after-frame step emptied what the queries read";
    // Results trail by one step. Units gathered in the first grid step can be queried only after
    // the second has swapped the maps, which is why the list starts with 0.
    EXPECT_EQ(after, (std::vector<int>{0, 1, 1})) << "the first grid step's positions, from the second on";
    // Between frames the clearing job may still run: the query waits for it and finds nothing.
    EXPECT_FALSE(grid().HasEnemiesInRange(point, 5.0f, true));
}

// ---- Closest enemies, flow, separation ----

TEST_F(Grid, TheClosestEnemyByStraightLineNearbyAndByTheWaveBeyond) {
    const EntityID zombie = Unit(Side::Zombie, {1.25f, 1.25f});     // the centre of cell (30, 30)
    const EntityID near = Unit(Side::Human, {2.25f, 1.25f});        // the same cell
    const EntityID far = Unit(Side::Human, {1.25f - 5.0f, 1.25f});  // two cells to the left
    const EntityID object = Unit(Side::Object, {11.25f, 1.25f});    // four cells to the right
    // The first step gathers the units and starts the search, the second writes the results into
    // the components. One step would leave them empty.
    bench.Step(2);
    EXPECT_EQ(Q(zombie).closestEntity.ID(), near);
    // The enemy shares the cell, so the wave gives potential 1, which would be a walk of 2.5. The
    // direct find at distance 1 takes precedence.
    EXPECT_FLOAT_EQ(Q(zombie).closestEntityWalkDistanceSqr, 1.0f) << "straight-line, not the walk of potential 1";
    EXPECT_EQ(Q(zombie).potential, 1);
    EXPECT_EQ(Q(zombie).selfPosition, glm::vec3(1.25f, 0.0f, 1.25f));

    EXPECT_EQ(Q(far).closestEntity.ID(), zombie);
    // The enemy is 5 away in a straight line but outside the nine cells, so the wave's figure is
    // used: 3 x 2.5 = 7.5, squared 56.25. The same field can thus hold a straight or a walking
    // distance.
    EXPECT_FLOAT_EQ(Q(far).closestEntityWalkDistanceSqr, 56.25f) << "potential 3: a walk of 7.5";
    EXPECT_EQ(Q(far).potential, 3);
    EXPECT_EQ(Q(far).flowVector, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Q(far).closestEntityPosition, glm::vec3(1.25f, 0.0f, 1.25f));

    EXPECT_EQ(Q(object).closestEntity.ID(), zombie) << "objects find zombies through the wave";
    EXPECT_FLOAT_EQ(Q(object).closestEntityWalkDistanceSqr, 12.5f * 12.5f) << "potential 5";
    // An object gets its closest enemy and nothing for movement: potential, flow, separation and
    // cohesion stay zero.
    EXPECT_EQ(Q(object).potential, 0);
    EXPECT_EQ(Q(object).flowVector, glm::vec3(0.0f));
    EXPECT_EQ(Q(object).separationVector, glm::vec3(0.0f));
    EXPECT_EQ(Q(object).cohesionVector, glm::vec3(0.0f));

    // A gone enemy turns null; its position and distance keep the grid step's values.
    bench.Remove(near);
    // This step writes results gathered while the human still existed. The reference is null but
    // position and distance are the old ones, so the reference has to be checked before they are
    // used.
    bench.Step(1);
    EXPECT_TRUE(Q(zombie).closestEntity.IsNull());
    EXPECT_FLOAT_EQ(Q(zombie).closestEntityWalkDistanceSqr, 1.0f);
    // Only now do the results come from a step without the removed human, and the next enemy
    // appears.
    bench.Step(1);
    EXPECT_EQ(Q(zombie).closestEntity.ID(), far);
}

TEST_F(Grid, WithoutZombiesHumansHaveNoClosestEnemyFromTheFirstResultsOn) {
    const EntityID human = Unit(Side::Human, {10.0f, -20.0f});
    const EntityID other = Unit(Side::Human, {10.5f, -20.0f});
    bench.Step(2);  // the first grid step's rows are in
    // Because stamps start at 1, a zero-filled cell with stamp 0 cannot pass for one the current
    // wave has reached.
    EXPECT_EQ(grid().FrameStamp(), 2) << "stamps start at 1";
    for (const EntityID id : {human, other}) {
        EXPECT_TRUE(Q(id).closestEntity.IsNull());
        // The distance has to stay at the value for no enemy. A cell no wave has touched holds
        // potential 0, which would read as distance 0, nearer than any real enemy.
        EXPECT_EQ(Q(id).closestEntityWalkDistanceSqr, 3600.0f) << "not the zero-filled cell's distance";
        EXPECT_EQ(Q(id).flowVector, glm::vec3(0.0f));
        EXPECT_EQ(Q(id).potential, 0);
    }
    // The friend stands 0.5 to the right, so the push goes left by 0.5 x 0.375 x 50 = 9.375. The
    // mean of the two positions lies 0.25 to the right.
    EXPECT_NEAR(Q(human).separationVector.x, -0.5f * 0.375f * 50.0f, 1e-4f) << "friends still push";
    EXPECT_NEAR(Q(human).cohesionVector.x, 0.25f, 1e-6f);
}

TEST_F(Grid, EveryStepStampsAFreshWaveEvenTwiceInOneFrame) {
    const EntityID zombie = Unit(Side::Zombie, {-30.0f, 0.0f});  // column 18
    const EntityID human = Unit(Side::Human, {30.0f, 0.0f});     // column 42
    bench.Step(2);
    // Columns 18 and 42 are 24 steps apart, and the source itself counts as 1.
    EXPECT_EQ(Q(zombie).potential, 25);
    const int stamp = grid().FrameStamp();
    // More grid steps in the same engine frame: each must spread a wave of its own.
    MoveTo(human, {0.0f, 0.0f});  // column 30
    // Two calls are needed: the first gathers the moved human, the second writes the results of
    // that. The stamp must rise with every call, since with one per engine frame the second wave
    // would take the cells for already visited.
    grid().OnUpdate(0.0f);
    grid().OnUpdate(0.0f);
    EXPECT_EQ(grid().FrameStamp(), stamp + 2);
    // Column 30 is 12 steps from column 18, so the potential is 13 and the walk 13 x 2.5 = 32.5.
    EXPECT_EQ(Q(zombie).potential, 13) << "from the moved human, not last step's wave";
    EXPECT_FLOAT_EQ(Q(zombie).closestEntityWalkDistanceSqr, 32.5f * 32.5f);
}

TEST_F(Grid, UnitsOffTheGridStandInTheBorderCellAndNotANumberStandsNowhere) {
    const EntityID outside = Unit(Side::Zombie, {80.0f, 1.25f});  // held in cell (59, 30)
    const EntityID inside = Unit(Side::Human, {73.0f, 1.25f});    // cell (59, 30) too
    const EntityID lost = Unit(Side::Human, {std::numeric_limits<float>::quiet_NaN(), 0.0f});
    const EntityID corner = Unit(Side::Human, {-200.0f, 300.0f});
    glm::vec3 queriedFrom(0.0f);
    std::vector<EntityID> fromOutside, fromInside;
    afterGrid->onUpdate = [&] {
        // Read inside the probe, as the queries have nothing to offer between frames. The real
        // distance is 80 - 73 = 7, within the range of 8, even though both units are filed under
        // the same cell.
        fromOutside = Ids(grid().GetEnemiesInRange({80.0f, 0.0f, 1.25f}, 8.0f, true, 0));
        fromInside = Ids(grid().GetEnemiesInRange({73.0f, 0.0f, 1.25f}, 8.0f, false, 0));
        queriedFrom = Q(outside).selfPosition;
    };
    bench.Step(2);
    EXPECT_EQ(fromOutside, std::vector<EntityID>{inside});
    EXPECT_EQ(fromInside, std::vector<EntityID>{outside});
    EXPECT_EQ(queriedFrom, glm::vec3(80.0f, 0.0f, 1.25f)) << "the real position is kept";
    EXPECT_EQ(Q(outside).closestEntity.ID(), inside);
    // Measured from the real position at x = 80, not from the border cell: 7 x 7 = 49.
    EXPECT_FLOAT_EQ(Q(outside).closestEntityWalkDistanceSqr, 49.0f);
    EXPECT_EQ(Q(lost).potential, 0);
    EXPECT_TRUE(Q(lost).closestEntity.IsNull()) << "left out: its component keeps the spawn's zeros";
    // A unit left out of the grid shows distance 0, not the large value for no enemy. Only the
    // null reference tells that there is none.
    EXPECT_EQ(Q(lost).closestEntityWalkDistanceSqr, 0.0f);
    EXPECT_EQ(Q(corner).closestEntity.ID(), outside) << "from the corner cell (0, 59), through the wave";
}

// ---- Special fields ----

class SpecialFields : public Grid {
protected:
    // Makes a scene object and an entity whose component points to it. The component holds just
    // the address, so the object has to outlive the entity's use; the reference returned lets a
    // test move the point later.
    hm::engine::SceneObject& Target(const std::string& category, glm::vec3 at) {
        hm::engine::SceneObject& point = bench.GetEngine().Scenes().CreateObject("Target");
        point.GetTransform().SetPosition(at);
        bench.World().CreateEntity().Add<SpecialFlowFieldTargetComponent>(
            SpecialFlowFieldTargetComponent{.point = &point, .category = category});
        return point;
    }
    // A failed lookup is reported and then answered with an empty static list, so the caller gets
    // a valid reference and no null pointer is followed.
    const QuadrantSystem::SpecialFlowFieldList& Fields(const std::string& category) {
        const QuadrantSystem::SpecialFlowFieldList* list = nullptr;
        EXPECT_TRUE(grid().TryGetSpecialFlowFields(category, list));
        static const QuadrantSystem::SpecialFlowFieldList none;
        return list ? *list : none;
    }
};

TEST_F(SpecialFields, OneFieldPerTargetByCategoryLeadingToItsPoint) {
    // The target's height of 3 is dropped: the field's point below has y = 0.
    Target("patrols_point", {-20.0f, 3.0f, 11.25f});
    Target("patrols_point", {20.0f, 0.0f, -20.0f});
    Target("Exit", {70.0f, 0.0f, 70.0f});
    bench.AddWall({-30.0f, 0.0f, -30.0f}, {2.0f, 2.0f, 2.0f});
    Target("Exit", {-30.0f, 0.0f, -30.0f});  // in a blocked cell
    // Starts three columns right of the first target, 25 against 22, in the same row.
    const EntityID human = Unit(Side::Human, {-20.0f + 7.5f, 11.25f});
    bench.Step(1);

    const auto& patrols = Fields("patrols_point");
    ASSERT_EQ(patrols.size(), 2u);
    EXPECT_EQ(patrols[0]->targetPoint, glm::vec3(-20.0f, 0.0f, 11.25f));
    const auto& exits = Fields("Exit");
    ASSERT_EQ(exits.size(), 2u);
    // Starts out pointing at a real list, to show that a failed lookup sets it to null and does
    // not leave the old value.
    const QuadrantSystem::SpecialFlowFieldList* missing = &patrols;
    EXPECT_FALSE(grid().TryGetSpecialFlowFields("nowhere", missing));
    EXPECT_EQ(missing, nullptr);

    const int blocked = G::PosToHash({-30.0f, 0.0f, -30.0f});
    for (int h = 0; h < G::FLOW_FIELD_ARRAY_SIZE; ++h) {
        const Systems::FlowFieldDynamicData& cell = exits[1]->flowField[h];
        // The source cell still gets its 1, but no link leads out of it, so every other cell keeps
        // potential 0. A unit elsewhere finds no way in such a field.
        EXPECT_EQ(cell.potential, h == blocked ? 1 : 0) << "a blocked target's field holds only its cell: " << h;
    }
    EXPECT_EQ(exits[0]->flowField[Hash(0, 0)].updateFrame, 1);

    // A unit on the field walks to its point, enemies or none.
    bench.Get<QuadrantEntityComponent>(human).specialFlowField = patrols[0];
    bench.Step(2);
    // Three steps plus one for the source. There is no zombie here, so neither potential nor flow
    // can come from an enemy wave.
    EXPECT_EQ(Q(human).potential, 4);
    EXPECT_EQ(Q(human).flowVector, glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Q(human).closestEntity.IsNull());
}

TEST_F(SpecialFields, ARebuildRetiresTheOldFieldsWhichLiveOnWhileHeld) {
    hm::engine::SceneObject& point = Target("patrols_point", {-20.0f, 0.0f, 11.25f});
    const EntityID holder = Unit(Side::Human, {-12.5f, 11.25f});
    const EntityID runner = Unit(Side::Human, {-12.5f, 11.25f});
    bench.Step(1);
    std::shared_ptr<const Systems::SpecialFlowField> old = Fields("patrols_point").front();
    bench.Get<QuadrantEntityComponent>(holder).specialFlowField = old;
    bench.Get<QuadrantEntityComponent>(runner).specialFlowField = old;
    std::weak_ptr<const Systems::SpecialFlowField> watch = old;
    // The local pointer must go, or it would keep the field alive by itself and the expiry checks
    // further down could not hold.
    old.reset();

    point.GetTransform().SetPosition({20.0f, 0.0f, 11.25f});
    grid().RequestSpecialFlowFieldsRebuild("patrols_point");
    grid().RequestSpecialFlowFieldsRebuild("patrols_point");  // queued once
    bench.Step(1);  // rebuilt at this step; the rows packed after it still point into the old field
    const auto& fresh = Fields("patrols_point");
    ASSERT_EQ(fresh.size(), 1u);
    // Kept as a bare address, only to see later whether the same field is still in the list.
    const Systems::SpecialFlowField* rebuilt = fresh[0].get();
    EXPECT_EQ(fresh[0]->targetPoint.x, 20.0f);
    ASSERT_FALSE(watch.expired());
    // A replaced field is marked retired and not freed, so its holders can find out that it is out
    // of date while still reading valid data.
    EXPECT_TRUE(watch.lock()->Retired());
    EXPECT_FALSE(fresh[0]->Retired());

    // Its holders let go while the jobs reading it may still run: the grid keeps it alive.
    bench.Get<QuadrantEntityComponent>(holder).specialFlowField.reset();
    // With the unit goes its component and the last reference held by a unit. What remains is the
    // grid's own hold on the field.
    bench.Remove(runner);
    EXPECT_FALSE(watch.expired()) << "pinned by the rows of the running step";
    grid().CompleteJobs();
    // Finishing the jobs is not enough by itself; the grid lets go of the old field during its
    // next step.
    bench.Step(1);
    EXPECT_TRUE(watch.expired()) << "freed once the jobs were done with it";
    // The same address after another step shows that the second request was not kept for a later
    // rebuild.
    EXPECT_EQ(Fields("patrols_point").front().get(), rebuilt) << "two requests, one rebuild";
    // 4 is the way to the old point, from column 25 to column 22. The new point in column 38 would
    // give 14.
    EXPECT_EQ(Q(holder).potential, 4) << "the last rows followed the old field";
    bench.Step(1);
    EXPECT_EQ(Q(holder).potential, 0) << "now on its enemies' field, which has no source";

    // A rebuild that finds no target leaves the category's list empty, not absent.
    bench.World().DestroyEntity(bench.World().With<SpecialFlowFieldTargetComponent>().Build().First().ID());
    // Destroying the target does not rebuild the fields here; the test asks for it by category.
    grid().RequestSpecialFlowFieldsRebuild("patrols_point");
    bench.Step(1);
    EXPECT_TRUE(Fields("patrols_point").empty());
}

// ---- Determinism ----

// A run of 1,000 spawned units, zombies and humans in two crowds with walls between them, that
// walk along their flow vectors apart from their separation for 300 frames, hashed every frame:
// the grid's results of every unit and the answers of range queries.
std::uint64_t GoldenRun(int threads) {
    // Set before the bench is built and, being declared first, undone after the bench is
    // destroyed, so the whole run uses this thread count.
    hm::jobs::ScopedThreadCount scoped(threads);
    auto probe = std::make_shared<FrameProbe>();
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    systems.insert(systems.begin() + BattleBench::kAfterGrid, [probe](BattleBench&) { return probe; });
    BattleBench bench({.systems = systems});
    bench.AddWall({0.0f, 0.0f, 10.0f}, {3.0f, 3.0f, 30.0f});
    bench.AddWall({5.0f, 0.0f, -20.0f}, {20.0f, 3.0f, 2.0f});
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 1000; ++i) {
        const bool zombie = i % 2 == 0;
        // Even indices are zombies and odd ones humans, and each pair shares a place in its crowd
        // of 25 by 20. Zombies span x from -45 to -18.6, humans from 18 to 44.4, so the walls
        // stand between them.
        const float x = static_cast<float>((i / 2) % 25) * 1.1f + (zombie ? -45.0f : 18.0f);
        const float z = static_cast<float>((i / 2) / 25) * 1.1f - 20.0f;
        requests.push_back({.unitType = zombie ? "Zombie" : "Police", .spawnPoint = {x, 0.0f, z}});
    }
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    // If a spawn were refused, the hash would cover fewer units and differ for a reason unrelated
    // to threads.
    EXPECT_EQ(ids.size(), requests.size());
    QuadrantSystem& grid = bench.System<QuadrantSystem>();

    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Each byte is mixed in and then multiplied, so the order counts as well as the values.
        // Adding, dropping or reordering a mix call changes the golden value. Unsigned overflow
        // wraps by definition and is part of the calculation.
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    // The raw bytes are hashed, not rounded numbers, so a difference in the last bit of a float is
    // enough to show.
    const auto mixVec = [&mix](glm::vec3 v) { mix(&v, sizeof v); };
    probe->onUpdate = [&] {
        for (size_t i = 0; i < ids.size(); ++i) {
            const QuadrantEntityComponent& q = bench.Get<QuadrantEntityComponent>(ids[i]);
            mixVec(q.selfPosition);
            mixVec(q.separationVector);
            mixVec(q.cohesionVector);
            mixVec(q.flowVector);
            mixVec(q.closestEntityPosition);
            mix(&q.closestEntityWalkDistanceSqr, sizeof(float));
            mix(&q.potential, sizeof(int));
            const EntityID closest = q.closestEntity.ID();
            mix(&closest, sizeof closest);
            // Twenty units per frame also ask a range query. Their results are hashed in scan
            // order, so an order that depended on the threads would be noticed too.
            if (i % 50 == 0)
                for (const EntityData& unit : grid.GetEnemiesInRange(q.selfPosition, 6.0f, i % 2 == 0, 0))
                    mix(&unit.entityID, sizeof(EntityID));
            // Walk: along the flow, kept apart by the separation.
            glm::vec3 walk = q.flowVector;
            // A unit without flow has a zero vector, and normalising that would give NaN, which
            // would then spread through its position.
            if (glm::length(walk) > 0.01f) walk = glm::normalize(walk) * 2.0f;
            // The velocity comes from the grid's own results, so a small difference in one frame
            // changes later positions and grows over the run. A full push of 47.5 adds 0.95, less
            // than the walk's 2.
            bench.Get<TransformComponent>(ids[i]).velocity = walk + q.separationVector * 0.02f;
        }
    };
    bench.Step(300);
    return hash;
}

TEST(QuadrantDeterminism, AThousandUnitsForThreeHundredFramesHashTheSameOnOneAndEightThreads) {
    const std::uint64_t one = GoldenRun(1);
    const std::uint64_t eight = GoldenRun(8);
    // Compared before the golden value to tell two failures apart: if the runs differ, the result
    // depends on the threads; if only the next check fails, both agree on a new outcome.
    EXPECT_EQ(one, eight);
    EXPECT_EQ(one, 15021875680485044015ull) << "golden value: a change of the battle rules changes it";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
