#pragma once
// The advert offer flow: the root flow pushes it as "ad_offer_flow" when an offer's icon is tapped
// (AppFlowState::ShowAdOffer), with the drop the icon built. It shows the offer screen and grants
// the drop at once when the player watched a rewarded advert to the end or spent one key:
//
//   1. the offer row by key; a row whose drop definition yields no drop logs "No drop for <key>"
//      and ends;
//   2. AdOfferShownEvent(key) for the next frame (the offer's countdown stops);
//   3. the offer screen, route "ad_offer" (full screen, fade 0.2 / 0.2 s), and its answer:
//      Close   AdOfferRejectedEvent(key) and end;
//      Watch / UseKey  AdOfferUsedEvent(key), once, then a result:
//        UseKey  one key of the row's keyHardCurrency spent ("ad_offer", the key): a completed
//                result of network "KEY_USED";
//        Watch   the rewarded advert (placement: the key) behind the processing popup;
//   4. completed: the drop opened at once (source Ads, "ad_offer", the key), end; cancelled: the
//      offer screen again (Close then ends with no event; Watch or UseKey back to 3's result);
//      not available: the "Ad_Not_Available" alert, then as cancelled; no result: end.
//
// UseKey without a key throws "No enough hard currency" from the currency model; the flow base
// logs it and closes the flow (the screen's key button is off without keys). An unknown key fails
// the row lookup the same way.

#include <functional>
#include <memory>
#include <string>

#include "foundation/drops/Drop.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "services/advertising/AdResult.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::AdOffers {
class AdOfferShownEvent;
class AdOfferUsedEvent;
class AdOfferRejectedEvent;
}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
namespace Velloran::DropSystem {
class DropController;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

enum class AdOfferUserAction : std::int32_t { Watch = 0, Close = 1, UseKey = 2 };

class AdOfferFlow final : public StatefulFlowWidget {
public:
    AdOfferFlow(std::string adOfferKey, Velloran::DropSystem::Drop drop) : AdOfferKey(std::move(adOfferKey)), Drop(std::move(drop)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AdOfferFlow>(); }

    std::string AdOfferKey;
    Velloran::DropSystem::Drop Drop;  // built by the offer's icon
};

class AdOfferFlowState final : public FlowState<AdOfferFlow> {
public:
    static constexpr const char* kOfferRoute = "ad_offer";
    static constexpr float kOfferFade = 0.2f;  // seconds, in and out
    static constexpr const char* kSourceName = "ad_offer";
    static constexpr const char* kKeyUsedNetwork = "KEY_USED";

    using AdResultPtr = Brindlewick::Modules::Advertising::AdResultPtr;
    struct Setup {
        ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        ECS::Code::AdOffers::AdOfferShownEvent* adOfferShownEvent = nullptr;
        ECS::Code::AdOffers::AdOfferUsedEvent* adOfferUsedEvent = nullptr;
        ECS::Code::AdOffers::AdOfferRejectedEvent* adOfferRejectedEvent = nullptr;
        // Empty: the advertising module's rewarded advert.
        std::function<hm::tasks::Task<AdResultPtr>(std::string placement)> showRewarded{};
        Velloran::DropSystem::DropController* dropController = nullptr;  // null: the drop module's
    };

    explicit AdOfferFlowState(Setup setup) : setup_(std::move(setup)) {}

    hm::ui::Color BackgroundColor() const override;

    // The offer screen as the route "ad_offer"; the answer it was popped with (Close when popped
    // from outside).
    static hm::tasks::Task<AdOfferUserAction> PushAdOfferRoute(hm::ui::NavigatorState* navigator, std::string adOfferKey,
                                                               Velloran::DropSystem::Drop drop);

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<AdResultPtr> ResultFor(AdOfferUserAction action, const std::string& key);
    Velloran::DropSystem::DropController& Drops() const;

    Setup setup_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
