#pragma once
// Store tests: a store row with its five saved variables ("Store.<key>.<field>"), each at its
// type's default; a fixture whose device clock stands at ten o'clock until the test moves it,
// with a world of the test's own.

#include <chrono>
#include <memory>

#include "meta/economy/store/StoreItemDefComponent.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::testing {

inline Store::StoreItemDefComponent WithSavedVariables(Store::StoreItemDefComponent row) {
    const std::string at = "Store." + row.key + ".";
    row.currentEnabled = SavedOf<Skerrow::SavedVariableBool>(at + "currentEnabled");
    row.purchaseCount = SavedOf<Skerrow::SavedVariableInt>(at + "purchaseCount");
    row.breakTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "breakTime");
    row.notify = SavedOf<Skerrow::SavedVariableBool>(at + "notify");
    row.revealExpirationTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "revealExpirationTime");
    return row;
}

class StoreClockTest : public hm::test::ModuleRun {
protected:
    // 2026-03-01 10:00:00 UTC.
    static hm::core::SystemTime TenOClock() { return hm::core::SystemTime{std::chrono::seconds(1772359200)}; }
    // `minutes` after ten o'clock on the device's clock.
    static hm::core::DateTime Plus(int minutes) {
        return hm::core::DateTime::FromSystemTime(TenOClock() + std::chrono::minutes(minutes), hm::core::DateTimeKind::Local);
    }

    void SetUp() override {
        ModuleRun::SetUp();
        clock.SetUtc(TenOClock());
        hm::core::Clocks::SetDate(&clock);
    }
    void TearDown() override {
        world.reset();
        hm::core::Clocks::SetDate(nullptr);
        ModuleRun::TearDown();
    }

    hm::core::ManualClock clock;
    std::unique_ptr<hm::ecs::World> world;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
