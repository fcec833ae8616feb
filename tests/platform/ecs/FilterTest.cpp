/*
 * Checks which entities a world's filters hold, in what order, and when that changes. Adding or
 * removing a component shows on the entity at once, while filters take it up at World::Refresh; a
 * destroyed entity drops out of them without one. Values turns a filter into the list of its
 * members' A values, so one comparison covers both membership and order. A and B decide an
 * entity's archetype, whereas C and S are kept apart from it, which gives them ordering rules of
 * their own. The last test applies random operations and compares the filters with a simple model.
 */
#include "platform/ecs/Filter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace hm::ecs {
namespace {

struct A {
    int value = 0;
};
struct B {
    int value = 0;
};
struct C {};
// Kept beside the archetypes, as a unit's state with data is.
struct S {
    static constexpr bool kBesideArchetypes = true;
    int value = 0;
    std::vector<int> owned;
};

// Reads the members in the filter's own order. Each member must have an A, because Get throws for
// an absent component; a filter that does not ask for A fits only if its members happen to have
// one.
std::vector<int> Values(const Filter& filter) {
    std::vector<int> values;
    for (Entity e : filter) values.push_back(e.Get<A>().value);
    return values;
}

class FilterTest : public ::testing::Test {
protected:
    // Gives A and B the same number, so a test can tell entities apart by value and see that both
    // components come from one entity. Does not refresh: the entity joins no filter until the
    // caller calls world.Refresh().
    Entity Make(int value, bool withB = false, bool withC = false) {
        Entity e = world.CreateEntity();
        e.Add<A>(A{value});
        if (withB) e.Add<B>(B{value});
        if (withC) e.Add<C>();
        return e;
    }

    World world;
};

TEST_F(FilterTest, MembershipChangesOnlyAtRefresh) {
    Filter& withA = world.With<A>().Build();
    Entity e = Make(1);
    // The entity has its A already, but no refresh has passed since.
    EXPECT_TRUE(withA.IsEmpty());
    world.Refresh();
    EXPECT_EQ(withA.Count(), 1u);
    e.Remove<A>();
    EXPECT_EQ(withA.Count(), 1u);  // still a member until the refresh
    EXPECT_EQ(withA.First(), e);
    world.Refresh();
    EXPECT_TRUE(withA.IsEmpty());
    EXPECT_TRUE(withA.First().IsNull());
}

TEST_F(FilterTest, DestroyedEntitiesLeaveAtOnce) {
    Filter& withA = world.With<A>().Build();
    Entity a = Make(1);
    Entity b = Make(2);
    world.Refresh();
    a.Destroy();
    // No refresh lies between the Destroy and these checks: iteration, Count and First must each
    // leave the dead entity out.
    EXPECT_EQ(Values(withA), std::vector<int>{2});
    EXPECT_EQ(withA.Count(), 1u);
    EXPECT_EQ(withA.First(), b);
    b.Destroy();
    EXPECT_TRUE(withA.IsEmpty());
}

TEST_F(FilterTest, WithAndWithoutConditionsAndNarrowing) {
    // Value 1 has A alone, 2 has A and B, 3 has A, B and C, and 4 has A and C.
    Make(1);
    Make(2, true);
    Make(3, true, true);
    Make(4, false, true);
    world.Refresh();
    // Built after the refresh, so each filter must pick up entities that were committed before it
    // existed.
    Filter& withA = world.With<A>().Build();
    // Narrowing starts from the conditions of withA and yields another filter; withA itself must
    // still hold all four values below.
    Filter& withAB = withA.With<B>().Build();
    Filter& withANotC = withA.Without<C>().Build();
    Filter& withABNotC = world.With<B, A>().Without<C>().Build();
    // Sorted because the filter's own order goes by archetype: 1 and 4 share {A}, 2 and 3 share
    // {A, B}.
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(Values(withA)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(sorted(Values(withAB)), (std::vector<int>{2, 3}));
    EXPECT_EQ(sorted(Values(withANotC)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(withABNotC), std::vector<int>{2});
    // Filters are cached: the same conditions in any order give the same filter.
    Filter& reordered = world.Without<C>().With<A, B>().Build();
    // Naming A twice adds no condition, so this is the same filter that narrowing withA by B gave.
    Filter& repeated = world.With<A, B, A>().Build();
    EXPECT_EQ(&withABNotC, &reordered);
    EXPECT_EQ(&withAB, &repeated);
    // Requiring and excluding the same component throws instead of giving a filter that is always
    // empty.
    EXPECT_THROW(world.With<A>().Without<A>().Build(), core::InvalidOperationException);
}

TEST_F(FilterTest, OrderIsArchetypeCreationThenJoiningOrderAndSurvivesDepartures) {
    Filter& withA = world.With<A>().Build();
    std::vector<Entity> plain;
    for (int i = 1; i <= 5; ++i) plain.push_back(Make(i));
    Make(10, true);  // a second archetype, created after the first
    Make(6);
    world.Refresh();
    // 6 was made after 10 but joins {A}, the older archetype, so it is visited first.
    EXPECT_EQ(Values(withA), (std::vector<int>{1, 2, 3, 4, 5, 6, 10}));
    plain[1].Destroy();
    plain[3].Add<B>(B{});  // moves to the {A, B} archetype, after 10
    world.Refresh();
    // 2 is gone and 4 has moved behind 10. The others close up in their old order; filling a gap
    // with the last row would have put 6 before 3.
    EXPECT_EQ(Values(withA), (std::vector<int>{1, 3, 5, 6, 10, 4}));
    EXPECT_EQ(withA.First(), plain[0]);
}

TEST_F(FilterTest, ChangingEntitiesWhileIteratingVisitsTheRefreshedMembersOnly) {
    Filter& withA = world.With<A>().Build();
    Filter& withB = world.With<B>().Build();
    std::vector<Entity> entities;
    for (int i = 0; i < 6; ++i) entities.push_back(Make(i));
    world.Refresh();
    std::vector<int> visited;
    for (Entity e : withA) {
        int value = e.Get<A>().value;
        visited.push_back(value);
        e.Add<B>(B{value});  // joins another archetype at the refresh
        if (value == 0) entities[5].Destroy();  // a later member: skipped
        if (value == 1) entities[0].Remove<A>();  // an earlier member: already visited
        if (value == 2) Make(100);  // not visited: joins at the refresh
        EXPECT_TRUE(withB.IsEmpty());
    }
    // 5 was destroyed during the first visit. Taking the A from 0 and making 100 change nothing
    // for the loop in progress.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
    world.Refresh();
    // 100 is alone in {A}, the older archetype, so it comes first; 1 to 4 have moved to {A, B},
    // and 0 no longer has an A.
    EXPECT_EQ(Values(withA), (std::vector<int>{100, 1, 2, 3, 4}));
    EXPECT_EQ(withB.Count(), 5u);
}

TEST_F(FilterTest, ForEachGivesComponentsAndEntitiesOfLiveMembers) {
    Filter& withAB = world.With<A, B>().Build();
    std::vector<Entity> entities;
    for (int i = 0; i < 4; ++i) entities.push_back(Make(i, true));
    world.Refresh();
    // The callback may take the components alone, or the entity first as in the next call. Writes
    // reach the stored values: A and B both hold i, so A becomes 11 * i, giving 0, 11, 22, 33.
    withAB.ForEach<A, B>([](A& a, B& b) { a.value += b.value * 10; });
    std::vector<int> seen;
    withAB.ForEach<A>([&](Entity e, A& a) {
        seen.push_back(a.value);
        if (e == entities[0]) entities[2].Destroy();
    });
    // 22 is missing because its entity was destroyed while the first member was being visited.
    EXPECT_EQ(seen, (std::vector<int>{0, 11, 33}));
    // C is not among the filter's conditions, so asking ForEach for it throws.
    EXPECT_THROW(withAB.ForEach<C>([](C&) {}), core::InvalidOperationException);
}

// Tags (empty components) are bits beside the archetypes: they obey the same refresh rule, never
// move their entity, and a filter with a "with" tag visits its members by entity index.
TEST_F(FilterTest, TagsChangeMembershipAtTheRefreshWithoutMovingTheirEntity) {
    struct D {};
    Filter& withA = world.With<A>().Build();
    Filter& withC = world.With<C>().Build();
    Filter& withAC = world.With<A, C>().Build();
    Filter& withANotC = world.With<A>().Without<C>().Build();
    Filter& withCD = world.With<C, D>().Build();
    std::vector<Entity> entities;
    for (int i = 0; i < 4; ++i) entities.push_back(Make(i));
    Entity tagOnly = world.CreateEntity();
    tagOnly.Add<C>();
    world.Refresh();
    EXPECT_EQ(withC.Count(), 1u);
    EXPECT_EQ(withC.First(), tagOnly) << "an entity of tags only is a member";
    EXPECT_TRUE(withAC.IsEmpty());

    // Tagged in the order 2, 0, so that the {0, 2} expected below can come only from the entity
    // index and not from the joining order.
    entities[2].Add<C>();
    entities[0].Add<C>();
    EXPECT_TRUE(entities[2].Has<C>()) << "at once for Has";
    EXPECT_TRUE(withAC.IsEmpty()) << "filters wait for the refresh";
    EXPECT_THROW(entities[0].Add<C>(), core::InvalidOperationException);
    world.Refresh();
    EXPECT_EQ(Values(withA), (std::vector<int>{0, 1, 2, 3})) << "tags leave the order as it was";
    EXPECT_EQ(Values(withAC), (std::vector<int>{0, 2}));
    EXPECT_EQ(Values(withANotC), (std::vector<int>{1, 3}));
    // Entities 0 and 2, and tagOnly, which withAC leaves out for want of an A.
    EXPECT_EQ(withC.Count(), 3u);

    // Inside an iteration: removals and additions show after the refresh only.
    std::vector<int> visited;
    for (Entity e : withAC) {
        visited.push_back(e.Get<A>().value);
        // The body runs twice, for 0 and for 2. Remove ignores an absent component and Set accepts
        // a present one, whereas a second Add would throw.
        entities[2].Remove<C>();
        entities[3].Set(C{});
        entities[3].Set(D{});
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    EXPECT_FALSE(entities[2].Has<C>());
    world.Refresh();
    EXPECT_EQ(Values(withAC), (std::vector<int>{0, 3}));
    EXPECT_EQ(Values(withCD), std::vector<int>{3});
    std::vector<int> each;
    withAC.ForEach<A, C>([&](Entity e, A& a, C&) {
        each.push_back(a.value);
        if (e == entities[0]) entities[3].Destroy();  // a later member: skipped at once
    });
    EXPECT_EQ(each, std::vector<int>{0});

    // A destroyed entity's slot comes back without its tags; its members leave at once.
    entities[0].Destroy();
    // C was on 0, 3 and tagOnly; 3 was destroyed inside the ForEach and 0 just now, so only
    // tagOnly is left.
    EXPECT_EQ(withC.Count(), 1u);
    Entity reused = world.CreateEntity();
    reused.Add<A>(A{7});
    EXPECT_FALSE(reused.Has<C>());
    world.Refresh();
    EXPECT_EQ(reused.ID().index, entities[0].ID().index) << "the freed slot, so the bits are the same";
    EXPECT_TRUE(withAC.IsEmpty());
    // 2 is here since it lost its C. 7 has index 0 yet comes last: this filter requires no tag, so
    // archetype and joining order apply.
    EXPECT_EQ(Values(withANotC), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(withCD.Count(), 0u);
}

TEST_F(FilterTest, AFilterWithATagVisitsByEntityIndexAndSkipsArchetypesItDoesNotCover) {
    std::vector<Entity> entities;
    // Each entity's index equals i. Every third one has a B and every second one a C.
    for (int i = 0; i < 200; ++i) entities.push_back(Make(i, i % 3 == 0, i % 2 == 0));
    world.Refresh();
    // Archetype {A, B} was made after {A}: without the tag, 0, 3, 6 ... come after the others.
    Filter& withAC = world.With<A, C>().Build();
    Filter& withBC = world.With<A, B, C>().Build();
    std::vector<int> expected, expectedB;
    for (int i = 0; i < 200; i += 2) expected.push_back(i);
    // Having both a B and a C takes an i divisible by 3 and by 2, hence every sixth entity.
    for (int i = 0; i < 200; i += 6) expectedB.push_back(i);
    EXPECT_EQ(Values(withAC), expected);
    EXPECT_EQ(Values(withBC), expectedB);
    std::vector<int> each;
    withBC.ForEach<A, B>([&](A& a, B& b) { each.push_back(a.value + b.value); });
    // Ends the test on a size mismatch, since the loop below indexes both vectors.
    ASSERT_EQ(each.size(), expectedB.size());
    // A and B both hold i, so a sum of 2 * i shows that the two references belong to the same
    // entity, e.g. 12 for i = 6.
    for (size_t i = 0; i < each.size(); ++i) EXPECT_EQ(each[i], 2 * expectedB[i]);
}

TEST_F(FilterTest, BesideComponentsCarryValuesButMoveNoEntity) {
    Filter& withA = world.With<A>().Build();
    Filter& withS = world.With<S>().Build();
    Filter& withAS = world.With<A, S>().Build();
    Filter& withANotS = world.With<A>().Without<S>().Build();
    std::vector<Entity> entities;
    // Even entities go to {A, B} and odd ones to {A}, so withA gives 0, 2, 4, 1, 3, 5, and an
    // entity that moved would change that order.
    for (int i = 0; i < 6; ++i) entities.push_back(Make(i, i % 2 == 0));
    world.Refresh();
    const std::vector<int> orderBefore = Values(withA);
    std::vector<const void*> placedBefore;
    for (Entity e : entities) {
        uint32_t row = 0;
        // Only the archetype's address is compared later; the call needs row, but its value is not
        // used.
        placedBefore.push_back(world.PlacedArchetype(static_cast<uint32_t>(e.ID().index), row));
    }

    // Entity 4 gets its S before entity 1, so the order {1, 4} expected later must come from the
    // index.
    S& added = entities[4].Add<S>(S{40, {1, 2, 3}});
    entities[1].Add<S>(S{10, {}});
    EXPECT_EQ(entities[4].Get<S>().owned, (std::vector<int>{1, 2, 3})) << "at once for Get";
    EXPECT_EQ(&added, entities[4].TryGet<S>());
    EXPECT_TRUE(withS.IsEmpty()) << "filters wait for the refresh";
    EXPECT_THROW(entities[1].Add<S>(), core::InvalidOperationException);
    EXPECT_THROW(entities[0].Get<S>(), core::InvalidOperationException);
    EXPECT_EQ(entities[0].TryGet<S>(), nullptr);
    world.Refresh();
    EXPECT_EQ(Values(withA), orderBefore) << "archetype order as before";
    EXPECT_EQ(Values(withAS), (std::vector<int>{1, 4})) << "by entity index";
    EXPECT_EQ(Values(withANotS), (std::vector<int>{0, 2, 3, 5}));
    for (size_t i = 0; i < entities.size(); ++i) {
        uint32_t row = 0;
        EXPECT_EQ(world.PlacedArchetype(static_cast<uint32_t>(entities[i].ID().index), row), placedBefore[i])
            << "no entity moved, no archetype made";
    }

    std::vector<int> each;
    withAS.ForEach<A, S>([&](Entity e, A& a, S& state) {
        // 1 + 10 = 11 and 4 + 40 = 44; the increment comes after the push and is checked on entity
        // 1 afterwards.
        each.push_back(a.value + state.value);
        state.value += 1;
        if (e == entities[1]) entities[4].Remove<S>();  // leaves after the refresh, still visited
    });
    EXPECT_EQ(each, (std::vector<int>{11, 44}));
    EXPECT_EQ(entities[1].Get<S>().value, 11) << "ForEach hands out the stored value";
    EXPECT_FALSE(entities[4].Has<S>());
    entities[1].Set(S{12, {7}});
    EXPECT_EQ(entities[1].Get<S>().owned, std::vector<int>{7});

    // A destroyed entity's slot comes back without the component; a new one is the value given.
    entities[1].Destroy();
    Entity reused = world.CreateEntity();
    reused.Add<A>(A{9});
    EXPECT_FALSE(reused.Has<S>());
    // Add without arguments must give a fresh S, not the 12 that the slot's former entity had.
    EXPECT_EQ(reused.Add<S>().value, 0);
    world.Refresh();
    EXPECT_EQ(reused.ID().index, entities[1].ID().index);
    EXPECT_EQ(Values(withAS), std::vector<int>{9});
}

// Random operations against a plain model: after every refresh each filter must hold exactly the
// live entities that match, in an order that never changes for entities that stay put.
TEST_F(FilterTest, MatchesAPlainModelUnderRandomChanges) {
    Filter& withA = world.With<A>().Build();
    Filter& withAB = world.With<A, B>().Build();
    Filter& withBNotC = world.With<B>().Without<C>().Build();
    Filter& withAS = world.With<A, S>().Build();
    // A fixed seed makes each run repeat the same operations, so a failure can be reproduced.
    std::mt19937 random(12345);
    // Both maps use the full id, index and generation, as key. A reused slot gets another key, so
    // valueOf can keep entries of dead entities without mixing them up.
    std::map<uint64_t, Entity> live;
    std::map<uint64_t, int> valueOf;
    int nextValue = 0;
    for (int step = 0; step < 3000; ++step) {
        int op = static_cast<int>(random() % 9);
        // Other operations run only with at least five live entities, so the modulo below never
        // divides by zero.
        if (op == 0 || live.size() < 5) {
            Entity e = world.CreateEntity();
            live[e.ID().Value()] = e;
            if (random() % 2) e.Add<A>(A{nextValue});
            // The number is recorded even without an A, because a later Set of A or S writes it;
            // each value can then be traced back to its entity.
            valueOf[e.ID().Value()] = nextValue++;
            continue;
        }
        auto it = std::next(live.begin(), static_cast<long>(random() % live.size()));
        Entity e = it->second;
        switch (op) {
            // Set adds the component when it is absent and Remove then does nothing, so these
            // cases need no check first. Add would throw on a present tag, hence the Has in case
            // 5.
            case 1: e.Set(A{valueOf[e.ID().Value()]}); break;
            case 2: e.Remove<A>(); break;
            case 3: e.Set(B{1}); break;
            case 4: e.Remove<B>(); break;
            case 5: if (e.Has<C>()) e.Remove<C>(); else e.Add<C>(); break;
            case 6: e.Set(S{valueOf[e.ID().Value()], {}}); break;
            case 7: e.Remove<S>(); break;
            default: e.Destroy(); live.erase(it); break;
        }
        // Refreshing in about one of ten of these steps lets several changes to one entity pile
        // up, such as a removal and a new addition, before they are committed.
        if (random() % 10 == 0) {
            world.Refresh();
            auto check = [&](const Filter& filter, auto matches) {
                std::set<uint64_t> expected, actual;
                for (auto& [key, entity] : live) {
                    if (matches(entity)) expected.insert(key);
                }
                // insert reports false for a key already present, so an entity visited twice fails
                // here, where the set alone would hide it.
                for (Entity entity : filter) EXPECT_TRUE(actual.insert(entity.ID().Value()).second);
                EXPECT_EQ(actual, expected);
                EXPECT_EQ(filter.Count(), expected.size());
            };
            check(withA, [](Entity x) { return x.Has<A>(); });
            check(withAB, [](Entity x) { return x.Has<A>() && x.Has<B>(); });
            check(withBNotC, [](Entity x) { return x.Has<B>() && !x.Has<C>(); });
            check(withAS, [](Entity x) { return x.Has<A>() && x.Has<S>(); });
            // The values must have followed their entities through each change of archetype.
            for (Entity entity : withA) EXPECT_EQ(entity.Get<A>().value, valueOf[entity.ID().Value()]);
            withAS.ForEach<S>([&](Entity entity, S& state) { EXPECT_EQ(state.value, valueOf[entity.ID().Value()]); });
        }
    }
}

}  // namespace
}  // namespace hm::ecs
