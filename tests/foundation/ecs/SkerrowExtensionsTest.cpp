/*
 * Follows one unit through the three filters that ReactiveWith makes from a base filter, a watched
 * component and a state component. The system's own adding and removing of the state component
 * moves the unit from one filter to the next, and each move shows after a Refresh.
 */
#include "foundation/ecs/SkerrowExtensions.h"

#include <gtest/gtest.h>

namespace Skerrow {
namespace {

using hm::ecs::Entity;

struct Unit {};
struct Dead {};
struct DeadStateComponent {
    float lifetime = 0;
};

// A unit gains the watched state, is handled by its system, loses it, and is handled again.
TEST(SkerrowExtensions, ReactiveWithFollowsAStateThroughItsSystemsMarker) {
    hm::ecs::World world;
    hm::ecs::Filter* added = nullptr;
    hm::ecs::Filter* removed = nullptr;
    // With Dead as D and the marker as S, added holds units with D but no S, current those with
    // both, and removed those with S but no D.
    hm::ecs::Filter& current =
        SkerrowExtensions::ReactiveWith<Dead, DeadStateComponent>(world.With<Unit>().Build(), added, removed);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(removed, nullptr);
    Entity unit = world.CreateEntity();
    unit.Add<Unit>();
    unit.Add<Dead>();
    world.Refresh();
    EXPECT_EQ(added->First(), unit);
    EXPECT_TRUE(current.IsEmpty());
    EXPECT_TRUE(removed->IsEmpty());

    for (Entity e : *added) e.Add<DeadStateComponent>();  // the system's marker
    world.Refresh();
    EXPECT_TRUE(added->IsEmpty());
    EXPECT_EQ(current.First(), unit);

    unit.Remove<Dead>();
    world.Refresh();
    EXPECT_TRUE(current.IsEmpty());
    EXPECT_EQ(removed->First(), unit);
    // Without this removal the unit would stay in removed and be handled again after each refresh.
    for (Entity e : *removed) e.Remove<DeadStateComponent>();
    world.Refresh();
    EXPECT_TRUE(removed->IsEmpty());
    EXPECT_TRUE(added->IsEmpty());
}

}  // namespace
}  // namespace Skerrow
