// A keyed lookup through the dictionary an initializer builds (row key to entity), the way the
// lookup filters read definition rows. Target: at most 50 ns per lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/tabrel/TabrelInitializer.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "tests/data/tabrel/TestTables.h"

namespace {

using Skerrow::KeyToEntityDictionary;
using Skerrow::TabrelEditorV2::test::Unit;
using Skerrow::TabrelEditorV2::test::UnitRow;
using Skerrow::TabrelEditorV2::test::UnitTable;

const bool kQuiet = (hm::core::Log::SetErrorsOnly(true), true);

class Initializer final : public Skerrow::TabrelInitializer<UnitRow> {
public:
    explicit Initializer(const UnitTable& table) : table_(table) {}
    std::shared_ptr<const KeyToEntityDictionary> lookup;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<UnitRow>* DataTable() const override { return &table_; }
    void SetupDataComponent(hm::ecs::Entity, UnitRow&, int) override {}
    void SetupLookup(std::shared_ptr<const KeyToEntityDictionary> keyToEntityLookup) override {
        lookup = std::move(keyToEntityLookup);
    }

private:
    const UnitTable& table_;
};

void BM_InitializerLookup(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    UnitTable table("Units");
    std::vector<std::string> keys;
    for (int i = 0; i < rows; ++i) {
        keys.push_back("unit_zombie_" + std::to_string(i));  // keys the length of the game's
        table.MutableItems().push_back(Unit(keys.back(), i));
    }
    hm::ecs::World world;
    auto initializer = std::make_shared<Initializer>(table);
    world.AddSystemsGroup(0).Add(initializer);
    world.Update(0);
    const KeyToEntityDictionary& lookup = *initializer->lookup;

    // Keys in a scattered order, read as string views as callers hold them.
    std::vector<std::string_view> order;
    for (int i = 0; i < rows; ++i) order.push_back(keys[static_cast<size_t>((i * 7919) % rows)]);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup.Find(order[next]));
        if (++next == order.size()) next = 0;
    }
}
BENCHMARK(BM_InitializerLookup)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
