/*
 * Checks the lookup from a string key to the entity that holds a table row. Rows are published as
 * one entity each, plus a single entity that carries the key dictionary; LookupFilter finds that
 * entity first, then the row, then the row's component. The filter sees published rows after
 * World::Refresh, so the tests publish, refresh and then read. The dictionary is also tested alone
 * for duplicates, growth and order.
 */
#include "foundation/ecs/LookupFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/LookupExtensions.h"
#include "platform/core/Exceptions.h"

namespace Skerrow {
namespace {

using hm::ecs::Entity;

struct StoreItemDefComponent {
    std::string key;
    int price = 0;
};

// What a row initializer does: one entity per row, then one lookup entity with the dictionary.
void PublishRows(hm::ecs::World& world, const std::vector<StoreItemDefComponent>& rows) {
    // The dictionary is filled first and then handed over by shared pointer, so the lookup
    // component shares it and does not copy the entries.
    auto keyToEntity = std::make_shared<KeyToEntityDictionary>();
    for (const StoreItemDefComponent& row : rows) {
        Entity e = world.CreateEntity();
        keyToEntity->Add(row.key, e);
        e.Set(row);
    }
    world.CreateEntity().Add<LookupComponent<StoreItemDefComponent>>(
        LookupComponent<StoreItemDefComponent>{keyToEntity});
}

// Turns the outcome of a call into text that can be compared. A call that does not throw yields
// "no exception", so it fails the comparison with a readable value; exceptions of other types pass
// through to the test runner.
std::string MessageOf(auto&& call) {
    try {
        call();
    } catch (const hm::core::InvalidOperationException& error) {
        return error.what();
    }
    return "no exception";
}

class LookupFilterTest : public ::testing::Test {
protected:
    hm::ecs::World world;
    // Declared after the world it is built from, since members are initialized in order. It is
    // made while the world is still empty.
    LookupFilter<StoreItemDefComponent> items = LookupExtensions::FilterLookup<StoreItemDefComponent>(world);
};

TEST_F(LookupFilterTest, FindsRowsByKey) {
    PublishRows(world, {{"b", 20}, {"a", 10}});
    world.Refresh();
    EXPECT_EQ(items.GetData("a").price, 10);
    EXPECT_EQ(items.GetData("b").price, 20);
    EXPECT_EQ(items.GetEntity("b").Get<StoreItemDefComponent>().key, "b");
    // The keys come back as they were added, b before a, and not sorted.
    EXPECT_EQ(items.KeyToEntity().Keys(), (std::vector<std::string>{"b", "a"}));  // table order
    EXPECT_EQ(items.KeyToEntity().Count(), 2u);
}

TEST_F(LookupFilterTest, GetDataCopiesWhileGetDataRefChangesTheRowInPlace) {
    PublishRows(world, {{"a", 10}});
    world.Refresh();
    // The copy is changed to 1 and the row keeps 10, while the write of 15 through the reference
    // is seen by the next read.
    StoreItemDefComponent copy = items.GetData("a");
    copy.price = 1;
    EXPECT_EQ(items.GetData("a").price, 10);
    ComponentRef<StoreItemDefComponent> ref = items.GetDataRef("a");
    EXPECT_TRUE(ref.IsValid());
    ref.Value().price = 15;
    EXPECT_EQ(items.GetData("a").price, 15);
    // A default-made reference points at no row, so IsValid is the check to make before Value.
    EXPECT_FALSE(ComponentRef<StoreItemDefComponent>{}.IsValid());
}

TEST_F(LookupFilterTest, UnknownKeysAndMissingLookupsFailWithTheirMessages) {
    // With nothing published, each of the four accessors fails at the first step, finding the
    // lookup entity, and so gives the singleton message and not the one about a key.
    for (auto call : std::vector<std::function<void()>>{
             [&] { items.KeyToEntity(); }, [&] { items.GetEntity("a"); }, [&] { items.GetData("a"); },
             [&] { items.GetDataRef("a"); }}) {
        EXPECT_EQ(MessageOf(call), "Failed to get singleton: no entity found");
    }
    PublishRows(world, {{"a", 10}, {"b", 20}});
    world.Refresh();  // published after the filter was made: found after the refresh
    EXPECT_EQ(MessageOf([&] { items.GetEntity("x"); }), "item of type 'StoreItemDefComponent' with key 'x' not exists");
    EXPECT_EQ(MessageOf([&] { items.GetData("c"); }), "item of type 'StoreItemDefComponent' with key 'c' not exists");
    EXPECT_EQ(MessageOf([&] { items.GetDataRef(""); }), "item of type 'StoreItemDefComponent' with key '' not exists");
}

TEST(KeyToEntityDictionary, RejectsDuplicateKeys) {
    KeyToEntityDictionary dictionary;
    // A null entity is accepted as a value; the dictionary checks the key, not what it maps to.
    dictionary.Add("a", Entity());
    EXPECT_THROW(dictionary.Add("a", Entity()), hm::core::ArgumentException);
    // The refused second Add leaves the first entry in place, so the count stays 1.
    EXPECT_EQ(dictionary.Count(), 1u);
    Entity found;
    EXPECT_FALSE(dictionary.TryGetValue("b", found));
    EXPECT_TRUE(dictionary.ContainsKey("a"));
}

TEST(KeyToEntityDictionary, FindsEveryKeyAfterGrowingAndKeepsTableOrder) {
    hm::ecs::World world;
    KeyToEntityDictionary dictionary;
    std::vector<Entity> entities;
    // A thousand entries make the table grow many times from its start, and each key must still
    // lead to its own entity afterwards.
    for (int i = 0; i < 1000; ++i) {
        entities.push_back(world.CreateEntity());
        dictionary.Add("unit_" + std::to_string(i), entities.back());
    }
    ASSERT_EQ(dictionary.Count(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        Entity found;
        ASSERT_TRUE(dictionary.TryGetValue("unit_" + std::to_string(i), found)) << i;
        EXPECT_EQ(found.ID().Value(), entities[static_cast<size_t>(i)].ID().Value());
    }
    // Starts as a real entity on purpose: a failed TryGetValue has to overwrite the output with
    // null, not leave the old value.
    Entity missing = entities[0];
    EXPECT_FALSE(dictionary.TryGetValue("unit_1000", missing));
    EXPECT_TRUE(missing.IsNull());
    // "unit_" begins each stored key but is not one itself, so a match on part of a key is not
    // enough.
    EXPECT_FALSE(dictionary.ContainsKey("unit_"));
    EXPECT_EQ(dictionary.Keys()[999], "unit_999");
    EXPECT_EQ(dictionary.begin()->first, "unit_0");
}

}  // namespace
}  // namespace Skerrow
