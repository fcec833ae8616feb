/*
 * Runs the platform-store provider against a fake store and an analytics hub whose adapter writes
 * down what it receives. Start builds the provider and initializes it, Buy steps frames until the
 * result arrives, and tests can then read the recorder's lists and the restored ids. Start
 * initializes at once, so a store that must begin in a special state is prepared before it, after
 * NewStore if an earlier provider used the old one.
 */
#pragma once
// The platform-store provider over the fake store, with the analytics hub recording what it is
// handed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/FakeInAppStore.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"
#include "tests/services/purchasing/PurchasingFixture.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP::Testing {

class RecordingAnalytics final : public Analytics::IAnalyticsAdapter {
public:
    std::string Name() const override { return "Recording"; }
    void Send(const Analytics::AnalyticsAdapterEvent& evt, Analytics::AnalyticsEventImportance) override {
        std::string line = evt.EventName();
        // Gives one comparable line per event, such as "name key=value key2=value2"; an event
        // without arguments is just its name.
        for (const auto& arg : *evt.Args()) line += " " + arg.Key() + "=" + arg.Value();
        events.push_back(line);
        if (const auto* increment = dynamic_cast<const Analytics::IAnalyticsProfileIncrement*>(&evt.SourceEvent()))
            increments.push_back(increment->ProfileAttributesToIncrement());
    }
    void SendPurchase(const Analytics::AnalyticsPurchaseEvent& evt) override {
        // The purchase goes into the common list too, so its place among the other events can be
        // checked.
        events.push_back("purchase " + evt.ProductId);
        purchases.push_back(evt);
    }

    std::vector<std::string> events;
    std::vector<std::map<std::string, double>> increments;
    std::vector<Analytics::AnalyticsPurchaseEvent> purchases;
};

class VantorIapFixture : public Purchasing::Testing::PurchasingFixture {
protected:
    VantorIapFixture() { hub.RegisterAdapter(recorder); }

    // Creates the provider (with `settings`) and starts the store.
    VantorIapPurchasingProvider& Start(VantorIapPurchasingProvider::Settings settings = {}) {
        provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub, settings);
        // Subscribed before Initialize, because a store may deliver unprocessed purchases while it
        // starts.
        provider->PurchaseRestored().Subscribe([this](const std::string& id) { restored.push_back(id); });
        provider->Initialize();
        // Drops what the start itself sent, so a test sees only later events; increments and
        // purchases are not cleared.
        recorder->events.clear();
        return *provider;
    }
    // Buys and steps frames until the result is in (at most a second).
    std::string Buy(const std::string& id) {
        auto purchase = provider->Purchase(id);
        for (int i = 0; i < 60 && !purchase.IsCompleted(); ++i) Step();
        return purchase.IsCompleted() ? purchase.Result()->ToString() : "still waiting";
    }

    void TearDown() override {
        // The provider was built on *store, so it goes first, and both go before the base resets
        // the scheduler.
        provider.reset();
        store.reset();
        PurchasingFixture::TearDown();
    }

    // A store of its own for the next provider.
    void NewStore() {
        provider.reset();
        store = std::make_unique<hm::sdk::FakeInAppStore>();
    }

    std::unique_ptr<hm::sdk::FakeInAppStore> store = std::make_unique<hm::sdk::FakeInAppStore>();
    Analytics::Analytics hub;
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<VantorIapPurchasingProvider> provider;
    std::vector<std::string> restored;
};

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP::Testing
