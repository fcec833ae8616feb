/*
 * Gives the purchasing tests three known products, a log capture and a clock that moves only when
 * a test steps it. A step advances the frame times, runs the task scheduler and then recomputes
 * reactive values, so computed values see what the tasks changed in that frame. The scheduler is
 * reached through static calls, so it is reset before and after each test to keep tasks from
 * carrying over.
 */
#pragma once
// Product rows and a hand-driven frame loop for the purchasing tests.

#include <gtest/gtest.h>

#include <string>

#include "data/purchasing/ProductDataTable.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"

namespace Brindlewick::Modules::Purchasing::Testing {

inline ProductDef Row(std::string key, ProductType type, int32_t cents) {
    return ProductDef{.key = key, .androidID = "android." + key, .iosID = "ios." + key, .type = type, .price = cents};
}

// gems (consumable, 4.99), no_ads (non-consumable, 3.99), pass (subscription, 9.99).
inline void FillProducts(ProductDataTable& table) {
    table.SetName("Products");
    table.MutableItems() = {Row("gems", ProductType::Consumable, 499), Row("no_ads", ProductType::NonConsumable, 399),
                            Row("pass", ProductType::Subscription, 999)};
}

class PurchasingFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds

    // Filled here and not in SetUp, so the rows are there before the members of a derived fixture
    // are built.
    PurchasingFixture() { FillProducts(products); }
    void SetUp() override { hm::tasks::Scheduler::ResetForTests(); }
    void TearDown() override {
        hm::tasks::Scheduler::ResetForTests();
        hm::reactive::ResetForTests();
    }

    void Step() {
        frame.frameCount += 1;
        frame.unscaledDeltaTime = kFrame;
        frame.deltaTime = kFrame;
        frame.time += kFrame;
        frame.unscaledTime += kFrame;
        hm::tasks::Scheduler::Update(frame);
        hm::reactive::Recompute();
    }
    void StepSeconds(double seconds) {
        // Rounds to the nearest frame: 0.2 s gives 12 steps, and less than half a frame gives
        // none.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) Step();
    }

    ProductDataTable products;
    hm::core::ScopedLogCapture log;
    hm::tasks::FrameTime frame;
};

}  // namespace Brindlewick::Modules::Purchasing::Testing
