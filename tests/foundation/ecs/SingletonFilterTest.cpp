/*
 * Checks the filter that treats a component as a singleton of the world. The strict calls, IsValid
 * and the Try methods, accept exactly one matching entity, while Entity and Instance settle for
 * the first. Results follow the world, but a new entity counts only after Refresh, which is why
 * each test creates, refreshes and then asks.
 */
#include "foundation/ecs/SingletonFilter.h"

#include <gtest/gtest.h>

#include "foundation/ecs/SkerrowExtensions.h"
#include "platform/core/Exceptions.h"

namespace Skerrow {
namespace {

using hm::ecs::Entity;

struct CameraComponent {
    float distance = 0;
};
struct Marker {};

class SingletonFilterTest : public ::testing::Test {
protected:
    Entity Camera(float distance) {
        Entity e = world.CreateEntity();
        e.Add<CameraComponent>(CameraComponent{distance});
        return e;
    }

    hm::ecs::World world;
    // Built from the world declared above it, and kept while entities come and go, so the tests
    // see it update and not just start.
    SingletonFilter<CameraComponent> cameras = SkerrowExtensions::FilterSingleton<CameraComponent>(world);
};

TEST_F(SingletonFilterTest, OneEntityGivesItsComponentByReference) {
    Entity camera = Camera(10);
    world.Refresh();
    EXPECT_TRUE(cameras.IsValid());
    Entity found;
    EXPECT_TRUE(cameras.TryGetEntity(found));
    EXPECT_EQ(found, camera);
    CameraComponent value;
    EXPECT_TRUE(cameras.TryGetValue(value));
    EXPECT_EQ(value.distance, 10);
    // Instance returns a reference into the world, so the 25 written here is also read through a
    // separately made filter.
    cameras.Instance().distance = 25;  // seen by the next reader
    EXPECT_EQ(SkerrowExtensions::FilterSingleton<CameraComponent>(world).Instance().distance, 25);
}

TEST_F(SingletonFilterTest, SeveralEntitiesAreNoSingletonButInstanceTakesTheFirst) {
    Entity first = Camera(1);
    Camera(2);
    world.Refresh();
    EXPECT_FALSE(cameras.IsValid());
    // Starts with a real entity so the check for null proves that the failed call overwrites it.
    // The 99 below does the same for the value, which becomes 0.
    Entity found = first;
    EXPECT_FALSE(cameras.TryGetEntity(found));
    EXPECT_TRUE(found.IsNull());
    CameraComponent value{99};
    EXPECT_FALSE(cameras.TryGetValue(value));
    EXPECT_EQ(value.distance, 0);  // the default value
    EXPECT_EQ(cameras.Entity(), first);
    EXPECT_EQ(cameras.Instance().distance, 1);
}

TEST_F(SingletonFilterTest, NoEntityFailsOnlyForInstance) {
    EXPECT_FALSE(cameras.IsValid());
    CameraComponent value;
    EXPECT_FALSE(cameras.TryGetValue(value));
    // Entity answers an empty world with a null entity, whereas Instance has nothing to refer to
    // and throws.
    EXPECT_TRUE(cameras.Entity().IsNull());
    try {
        cameras.Instance();
        FAIL() << "Instance with no entity must throw";
    } catch (const hm::core::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Failed to get singleton: no entity found");
    }
    // It follows the world: an entity created later is found after the refresh.
    Camera(3);
    // The camera exists but the world was not refreshed, so the filter still matches nothing.
    EXPECT_FALSE(cameras.IsValid());
    world.Refresh();
    EXPECT_EQ(cameras.Instance().distance, 3);
}

TEST_F(SingletonFilterTest, UntypedViewWrapsAnyFilter) {
    Entity camera = Camera(1);
    camera.Add<Marker>();
    Camera(2);
    world.Refresh();
    // Two cameras exist but one has the Marker, so this narrower filter has a singleton where the
    // plain camera filter below has none.
    SingletonFilter<> marked = SkerrowExtensions::Singleton(world.With<CameraComponent, Marker>().Build());
    Entity found;
    EXPECT_TRUE(marked.TryGetEntity(found));
    EXPECT_EQ(found, camera);
    EXPECT_FALSE(SkerrowExtensions::Singleton(world.With<CameraComponent>().Build()).IsValid());
}

}  // namespace
}  // namespace Skerrow
