// The grid's cells, maps and jobs on hand-made data: cell addressing, map growth, the wave, the
// interpolated flow and the neighbour search.
#include "battle/units/grid/QuadrantJobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/units/grid/QuadrantGrid.h"
#include "battle/units/grid/QuadrantHashMaps.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
namespace {

using G = QuadrantGrid;
using hm::jobs::Allocator;

// Cells are numbered row by row, 60 to a row: Hash(30, 30) is 1830, one column right is 1831 and
// one row up is 1890.
constexpr int Hash(int column, int row) { return column + G::FIELD_WIDTH * row; }

// ---- Cells ----

struct CellCase {
    // A position along one axis and the cell index expected there; the test applies it to x, to z
    // and to both together.
    float coordinate;
    int cell;
};

TEST(QuadrantGrid, ColumnAndRowOfAPosition) {
    // Cells are 2.5 wide and start at -75, so 0 gives 75 / 2.5 = 30, and -0.01 gives 29.996, which
    // rounds down to 29.
    for (const CellCase c : {CellCase{-75.0f, 0}, {74.99f, 59}, {0.0f, 30}, {-0.01f, 29}}) {
        SCOPED_TRACE(c.coordinate);
        EXPECT_EQ(G::PosToHash({c.coordinate, 0.0f, 0.0f}), Hash(c.cell, 30));
        EXPECT_EQ(G::PosToHash({0.0f, 7.0f, c.coordinate}), Hash(30, c.cell)) << "z gives the row, y is ignored";
        EXPECT_EQ(G::ClampedHash({c.coordinate, c.coordinate}), Hash(c.cell, c.cell));
    }
    // The centre lies half a cell beyond the low corner: column 30 starts at 0 and has its centre
    // at 1.25. HashToPos gives the corner itself, -75 + 59 x 2.5 = 72.5 for row 59.
    EXPECT_EQ(G::HashToCenterPos(Hash(30, 29)), glm::vec3(1.25f, 0.0f, -1.25f));
    EXPECT_EQ(G::HashToPos(Hash(0, 59)), glm::vec3(-75.0f, 0.0f, 72.5f));
}

TEST(QuadrantGrid, PositionsOutsideTheSquareStayInTheBorderCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        glm::vec2 position;
        int hash;
    };
    // Each axis is clamped by itself, so a bad x leaves the row intact: for NaN and 3, the column
    // becomes 0 and the row is still 78 / 2.5 = 31. The huge and infinite values check that
    // clamping copes with numbers no int can hold.
    for (const Case c :
         {Case{{-80.0f, 0.0f}, Hash(0, 30)}, Case{{75.0f, 0.0f}, Hash(59, 30)}, Case{{80.0f, 100.0f}, Hash(59, 59)},
          Case{{1e30f, -1e30f}, Hash(59, 0)}, Case{{inf, -inf}, Hash(59, 0)}, Case{{nan, 3.0f}, Hash(0, 31)}}) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        EXPECT_EQ(G::ClampedHash(c.position), c.hash);
    }
    // The raw formula leaves the grid, or lands in the neighbouring row, as documented.
    EXPECT_EQ(G::PosToHash({75.0f, 0.0f, 0.0f}), Hash(0, 31));
    // Row (-80 + 75) / 2.5 = -2 gives 30 - 120 = -90. A result of PosToHash is therefore no array
    // index until the position is known to be inside.
    EXPECT_LT(G::PosToHash({0.0f, 0.0f, -80.0f}), 0);
    EXPECT_EQ(G::PosToHash({nan, 0.0f, 0.0f}), G::PosToHash({-1e30f, 0.0f, 0.0f})) << "no undefined conversion";
    // Both bounds are exclusive: -75 is outside the world although cell 0 begins exactly there.
    EXPECT_FALSE(G::InsideWorldBounds({-75.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(G::InsideWorldBounds({75.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(G::InsideWorldBounds({-74.99f, 0.0f, 74.99f}));
}

TEST(QuadrantGrid, QuantizedRange) {
    struct Case {
        float range;
        int cells;
    };
    // The range is counted in cells and rounded to the nearest, halves upwards: 1.25 / 2.5 = 0.5
    // gives 1, and 3.74 / 2.5 = 1.496 still gives 1. The result is capped, so a huge range gives
    // 60.
    for (const Case c : {Case{0.0f, 0}, {1.24f, 0}, {1.25f, 1}, {3.74f, 1}, {3.75f, 2}, {10.0f, 4}, {1e9f, 60}}) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(G::QuantizeRange(c.range), c.cells);
    }
    EXPECT_EQ(G::QuantizeRange(std::numeric_limits<float>::quiet_NaN()), 0);
}

// ---- Maps ----

TEST(DoubleBufferedEntityDataHashMap, SetCapacityGrowsCurrentToTheCountOrTwiceItsSize) {
    struct Case {
        int capacity;
        int units;
        int grown;
    };
    // When the units do not fit, the new size is the larger of their count and twice the old
    // capacity: 600 gives 1024 because doubling is enough, 3000 stays 3000 because 1024 is not.
    // With 500 units in 512 places nothing changes.
    for (const Case c : {Case{512, 600, 1024}, {1024, 1100, 2048}, {512, 3000, 3000}, {512, 500, 512}}) {
        SCOPED_TRACE(testing::Message() << c.capacity << " for " << c.units);
        DoubleBufferedEntityDataHashMap map(c.capacity, Allocator::Persistent);
        map.SetCapacity(c.units);
        EXPECT_EQ(map.Current().Capacity(), c.grown);
        EXPECT_EQ(map.Buffered().Capacity(), c.capacity) << "buffered is not touched";
    }
}

TEST(DoubleBufferedEntityDataHashMap, SwapExchangesTheMapsAndClearingEmptiesBuffered) {
    DoubleBufferedEntityDataHashMap map(8, Allocator::Persistent);
    map.Current().Add(5, {{3, 1}, {1.0f, 2.0f}});
    // The address is kept to show that the swap exchanges the maps themselves and does not copy
    // their content.
    const QuadrantEntityHashMap* filled = &map.Current();
    map.SwapBuffer();
    EXPECT_EQ(&map.Buffered(), filled);
    EXPECT_EQ(map.Current().Count(), 0);
    // Clearing is a scheduled job, so it has to be completed before the count is read.
    map.ScheduleClearBuffered().Complete();
    EXPECT_EQ(map.Buffered().Count(), 0);
}

// ---- The wave ----

// An open static field: every link that stays inside the grid, every cell walkable.
std::vector<FlowFieldStaticData> OpenField() {
    std::vector<FlowFieldStaticData> field(G::FLOW_FIELD_ARRAY_SIZE);
    for (int h = 0; h < G::FLOW_FIELD_ARRAY_SIZE; ++h) {
        field[static_cast<size_t>(h)].walkable = true;
        for (int k = 0; k < G::FLOW_FIELD_LINK_DIRECTION_COUNT; ++k) {
            const glm::ivec2 d = G::FlowFieldLinkDirections[static_cast<size_t>(k)];
            // IsCell has to look at column and row before the hash is formed. From cell 59 a step
            // to the right would give 60, a valid index, but that is column 0 of the next row.
            field[static_cast<size_t>(h)].linkedQuads[static_cast<size_t>(k)] =
                G::IsCell(G::ColumnOf(h) + d.x, G::RowOf(h) + d.y) ? G::HashToHashRelative(h, d) : -1;
        }
    }
    return field;
}

// Holds the three arrays a wave works on. The dynamic cells live as long as the test, so a second
// Run meets what the first one left behind; that is how stale cells are tested.
class Wave : public testing::Test {
protected:
    // Runs a wave from the given seeds (each an entity index) with frame stamp `frame`.
    void Run(const std::vector<std::pair<int, int>>& seeds, int frame) {
        // The first number of a pair is the cell's hash, the second the entity's index. Seeds
        // enter the queue in the order given, which matters when two of them are equally near to a
        // cell.
        for (size_t i = 0; i < seeds.size(); ++i)
            queue[i] = {seeds[i].first,
                        0,
                        {0, 0},
                        EntityID{seeds[i].second, 1},
                        glm::vec2(G::HashToCenterPos(seeds[i].first).x, G::HashToCenterPos(seeds[i].first).z)};
        // Execute is called directly, so the wave is finished when Run returns. The job gets raw
        // pointers into the fixture's vectors, and the seed count tells it how much of the queue
        // is filled.
        UpdateFlowFieldJob{statics.data(), cells.data(), queue.data(), static_cast<int>(seeds.size()), frame}.Execute();
    }
    const FlowFieldDynamicData& At(int hash) const { return cells[static_cast<size_t>(hash)]; }

    std::vector<FlowFieldStaticData> statics = OpenField();
    std::vector<FlowFieldDynamicData> cells = std::vector<FlowFieldDynamicData>(G::FLOW_FIELD_ARRAY_SIZE);
    std::vector<FlowFieldUpdateData> queue = std::vector<FlowFieldUpdateData>(G::FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE);
};

TEST_F(Wave, StepsAndDirectionsFromOneSource) {
    const int h = Hash(30, 30);
    Run({{h, 7}}, 1);
    struct Case {
        int hash;
        int potential;
        glm::vec2 vector;
    };
    // The source has potential 1 and each step adds one, a diagonal step counting the same as a
    // straight one. Cell (0, 0) is 30 diagonal steps away and so gets 31. The vector is the raw
    // step back towards the source, so a diagonal one is longer than 1.
    for (const Case c : {Case{h, 1, {0, 0}},
                         {h - 1, 2, {1, 0}},
                         {h + 61, 2, {-1, -1}},
                         {h + 2, 3, {-1, 0}},
                         {Hash(0, 0), 31, {1, 1}}}) {
        SCOPED_TRACE(c.hash - h);
        EXPECT_EQ(At(c.hash).updateFrame, 1);
        EXPECT_EQ(At(c.hash).potential, c.potential);
        EXPECT_EQ(At(c.hash).vector, c.vector);
        EXPECT_EQ(At(c.hash).originEntityId, (EntityID{7, 1}));
    }
}

TEST_F(Wave, TheEarlierSeedWinsBetweenEqualDistances) {
    // The cell between two sources is two steps from both.
    Run({{Hash(12, 10), 2}, {Hash(8, 10), 1}}, 1);
    // Entity 2 stands first in the queue and wins although its index is the higher one: order
    // decides, not the index. Both sources are two steps off, hence potential 3.
    EXPECT_EQ(At(Hash(10, 10)).originEntityId.index, 2);
    EXPECT_EQ(At(Hash(10, 10)).potential, 3);
    EXPECT_EQ(At(Hash(9, 10)).originEntityId.index, 1);
}

TEST_F(Wave, ABlockedSeedSetsOnlyItsOwnCellAndAnOldStampIsStale) {
    const int h = Hash(20, 20);
    for (int32_t& link : statics[static_cast<size_t>(h)].linkedQuads) link = -1;  // an unwalkable cell
    // The first wave covers the open field with stamp 1, so the second one, with stamp 2, has old
    // values around it that it could overwrite.
    Run({{Hash(40, 40), 1}}, 1);
    Run({{h, 2}}, 2);
    EXPECT_EQ(At(h).updateFrame, 2);
    EXPECT_EQ(At(h).potential, 1);
    // Potentials of a stale cell look perfectly valid. A reader has to compare updateFrame with
    // the current stamp before it uses them.
    EXPECT_EQ(At(h + 1).updateFrame, 1) << "the second wave spread no further";
    EXPECT_EQ(At(Hash(40, 40)).potential, 1) << "a stale cell keeps its last visit";
}

// ---- Interpolated flow ----

TEST(ComputeFlowFieldPerEntityJob, InterpolatesTowardsTheNeighboursOnThePositionsSide) {
    std::vector<FlowFieldDynamicData> field(G::FLOW_FIELD_ARRAY_SIZE);
    const int h = Hash(30, 30);
    // The own cell and three neighbours get different vectors, so each expected flow shows which
    // cells were blended and by how much.
    field[static_cast<size_t>(h)].vector = {1.0f, 0.0f};
    field[static_cast<size_t>(h + 1)].vector = {0.0f, 1.0f};
    field[static_cast<size_t>(h - 1)].vector = {-1.0f, 0.0f};
    field[static_cast<size_t>(h + 60)].vector = {0.0f, -1.0f};
    const glm::vec3 c = G::HashToCenterPos(h);
    struct Case {
        const char* name;
        glm::vec2 offset;
        glm::vec2 flow;
    };
    // The neighbour's share is the offset divided by the cell width: 1 / 2.5 = 0.4. Half a unit
    // left gives 0.2, so x becomes 0.8 x 1 + 0.2 x -1 = 0.6.
    for (const Case k : {Case{"centre", {0.0f, 0.0f}, {1.0f, 0.0f}},
                         {"one unit right: 60 % own, 40 % right", {1.0f, 0.0f}, {0.6f, 0.4f}},
                         {"half a unit left", {-0.5f, 0.0f}, {0.6f, 0.0f}},
                         {"one unit up", {0.0f, 1.0f}, {0.6f, -0.4f}}}) {
        SCOPED_TRACE(k.name);
        const glm::vec2 flow =
            ComputeFlowFieldPerEntityJob::GetFlowField(field.data(), h, {c.x + k.offset.x, c.z + k.offset.y});
        EXPECT_NEAR(flow.x, k.flow.x, 1e-6f);
        EXPECT_NEAR(flow.y, k.flow.y, 1e-6f);
    }
}

TEST(ComputeFlowFieldPerEntityJob, BorderCellsReadOnlyCellsInsideTheGrid) {
    std::vector<FlowFieldDynamicData> field(G::FLOW_FIELD_ARRAY_SIZE);
    for (FlowFieldDynamicData& cell : field) cell.vector = {5.0f, 5.0f};  // what a wrapped read would see
    struct Case {
        int hash;
        glm::vec2 offset;
    };
    // The offsets point only outwards, so no inner neighbour takes a share. Plain hash arithmetic
    // would go wrong here: one right of (59, 10) is 660, the cell (0, 11), and one left of (0, 0)
    // is -1, outside the array.
    for (const Case k : {Case{Hash(59, 10), {1.0f, 0.0f}},
                         {Hash(0, 10), {-1.0f, 0.0f}},
                         {Hash(0, 0), {-1.0f, -1.0f}},
                         {Hash(59, 59), {1.2f, 1.2f}}}) {
        SCOPED_TRACE(k.hash);
        field[static_cast<size_t>(k.hash)].vector = {0.0f, -1.0f};
        const glm::vec3 c = G::HashToCenterPos(k.hash);
        const glm::vec2 flow =
            ComputeFlowFieldPerEntityJob::GetFlowField(field.data(), k.hash, {c.x + k.offset.x, c.z + k.offset.y});
        EXPECT_EQ(flow, glm::vec2(0.0f, -1.0f)) << "the neighbours beyond the border read as the cell itself";
        // The cell goes back to the filler value, so that the next case again finds it everywhere
        // but in its own cell.
        field[static_cast<size_t>(k.hash)].vector = {5.0f, 5.0f};
    }
}

// ---- Neighbour search ----

class ProcessEntities : public testing::Test {
protected:
    // Builds a row as the search expects it: the hash agrees with the position, and the distance
    // starts at the value that means no enemy was met. The closest ID keeps its default.
    QuadrantEntityData Row(int index, glm::vec2 position) const {
        QuadrantEntityData row;
        row.entityID = {index, 1};
        row.entityPosition = position;
        row.quadrantHash = G::ClampedHash(position);
        row.closestEntityDistanceSqr = kNoClosestEntityDistanceSqr;
        return row;
    }
    // The key is the same clamped hash that Row stores, otherwise the search would look in other
    // cells than the ones filled here.
    void AddFriend(int index, glm::vec2 p) { friends.Add(G::ClampedHash(p), {{index, 1}, p}); }
    void AddEnemy(int index, glm::vec2 p) { enemies.Add(G::ClampedHash(p), {{index, 1}, p}); }
    // The row is a copy, and the job treats its address as an array of one, hence index 0. What
    // the job writes comes back in the returned row, and the caller's stays unchanged.
    QuadrantEntityData Process(QuadrantEntityData row) const {
        ProcessEntitiesJob{&friends, &enemies, &row}.Execute(0);
        return row;
    }

    QuadrantEntityHashMap friends{64, Allocator::Persistent};
    QuadrantEntityHashMap enemies{64, Allocator::Persistent};
};

TEST_F(ProcessEntities, SeparationWeights) {
    const glm::vec2 self(1.0f, 1.0f);
    struct Case {
        float distance;
        float weight;  // the push is -offset x weight x 50
    };
    // At 0.7 the push is gone, yet that friend still counts as a neighbour and still pulls the
    // mean. At 0.5 the push is -0.5 x 0.375 x 50 = -9.375.
    for (const Case c : {Case{0.7f, 0.0f}, {0.5f, 0.375f}, {0.12f, 0.95f}}) {
        SCOPED_TRACE(c.distance);
        // The fixture's map outlasts the loop pass; without clearing, the friends of the last case
        // would push too.
        friends.Clear();
        // The unit is in its own friend map, which is why the count below is 2 and the mean lies
        // at half the distance.
        AddFriend(1, self);
        AddFriend(2, self + glm::vec2(c.distance, 0.0f));
        const QuadrantEntityData row = Process(Row(1, self));
        EXPECT_NEAR(row.separationVector.x, -c.distance * c.weight * 50.0f, 1e-4f);
        EXPECT_EQ(row.separationVector.y, 0.0f);
        EXPECT_EQ(row.neighborsCount, 2);
        EXPECT_NEAR(row.cohesionVector.x, c.distance * 0.5f, 1e-6f) << "towards the mean, itself included";
    }
}

TEST_F(ProcessEntities, CoincidentFriendsPushApartAlongZByTheirIndices) {
    const glm::vec2 p(3.0f, 3.0f);
    AddFriend(4, p);
    AddFriend(9, p);
    // With a zero offset the usual formula gives no push, so a unit step along z takes its place:
    // 0.95 x 50 = 47.5. The lower index goes towards negative z and the higher one the other way,
    // which parts the two.
    EXPECT_EQ(Process(Row(4, p)).separationVector, glm::vec2(0.0f, -47.5f));
    EXPECT_EQ(Process(Row(9, p)).separationVector, glm::vec2(0.0f, 47.5f));
}

TEST_F(ProcessEntities, ClosestEnemyByStraightLineInTheNineCells) {
    const glm::vec2 self(0.3f, 0.3f);
    AddFriend(1, self);
    AddEnemy(5, {2.0f, 3.0f});   // the cell above and right
    AddEnemy(6, {0.9f, 0.3f});   // own cell, 0.6 away
    AddEnemy(7, {-0.3f, 0.3f});  // the cell to the left, 0.6 away too: met later
    AddEnemy(8, {5.0f, 0.3f});   // two cells away: not searched
    const QuadrantEntityData row = Process(Row(1, self));
    EXPECT_EQ(row.closestEntityID.index, 6);
    // The distance is kept squared: 0.6 x 0.6 = 0.36.
    EXPECT_NEAR(row.closestEntityDistanceSqr, 0.36f, 1e-6f);
    EXPECT_EQ(row.closestEntityPosition, glm::vec2(0.9f, 0.3f));
}

TEST_F(ProcessEntities, TheSearchDoesNotWrapAtTheSideColumns) {
    // Cell offsets +-1 from a side column would land on the far side of the neighbouring row.
    const glm::vec2 right(74.0f, 10.0f);  // column 59, row 34
    const glm::vec2 left(-74.0f, 13.0f);  // column 0, row 35: hash + 1 from the right one
    // Everything below depends on the two hashes being neighbours, 2099 and 2100, so the test
    // stops here if they are not.
    ASSERT_EQ(G::ClampedHash(left), G::ClampedHash(right) + 1);
    AddFriend(1, right);
    AddFriend(2, left);
    AddEnemy(3, left);
    QuadrantEntityData row = Process(Row(1, right));
    // The units are 148 apart along x. Finding the enemy here would mean that the search took hash
    // + 1 for the cell to the right.
    EXPECT_TRUE(row.closestEntityID.IsInvalid());
    EXPECT_EQ(row.neighborsCount, 1);
    // The same from the other side, where hash - 1 would lead back to column 59.
    row = Process(Row(2, left));
    EXPECT_EQ(row.neighborsCount, 1);
}

// ---- The wave as closest enemy ----

TEST(FindClosestEntityJob, TakesTheWavesSourceAtTheWalkingDistanceWhenNoneWasMet) {
    std::vector<FlowFieldDynamicData> field(G::FLOW_FIELD_ARRAY_SIZE);
    const int h = Hash(10, 10);
    field[static_cast<size_t>(h)] = {.setupFrame = 0,
                                     .updateFrame = 4,
                                     .potential = 3,
                                     .vector = {1, 0},
                                     .originEntityId = {12, 2},
                                     .originEntityPosition = {3.0f, 4.0f}};
    QuadrantEntityData rows[3];
    for (QuadrantEntityData& row : rows) {
        row.quadrantHash = h;
        row.closestEntityDistanceSqr = kNoClosestEntityDistanceSqr;
    }
    rows[1].closestEntityID = {5, 1};  // found in the nine cells
    rows[1].closestEntityDistanceSqr = 1.0f;
    // The first argument is the current stamp, compared with the cell's updateFrame of 4; the
    // argument of Execute picks the row. Three steps of 2.5 give 7.5, stored squared as 56.25.
    FindClosestEntityJob{4, rows, field.data()}.Execute(0);
    FindClosestEntityJob{4, rows, field.data()}.Execute(1);
    FindClosestEntityJob{5, rows, field.data()}.Execute(2);  // this step's wave did not reach the cell
    EXPECT_EQ(rows[0].closestEntityID, (EntityID{12, 2}));
    EXPECT_EQ(rows[0].closestEntityDistanceSqr, 56.25f) << "potential 3: 7.5 units";
    // An enemy met in the nine cells is kept; the wave only fills in for rows that have none.
    EXPECT_EQ(rows[1].closestEntityID, (EntityID{5, 1}));
    EXPECT_TRUE(rows[2].closestEntityID.IsInvalid());
    EXPECT_EQ(rows[2].closestEntityDistanceSqr, kNoClosestEntityDistanceSqr);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems
