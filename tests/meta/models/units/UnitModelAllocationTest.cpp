// A warm read of a boosted getter allocates nothing. This file replaces the global allocation
// functions of the meta test program with counting ones; only reads inside a counting scope
// are counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "boosts/FloatBoost.h"
#include "platform/reactive/Atom.h"
#include "tests/meta/models/ModelTestKit.h"

namespace {

thread_local bool g_counting = false;
thread_local long g_allocations = 0;

void* CountedAllocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
class AllocationCount {
public:
    AllocationCount() {
        g_allocations = 0;
        g_counting = true;
    }
    ~AllocationCount() { g_counting = false; }
    long Value() const { return g_allocations; }
};

}  // namespace

// Every unaligned form, so that no block is freed by another family than the one that made it.
void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace BWK::Hollowmere::ECS::Code::Units {
namespace {

using Boosts::FloatBoost;
using namespace Components;

class UnitModelAllocations : public testing::ModelTest {};

TEST_F(UnitModelAllocations, AWarmReadOfTheBattleGettersAllocatesNothing) {
    UnitsModel& units = BuildUnits({{.key = "Zombie", .baseSpeed = 2, .visionRange = 10, .baseAttackRange = 1.2f,
                                     .baseAttackSpeed = 1, .baseDamage = 8, .fireDamageResist = 20}});
    const UnitModel& zombie = units.Get("Zombie");
    hm::reactive::Atom<std::int32_t> rank("Rank", 2);
    FloatBoost::Register<UnitDamageAdditiveBoostMarker>(0, [rank] { return static_cast<float>(rank.Value()); });
    FloatBoost::Register<UnitAttackSpeedPercentBoostMarker>(0, [rank] { return 10.0f * rank.Value(); });
    auto readAll = [&] {
        const UnitModel::UnitAttackResist& resist = zombie.AttackResist();
        return zombie.Damage() + zombie.Speed() + zombie.AttackSpeed() + zombie.AttackRange() + zombie.VisionRange() +
               resist.Melee() + resist.Range() + resist.Explosion() + resist.Fire() + resist.Poison() +
               resist.Freeze() + zombie.Health();
    };
    const float cold = readAll();  // the first reads create the computed values
    long allocations = 0;
    bool same = true;
    {
        AllocationCount count;
        for (int frame = 0; frame < 100; ++frame) same = same && readAll() == cold;
        allocations = count.Value();
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(allocations, 0);
    rank.SetValue(3);
    EXPECT_NE(readAll(), cold) << "a level change is seen";
    {
        AllocationCount count;
        (void)readAll();
        (void)units.Get("Zombie");
        (void)units.Has("Police");
        allocations = count.Value();
    }
    EXPECT_EQ(allocations, 0) << "warm again after the recompute; key lookups allocate nothing";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Units
