/*
 * Checks the life of entities and their components in a World: ids and slot reuse, errors on
 * misuse, and values and references across refreshes. Component operations act on the entity at
 * once, whether through an Entity handle or through the world with an id. World::Refresh then
 * commits them to the archetypes, and references obtained earlier are good only until that point.
 * Several tests count the owners of one shared pointer to prove that values are moved and released
 * without a copy left behind.
 */
#include "platform/ecs/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace hm::ecs {
namespace {

struct Position {
    float x = 0, y = 0;
};
struct Frozen {};
// A component that owns heap memory of every kind game components hold.
struct Unit {
    std::string name = {};
    std::vector<int> buffs = {};
    std::optional<float> healthOverride = {};
    // Tests let all units share one object, so its use_count tells how many Unit values are still
    // stored.
    std::shared_ptr<int> sceneObject = {};
    Entity target = {};
};
// Movable but neither copyable nor default-constructible.
struct Handle {
    // Without a default constructor, Add has to pass its arguments on; the unique_ptr makes any
    // attempt to copy the value fail to compile.
    explicit Handle(int v) : value(std::make_unique<int>(v)) {}
    std::unique_ptr<int> value;
};

class WorldTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(WorldTest, IdsStartAtGenerationOneAndTheInvalidIdNeverResolves) {
    Entity first = world.CreateEntity();
    EXPECT_EQ(first.ID().index, 0);
    EXPECT_EQ(first.ID().unique, 1);
    EXPECT_EQ(EntityID::FromValue(first.ID().Value()), first.ID());
    // The generation takes the high 32 bits and the index the low 32, so index 0 of generation 1
    // gives 4294967296.
    EXPECT_EQ(first.ID().Value(), (uint64_t{1} << 32) | 0u);
    EXPECT_FALSE(world.IsAlive(EntityID::Invalid()));
    EXPECT_FALSE(world.IsAlive(EntityID{-1, 1}));
    // Only slot 0 exists, so an index past the end must be answered with false and not looked up.
    EXPECT_FALSE(world.IsAlive(EntityID{7, 1}));
    Entity none;
    EXPECT_FALSE(world.TryGetEntity(EntityID::Invalid(), none));
    EXPECT_TRUE(none.IsNull());
}

TEST_F(WorldTest, DestroyedSlotIsReusedUnderANewGenerationAndOldIdsStayDead) {
    Entity a = world.CreateEntity();
    Entity b = world.CreateEntity();
    a.Add<Position>(Position{1, 2});
    world.Refresh();
    a.Destroy();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_TRUE(a.IsDisposed());
    // For a dead entity Has and TryGet report absence, while Get and Set throw, as the test on
    // misuse shows.
    EXPECT_FALSE(a.Has<Position>());
    EXPECT_EQ(a.TryGet<Position>(), nullptr);

    Entity c = world.CreateEntity();
    // The slot is free as soon as its entity is destroyed; no refresh is needed in between.
    EXPECT_EQ(c.ID().index, a.ID().index);
    EXPECT_EQ(c.ID().unique, 3);  // one counter for the world: a=1, b=2, c=3
    c.Add<Position>(Position{5, 6});
    world.Refresh();
    // The stale id names the reused slot but never resolves, and a late write-back finds nothing.
    EXPECT_FALSE(world.IsAlive(a.ID()));
    EXPECT_EQ(world.TryGet<Position>(a.ID()), nullptr);
    Entity resolved;
    EXPECT_FALSE(world.TryGetEntity(a.ID(), resolved));
    EXPECT_TRUE(world.TryGetEntity(c.ID(), resolved));
    EXPECT_EQ(resolved, c);
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(world.EntityCount(), 2u);
    a.Destroy();  // destroying a dead entity does nothing
    // c lives in the slot that a once had, so a Destroy that looked at the index alone would have
    // killed it.
    EXPECT_TRUE(c.IsAlive());
}

TEST_F(WorldTest, ComponentOperationsTakeEffectAtOnce) {
    Entity e = world.CreateEntity();
    EXPECT_FALSE(e.Has<Position>());
    e.Add<Position>(Position{1, 2});
    EXPECT_TRUE(e.Has<Position>());
    EXPECT_EQ(e.Get<Position>().y, 2);
    e.Set(Position{3, 4});  // overwrites
    EXPECT_EQ(e.Get<Position>().x, 3);
    world.Refresh();
    // Get returns a reference to the stored value, so the write is seen when the world is asked by
    // id.
    e.Get<Position>().x = 9;
    EXPECT_EQ(world.Get<Position>(e.ID()).x, 9);
    e.Set(Position{7, 7});  // overwrites a committed value in place
    EXPECT_EQ(e.Get<Position>().x, 7);
    e.Remove<Position>();
    EXPECT_FALSE(e.Has<Position>());
    e.Remove<Position>();  // absent: nothing
    e.Remove<Frozen>();
    // Commits the removal; the refresh must not bring the old value back.
    world.Refresh();
    EXPECT_FALSE(e.Has<Position>());
    e.Add<Frozen>();
    EXPECT_TRUE(e.Has<Frozen>());
    world.Refresh();
    EXPECT_TRUE(e.Has<Frozen>());
}

TEST_F(WorldTest, MisusesThrowWithMessagesNamingEntityAndComponent) {
    Entity e = world.CreateEntity();
    e.Add<Position>();
    // Uses try and catch instead of EXPECT_THROW because the message is checked as well. FAIL
    // records the failure and returns from the test.
    try {
        e.Add<Position>();
        FAIL() << "adding twice must throw";
    } catch (const core::InvalidOperationException& error) {
        // The pair is the entity's index and generation.
        EXPECT_STREQ(error.what(), "[ECS] Entity (0, 1) already has component 'Position'; use Set to overwrite it");
    }
    try {
        e.Get<Frozen>();
        FAIL() << "getting an absent component must throw";
    } catch (const core::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "[ECS] Entity (0, 1) has no component 'Frozen'");
    }
    e.Destroy();
    EXPECT_THROW(e.Get<Position>(), core::InvalidOperationException);
    EXPECT_THROW(e.Set(Position{}), core::InvalidOperationException);
    // A null entity behaves like a dead one: Get throws and Has is false.
    EXPECT_THROW(Entity().Get<Position>(), core::InvalidOperationException);
    EXPECT_FALSE(Entity().Has<Position>());
}

TEST_F(WorldTest, RemovedThenAddedAgainKeepsTheNewValue) {
    Entity e = world.CreateEntity();
    e.Add<Unit>(Unit{.name = "old"});
    world.Refresh();
    // Removal and addition fall into the same refresh, which must not apply the removal to the new
    // value.
    e.Remove<Unit>();
    e.Add<Unit>(Unit{.name = "new"});
    EXPECT_EQ(e.Get<Unit>().name, "new");
    world.Refresh();
    EXPECT_EQ(e.Get<Unit>().name, "new");
    // And added, removed, added again before any refresh.
    Entity f = world.CreateEntity();
    f.Add<Unit>(Unit{.name = "a"});
    f.Remove<Unit>();
    f.Add<Unit>(Unit{.name = "b"});
    world.Refresh();
    EXPECT_EQ(f.Get<Unit>().name, "b");
}

TEST_F(WorldTest, ComponentsOwningMemoryMoveWithTheirEntityAndAreReleased) {
    auto sceneObject = std::make_shared<int>(42);
    Entity target = world.CreateEntity();
    std::vector<Entity> units;
    for (int i = 0; i < 40; ++i) {  // enough to grow the archetype's columns a few times
        Entity e = world.CreateEntity();
        e.Add<Unit>(Unit{"zombie" + std::to_string(i), {i, i + 1}, 2.5f, sceneObject, target});
        units.push_back(e);
    }
    world.Refresh();
    for (Entity e : units) e.Add<Frozen>();  // moves every unit to another archetype
    world.Refresh();
    // One owner per unit plus the local pointer: 40 + 1. A copy left in old storage would raise
    // the count, and a lost value would lower it.
    EXPECT_EQ(sceneObject.use_count(), 41);
    for (int i = 0; i < 40; ++i) {
        const Unit& unit = units[static_cast<size_t>(i)].Get<Unit>();
        EXPECT_EQ(unit.name, "zombie" + std::to_string(i));
        EXPECT_EQ(unit.buffs, (std::vector<int>{i, i + 1}));
        EXPECT_EQ(unit.healthOverride, 2.5f);
        EXPECT_EQ(unit.target, target);
    }
    // Covers both ways a value can go: even units are destroyed whole, odd ones lose only the
    // component. The refresh comes before the count because removed values stay readable until
    // then.
    for (size_t i = 0; i < units.size(); i += 2) units[i].Destroy();
    for (size_t i = 1; i < units.size(); i += 2) units[i].Remove<Unit>();
    world.Refresh();
    EXPECT_EQ(sceneObject.use_count(), 1);

    Entity handle = world.CreateEntity();
    // Builds the value from 7 through the explicit constructor.
    handle.Add<Handle>(7);
    world.Refresh();
    handle.Set(Handle(8));
    EXPECT_EQ(*handle.Get<Handle>().value, 8);
}

// Sets that empty give their storage back and the sets entered grow into it: values owning
// memory come through every move intact, in the order their entities joined, and are released.
TEST_F(WorldTest, ValuesSurviveSetsThatEmptyAndGrowIntoGivenBackStorage) {
    struct Aim {
        Entity target;
        float since = 0;
    };
    auto sceneObject = std::make_shared<int>(1);
    std::vector<Entity> units;
    for (int i = 0; i < 300; ++i) {
        Entity e = world.CreateEntity();
        // buffs holds the unit's number, so a value can be matched with its name and its entity
        // wherever it has been moved.
        e.Add<Unit>(Unit{"u" + std::to_string(i), {i}, std::nullopt, sceneObject, {}});
        e.Add<Position>(Position{static_cast<float>(i), 0});
        units.push_back(e);
    }
    world.Refresh();
    Filter& aiming = world.With<Unit, Aim>().Build();
    Filter& standing = world.With<Unit, Position>().Build();
    // Rounds in turn: of the first `moved` units, those standing start aiming, then those aiming
    // stand again (every aiming unit, so that set empties).
    bool toAim = true;
    // 17, 5 and 150 units start aiming in turn, and the 300 after each sends all of them back, so
    // the aiming set fills to different sizes and empties three times.
    for (const size_t moved : {size_t{17}, size_t{300}, size_t{5}, size_t{300}, size_t{150}, size_t{300}}) {
        SCOPED_TRACE(moved);
        for (size_t i = 0; i < moved; ++i) {
            // Skips units that are already in the state this round leads to.
            if (toAim != units[i].Has<Position>()) continue;
            if (toAim) {
                units[i].Remove<Position>();
                // The target mirrors the unit's number, e.g. 299 for unit 0, so an Aim that ended
                // up with another entity is noticed.
                units[i].Add<Aim>(Aim{units[299 - i], static_cast<float>(i)});
            } else {
                units[i].Remove<Aim>();
                units[i].Add<Position>(Position{static_cast<float>(i), 0});
            }
        }
        world.Refresh();
        std::vector<int> seen;
        for (Filter* filter : {&aiming, &standing})
            filter->ForEach<Unit>([&](Entity e, Unit& unit) {
                EXPECT_EQ(unit.name, "u" + std::to_string(unit.buffs.at(0)));
                EXPECT_EQ(e, units[static_cast<size_t>(unit.buffs[0])]);
                if (Aim* aim = e.TryGet<Aim>()) {
                    EXPECT_EQ(aim->target, units[299 - static_cast<size_t>(unit.buffs[0])]);
                }
                seen.push_back(unit.buffs[0]);
            });
        // Each unit has either an Aim or a Position, so the two filters together visit all 300
        // exactly once.
        ASSERT_EQ(seen.size(), units.size());
        // seen starts with the aiming units, which joined in ascending order. The standing ones
        // are left out: after the second round, units 0 to 16 come behind 299.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(aiming.Count())))
            << "rows keep the order their entities joined in";
        toAim = !toAim;
    }
    EXPECT_GT(world.StoredBlocks(), 0u);
    // 300 units and the local pointer; the moves have neither lost nor duplicated a value.
    EXPECT_EQ(sceneObject.use_count(), 301);
    for (Entity e : units) e.Destroy();
    world.Refresh();
    EXPECT_EQ(sceneObject.use_count(), 1);
}

TEST_F(WorldTest, ReferencesStayValidUntilTheNextRefresh) {
    Entity e = world.CreateEntity();
    e.Add<Unit>(Unit{.name = "kept"});
    world.Refresh();
    Unit& committed = e.Get<Unit>();
    Entity f = world.CreateEntity();
    // Not committed yet, so this reference points to a value that is still waiting for the
    // refresh.
    Unit& pending = f.Add<Unit>(Unit{.name = "pending"});
    // Whatever happens meanwhile, both references stay readable until the refresh.
    e.Remove<Unit>();
    f.Remove<Unit>();
    e.Destroy();
    f.Destroy();
    // Enough additions to make the storage grow while both references are held; the new entities
    // also take over the slots of e and f.
    for (int i = 0; i < 300; ++i) world.CreateEntity().Add<Unit>(Unit{.name = "filler"});
    EXPECT_EQ(committed.name, "kept");
    EXPECT_EQ(pending.name, "pending");
    // From here on neither reference may be used.
    world.Refresh();
}

TEST_F(WorldTest, ShortTypeNamesDropNamespacesOnly) {
    EXPECT_EQ(ShortTypeName<Position>(), "Position");
    EXPECT_EQ(ShortTypeName("BWK::Hollowmere::ECS::Code::StoreItemDefComponent"), "StoreItemDefComponent");
    // Only the scopes before the type's own name are dropped; those inside the template arguments
    // stay.
    EXPECT_EQ(ShortTypeName("a::Fsm::StateProcessed<b::Idle>"), "StateProcessed<b::Idle>");
    EXPECT_EQ(TypeName<Position>(), "hm::ecs::{anonymous}::Position");
}

}  // namespace
}  // namespace hm::ecs
