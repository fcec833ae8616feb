#pragma once
// Writes every event the hub hands on to an analytics transport as one record, so the local
// analytics file (analytics.jsonl) shows all the game reports, the events no outside back end
// takes included ("preload", "device", "click" ...):
//
//   {"service": "analytics-hub", "name": "preload", "args": {"step": "menu_shown", "step.seconds": 2}}
//
// Arguments keep their order and their type (text, integer, boolean). A child argument's key is
// its parent's key, a dot and its own, so the tree reads flat; when one key comes twice in an
// event, the later value is kept. Purchases are not recorded here (the store and the
// game-analytics service record them). A failing transport throws; the hub logs it and goes on.

#include <string>

#include "platform/sdk/AnalyticsTransport.h"
#include "services/analytics/IAnalyticsAdapter.h"

namespace Brindlewick::Modules::Analytics::Record {

class AnalyticsRecordAdapter final : public IAnalyticsAdapter {
public:
    static constexpr const char* kService = "analytics-hub";

    // `transport` must outlive the adapter.
    explicit AnalyticsRecordAdapter(hm::sdk::IAnalyticsTransport& transport) : transport_(transport) {}

    std::string Name() const override { return "AnalyticsRecord"; }
    void Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance importance) override;
    void SendPurchase(const AnalyticsPurchaseEvent&) override {}

    // The arguments as one JSON object, as written above.
    static hm::sdk::EventArgs ToArgs(const AnalyticsArgArray& args);

private:
    hm::sdk::IAnalyticsTransport& transport_;
};

}  // namespace Brindlewick::Modules::Analytics::Record
