#pragma once
// The reveal of newly shown limited offers, pushed by the root flow as the full-screen
// "store_limited_offer_reveal_flow" with the store keys `StoreLimitedOffersSystem` revealed.
//
//   StoreLimitedOfferRevealFlow(keys): one popup "store_limited_offer_reveal" (fade 0.2 s in and
//     out) per key, in order, each waited for before the next; an empty list ends at once. Its
//     background is black at 0.8 alpha. It changes no state: the reveal's end was stored before.
//
//   StoreLimitedOfferRevealWidget(key): the offer's store card (`StoreRealPurchaseWidget`,
//     placement "store_limited_offer") and a close button. Buying from it sends "click"
//     {"store_limited_offer", "initiate_purchase_<key>"}, waits for the store purchase flow to end,
//     however it ended, and closes the popup if it is still there. "navigation"
//     "store_limited_offer" open {"item": key} when the state starts, close when it goes.
//
// View "StoreLimitedOfferRevealView": closeButton -> Close; host "offer"; style "Default".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/StatefulFlowWidget.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class StoreLimitedOfferRevealFlow final : public StatefulFlowWidget {
public:
    explicit StoreLimitedOfferRevealFlow(std::vector<std::string> revealedStoreItemKeys = {})
        : RevealedStoreItemKeys(std::move(revealedStoreItemKeys)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StoreLimitedOfferRevealFlow>(); }

    std::vector<std::string> RevealedStoreItemKeys;  // in reveal order
};

class StoreLimitedOfferRevealFlowState final : public FlowState<StoreLimitedOfferRevealFlow> {
public:
    static constexpr const char* kPopupRoute = "store_limited_offer_reveal";
    static constexpr float kFade = 0.2f;  // seconds in and out

    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;
};

class StoreLimitedOfferRevealWidget final : public hm::ui::StatefulWidget {
public:
    explicit StoreLimitedOfferRevealWidget(std::string storeItemKey = {}) : StoreItemKey(std::move(storeItemKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StoreLimitedOfferRevealWidget>(); }

    std::string StoreItemKey;
    std::function<void()> OnClose{};  // set by the flow: pops this popup's route
};

class StoreLimitedOfferRevealState final : public hm::ui::ViewState<StoreLimitedOfferRevealWidget> {
public:
    static constexpr const char* kPlacement = "store_limited_offer";
    static constexpr const char* kPurchaseButtonPrefix = "initiate_purchase_";

    explicit StoreLimitedOfferRevealState(hm::ui::ViewReference view);

    const hm::ui::ChildState& Offer() const { return offer_; }
    void Close();

    void InitState() override;
    void Dispose() override;

private:
    hm::ui::WidgetPtr BuildOffer();
    hm::tasks::Task<> HandlePurchase(hm::tasks::Task<> purchase);

    hm::ui::ChildState& offer_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class StoreLimitedOfferRevealView final : public PartOf<Widgets::StoreLimitedOfferRevealState> {
public:
    static constexpr const char* kTemplateName = "StoreLimitedOfferRevealView";

protected:
    void Awake() override;
    void Render(Widgets::StoreLimitedOfferRevealState& state) override;

private:
    hm::ui::ViewNode* offer_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
