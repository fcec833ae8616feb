// A keyed lookup through the dictionary an initializer builds (row key to entity), the way the
// lookup filters read definition rows. Target: at most 50 ns per lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/Bench.h"
#include "data/tabrel/TabrelInitializer.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "tests/data/tabrel/TestTables.h"

namespace {

using Skerrow::KeyToEntityDictionary;
using Skerrow::TabrelEditorV2::test::Unit;
using Skerrow::TabrelEditorV2::test::UnitRow;
using Skerrow::TabrelEditorV2::test::UnitTable;

// The comma expression runs SetErrorsOnly while the program's globals are initialized, so log
// output does not enter the timings.
const bool kQuiet = (hm::core::Log::SetErrorsOnly(true), true);

// Keeps the dictionary that the base class hands to SetupLookup, so a benchmark can query it
// directly. The table is held by reference and must outlive this object.
class Initializer final : public Skerrow::TabrelInitializer<UnitRow> {
public:
    explicit Initializer(const UnitTable& table) : table_(table) {}
    std::shared_ptr<const KeyToEntityDictionary> lookup;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<UnitRow>* DataTable() const override { return &table_; }
    void SetupDataComponent(hm::ecs::Entity, UnitRow&, int) override {}
    void SetupLookup(std::shared_ptr<const KeyToEntityDictionary> keyToEntityLookup) override {
        // Copies the shared pointer before the call below moves the parameter away; in the other
        // order this would store null.
        lookup = keyToEntityLookup;
        Skerrow::TabrelTableExtensions::CreateLookup<UnitRow>(*this, std::move(keyToEntityLookup));
    }

private:
    const UnitTable& table_;
};

// Members are destroyed in reverse order, so the initializer and the world go before the table
// that the initializer refers to.
struct Fixture {
    explicit Fixture(int rows) {
        for (int i = 0; i < rows; ++i) {
            keys.push_back("unit_zombie_" + std::to_string(i));  // keys the length of the game's
            table.MutableItems().push_back(Unit(keys.back(), i));
        }
        initializer = std::make_shared<Initializer>(table);
        world.AddSystemsGroup(0).Add(initializer);
        // One update runs the initializer. The benchmarks dereference its lookup right after
        // construction, so this must happen here, before any timing.
        world.Update(0);
        // Keys in a scattered order, held as strings as callers hold them.
        for (int i = 0; i < rows; ++i) order.push_back(keys[static_cast<size_t>((i * 7919) % rows)]);
    }
    UnitTable table{"Units"};
    std::vector<std::string> keys;
    // Holds each key once, because 7919 is prime and does not divide the row counts used. With 100
    // rows the indices start 0, 19, 38, 57. A row count that is a multiple of 7919 would repeat
    // keys.
    std::vector<std::string> order;
    hm::ecs::World world;
    std::shared_ptr<Initializer> initializer;
};

void BM_InitializerDictionaryLookup(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    // Taken once, outside the loop; the initializer's shared pointer keeps the dictionary alive.
    const KeyToEntityDictionary& lookup = *fixture.initializer->lookup;
    size_t next = 0;
    hm::ecs::Entity entity;
    long long found = 0;
    for (auto _ : state) {
        found += lookup.TryGetValue(fixture.order[next], entity);
        hm::bench::Keep(entity);
        // Wraps with a compare, which keeps a division out of the timed loop.
        if (++next == fixture.order.size()) next = 0;
    }
    hm::bench::Require(state, found == static_cast<long long>(state.iterations()), "a key was not found");
}
BENCHMARK(BM_InitializerDictionaryLookup)->Arg(100)->Arg(1000)->Arg(5000);

// The same through the lookup filter, as systems read rows (finds the lookup entity each time).
void BM_LookupFilterGetEntity(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    // Built before the loop, so only GetEntity and the loop's bookkeeping are timed.
    const auto filter = Skerrow::LookupExtensions::FilterLookup<UnitRow>(fixture.world);
    size_t next = 0;
    long long found = 0;
    for (auto _ : state) {
        const hm::ecs::Entity entity = filter.GetEntity(fixture.order[next]);
        found += !entity.IsNull();
        hm::bench::Keep(entity);
        if (++next == fixture.order.size()) next = 0;
    }
    hm::bench::Require(state, found == static_cast<long long>(state.iterations()), "a key gave no entity");
}
BENCHMARK(BM_LookupFilterGetEntity)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
