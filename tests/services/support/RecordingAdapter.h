#pragma once
// An analytics adapter for tests: keeps what it was handed, and can be told to throw.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "services/analytics/IAnalyticsAdapter.h"

namespace hm::test {

class RecordingAdapter final : public Brindlewick::Modules::Analytics::IAnalyticsAdapter {
public:
    struct Sent {
        std::string name;
        Brindlewick::Modules::Analytics::AnalyticsArgArray args;
        Brindlewick::Modules::Analytics::AnalyticsEventImportance importance;
    };

    explicit RecordingAdapter(std::string name = "Recording") : name_(std::move(name)) {}

    std::optional<std::string> failure;  // when set, both calls throw with it

    std::string Name() const override { return name_; }
    void Send(const Brindlewick::Modules::Analytics::AnalyticsAdapterEvent& evt,
              Brindlewick::Modules::Analytics::AnalyticsEventImportance importance) override {
        if (failure) throw hm::core::InvalidOperationException(*failure);
        sent.push_back({evt.EventName(), evt.Args(), importance});
    }
    void SendPurchase(const Brindlewick::Modules::Analytics::AnalyticsPurchaseEvent& evt) override {
        if (failure) throw hm::core::InvalidOperationException(*failure);
        purchases.push_back(evt.ProductId);
    }

    // "key=value" of each top-level argument of the n-th event.
    std::vector<std::string> ArgTexts(size_t n) const {
        std::vector<std::string> texts;
        for (const auto& arg : *sent.at(n).args) texts.push_back(arg.Key() + "=" + arg.Value());
        return texts;
    }

    std::vector<Sent> sent;
    std::vector<std::string> purchases;

private:
    std::string name_;
};

}  // namespace hm::test
