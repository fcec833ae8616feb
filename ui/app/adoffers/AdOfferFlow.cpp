/*
 * Runs one advert offer from the first screen to its end as a single coroutine, Run. Each offer
 * screen is a route whose buttons pop it with an AdOfferUserAction, which AnswerOf takes back out
 * of the std::any the navigator yields. Run hands that action to ResultFor, which spends a key or
 * shows the advert and answers both with an AdResult, so granting needs no separate key path. The
 * drop is opened only on a completed result; other outcomes return to the screen or end the flow.
 */
#include "ui/app/adoffers/AdOfferFlow.h"

#include <any>

#include "foundation/drops/DropController.h"
#include "foundation/drops/DropSourceType.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/ecs/LookupExtensions.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/ui/navigation/Navigator.h"
#include "services/advertising/AdvertisingModule.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/navigation/UITransitions.h"
#include "ui/features/ad_offers/AdOfferWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Brindlewick::Modules::Advertising::AdCanceled;
using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdNotAvailable;
using Brindlewick::Modules::Advertising::AdResult;
using ECS::Code::AdOffers::AdOfferDefComponent;

constexpr const char* kTag = "AdOfferFlow";

template <class T>
T& Require(T* value, const char* what) {
    // Checked where each dependency is used, not at construction: a missing rejected event is
    // noticed only when the player closes the first screen.
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string("AdOfferFlowState has no ") + what);
    return *value;
}

hm::tasks::Task<AdOfferUserAction> AnswerOf(hm::tasks::Task<std::any> popped) {
    const std::any result = co_await popped;
    // Popped from outside without an answer: the player took nothing.
    const auto* answer = std::any_cast<AdOfferUserAction>(&result);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so both read as Close.
    co_return answer ? *answer : AdOfferUserAction::Close;
}

}  // namespace

hm::ui::Color AdOfferFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

hm::tasks::Task<AdOfferUserAction> AdOfferFlowState::PushAdOfferRoute(hm::ui::NavigatorState* navigator, std::string adOfferKey,
                                                                      Velloran::DropSystem::Drop drop) {
    // This is a plain function, not a coroutine, so a null navigator throws at the call rather
    // than at the await.
    if (!navigator) throw hm::core::ArgumentNullException("navigator");
    hm::ui::RoutePtr route = OwnFadeRoute({kOfferRoute, hm::ui::ModalType::Fullscreen}, kOfferFade, kOfferFade,
                                          [adOfferKey, drop](const OwnRoutePtr& own) {
                                              auto offer = std::make_shared<AdOfferWidget>(adOfferKey, drop);
                                              // The values popped must be exactly
                                              // AdOfferUserAction, since AnswerOf reads any other
                                              // type as Close.
                                              offer->OnWatch = PopOwn(own, AdOfferUserAction::Watch);
                                              offer->OnClose = PopOwn(own, AdOfferUserAction::Close);
                                              offer->OnUseKey = PopOwn(own, AdOfferUserAction::UseKey);
                                              return offer;
                                          });
    return AnswerOf(navigator->Push(std::move(route)));
}

Velloran::DropSystem::DropController& AdOfferFlowState::Drops() const {
    return setup_.dropController ? *setup_.dropController : Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
}

hm::tasks::Task<> AdOfferFlowState::Run() {
    // A copy in this frame: ResultFor takes it by reference and is awaited here, so it must live
    // through each of its suspensions.
    const std::string key = Widget().AdOfferKey;
    const AdOfferDefComponent row = Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(hm::ecs::World::Default()).GetData(key);
    // Tested before any event or screen, so an offer without a drop leaves no trace but the log
    // line.
    if (!row.dropDefinition || !Drops().HasDrop(row.dropDefinition.get())) {
        hm::core::Log::Error(kTag, "No drop for " + key);
        co_return;
    }
    Require(setup_.adOfferShownEvent, "shown event").NextFrame({key});
    hm::tasks::Task<AdOfferUserAction> first = PushAdOfferRoute(FlowNavigator(), key, Widget().Drop);
    AdOfferUserAction action = co_await first;
    if (action == AdOfferUserAction::Close) {
        Require(setup_.adOfferRejectedEvent, "rejected event").NextFrame({key});
        co_return;
    }
    // Sent ahead of the loop, so a player who cancels an advert and then spends a key still counts
    // as one use.
    Require(setup_.adOfferUsedEvent, "used event").NextFrame({key});
    while (true) {
        hm::tasks::Task<AdResultPtr> answered = ResultFor(action, key);
        const AdResultPtr result = co_await answered;
        // A null result has no type to test, so it must leave before the Is checks below.
        if (!result) co_return;
        if (result->Is<AdCompleted>()) {
            // The drop the icon showed: what the player saw is what they get.
            Drops().OpenDrop(Widget().Drop, Velloran::DropSystem::DropSourceType::Ads, std::string(kSourceName), key);
            co_return;
        }
        if (result->Is<AdNotAvailable>()) {
            hm::tasks::Task<bool> alert = NavigatorExtensions::PushAdNotAvailable(FlowNavigator());
            co_await alert;
        }
        hm::core::Log::Info(kTag, "Advert offer '" + key + "' not granted: " + result->ToString());
        hm::tasks::Task<AdOfferUserAction> again = PushAdOfferRoute(FlowNavigator(), key, Widget().Drop);
        action = co_await again;
        if (action == AdOfferUserAction::Close) co_return;
    }
}

hm::tasks::Task<AdOfferFlowState::AdResultPtr> AdOfferFlowState::ResultFor(AdOfferUserAction action, const std::string& key) {
    if (action == AdOfferUserAction::UseKey) {
        const AdOfferDefComponent row =
            Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(hm::ecs::World::Default()).GetData(key);
        // Spent before the completed result is made: if this throws, Run never reaches OpenDrop
        // and nothing is granted.
        Require(setup_.hardCurrencies, "hard currency model").Get(row.keyHardCurrency).UseCurrency(1, std::string(kSourceName), key);
        co_return AdResult::Completed(kKeyUsedNetwork);
    }
    std::function<hm::tasks::Task<AdResultPtr>(std::string)> show = setup_.showRewarded;
    if (!show)
        show = [](std::string placement) {
            return Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().ShowRewarded(std::move(placement));
        };
    // Holds its own copies of the function and the key, so the popup can run it without relying on
    // this coroutine's reference parameter.
    std::function<hm::tasks::Task<AdResultPtr>()> factory = [show, key] { return show(key); };
    hm::tasks::Task<AdResultPtr> shown = NavigatorExtensions::PushProcessing<AdResultPtr>(FlowNavigator(), std::move(factory));
    co_return co_await shown;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
