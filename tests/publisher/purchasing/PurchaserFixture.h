/*
 * Lets purchasing tests drive the static Purchaser by hand. A test sets up the fake store,
 * initializes over it, advances frames with Step where work is deferred, and then reads the
 * store's calls, the captured log and the tracked events. Purchaser and the event bus outlive a
 * single test, so the destructor has to undo what was attached to them.
 */
#pragma once
// The publisher kit started over in-memory preferences, a scripted store behind `Purchaser`,
// the bus's events kept as they are tracked and a hand-driven frame loop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/FakeInAppStore.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/core/events/Event.h"
#include "publisher/purchasing/Purchaser.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark::test {

class PurchaserFixture : public PublisherFixture {
protected:
    PurchaserFixture() {
        SDK::CompleteStarted();
        busToken_ = SDK::OnEventTracked().Subscribe(
            [this](const std::shared_ptr<Event>& tracked, const PropertyMap&) { events.push_back(tracked); });
    }
    ~PurchaserFixture() override {
        // The subscribed lambda captures this, so it must be gone before the members are. The
        // reset keeps listeners and the store pointer from reaching the next test.
        SDK::OnEventTracked().Unsubscribe(busToken_);
        Purchaser::ResetForTests();
    }

    // gems (consumable), no_ads (non-consumable), each with a Google Play id.
    static std::vector<CrossPlatformProduct> Products() {
        using hm::sdk::ProductType;
        return {{ProductType::Consumable, "gems", "ios.gems", "android.gems", std::nullopt, std::nullopt, std::nullopt},
                {ProductType::NonConsumable, "no_ads", "ios.no_ads", "android.no_ads", std::nullopt, std::nullopt,
                 std::nullopt}};
    }
    std::shared_ptr<ConfigurationBuilder> Builder() {
        return ConfigurationBuilder::Instance(StandardPurchasingModule{.store = &store});
    }
    void InitializeOverStore() { Purchaser::Initialize(Products(), Builder()); }

    // Runs the scheduler for one frame of 1/60 second, so sixty steps make up one second of frame
    // time.
    void Step() {
        frame.frameCount += 1;
        frame.deltaTime = frame.unscaledDeltaTime = 1.0f / 60.0f;
        hm::tasks::Scheduler::Update(frame);
    }

    std::vector<std::string> Identifiers() const {
        std::vector<std::string> names;
        for (const auto& tracked : events) names.push_back(tracked->Identifier());
        return names;
    }
    // Picks the events of one type in the order they were tracked; an event of a class derived
    // from T counts too.
    template <class T>
    std::vector<std::shared_ptr<T>> Tracked() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& tracked : events)
            if (auto typed = std::dynamic_pointer_cast<T>(tracked)) found.push_back(typed);
        return found;
    }

    hm::sdk::FakeInAppStore store;
    // Filled through the bus from construction on, so it includes the events of initialization
    // unless a test clears it.
    std::vector<std::shared_ptr<Event>> events;
    hm::core::ScopedLogCapture log;
    hm::tasks::FrameTime frame;

private:
    hm::core::SignalToken busToken_ = 0;
};

}  // namespace Quenmark::test
