/*
 * Turns the advert offer rows of the default world into an icon column and a popup, and reports
 * what the player does there as analytics events. The states keep an offer key and look its row up
 * again on each access, so what they show comes from the row itself. An icon builds its reward
 * once in InitState, and Show hands that same reward to the root flow for the popup. Popup actions
 * leave through the widget's callbacks first and are reported afterwards, under names that
 * AdOfferEventName makes from the key.
 */
#include "ui/features/ad_offers/AdOfferStates.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/drops/DropController.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/layout/Dialogs.h"
#include "platform/ui/layout/Layouts.h"
#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsUntypedEvent.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/widgets/common/PurchaseButtonViews.h"
#include "ui/app/widgets/common/PurchaseButtons.h"
#include "ui/features/ad_offers/AdOfferViews.h"
#include "ui/features/store/StoreRealPurchaseWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::AdOffers::AdOfferDefComponent;

constexpr const char* kTag = "AdOffer";

void Send(const std::string& name) {
    // No arguments, but an empty list: the hub refuses an event without one.
    Analytics::SendUiEvent(Brindlewick::Modules::Analytics::AnalyticsUntypedEvent(name, Brindlewick::Modules::Analytics::MakeArgs({})));
}

// Runs a copy of the callback: it may pop the route that holds the widget.
void Invoke(const std::function<void()>& callback) {
    const std::function<void()> run = callback;
    if (run) run();
}

template <class TView>
hm::ui::ViewReference TemplateView(const std::string& name) {
    return hm::ui::ViewReference::Of<TView>(UiViewTemplates::Get(name));
}

}  // namespace

// Key "Gems_A" with suffix "_icon" gives "offer_gems_a_icon". An empty suffix gives
// "offer_gems_a", which BuildPurchaseOffer passes to the store card.
std::string AdOfferEventName(const std::string& adOfferKey, const char* suffix) {
    std::string lower = adOfferKey;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "offer_" + lower + suffix;
}

AdOfferDefComponent& AdOfferRow(const std::string& adOfferKey) {
    return Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(hm::ecs::World::Default()).GetDataRef(adOfferKey).Value();
}

// ---- AdOfferIconPanelState ----

hm::ui::WidgetPtr AdOfferIconPanelState::Build(hm::ui::BuildContext&) {
    hm::ecs::World& world = hm::ecs::World::Default();
    std::vector<hm::ui::WidgetPtr> icons;
    // Without the offers' rows (a menu shown before the logic scene, or without it) the column is empty.
    if (world.With<Skerrow::LookupComponent<AdOfferDefComponent>>().Build().Count() == 0)
        return std::make_shared<hm::ui::Column>(hm::ui::Column::Setup{});
    // Taken only after the count check above, so the lookup component is known to exist here.
    auto lookup = Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(world);
    for (const auto& [key, entity] : lookup.KeyToEntity()) {
        const std::string offerKey(key);
        const bool visible = entity.template Get<AdOfferDefComponent>().currentVisible.Value();  // tracked: the panel follows
        hm::ui::WidgetPtr child = visible ? hm::ui::WidgetPtr(std::make_shared<AdOfferIconWidget>(offerKey))
                                          : hm::ui::WidgetPtr(std::make_shared<hm::ui::Empty>());
        // A hidden offer still adds a child, an Empty under the same key, so its cross-fade stays
        // in the column and has something to fade to or from. With three rows and one visible
        // offer the column still has three children, in the same order.
        icons.push_back(hm::ui::Keyed<hm::ui::CrossFade>(offerKey, std::move(child), kFade));
    }
    return std::make_shared<hm::ui::Column>(hm::ui::Column::Setup{.children = std::move(icons),
                                                                  .mainAlign = hm::ui::Align::Start,
                                                                  .crossAlign = hm::ui::Align::End,
                                                                  .mainSize = hm::ui::AxisSize::Max,
                                                                  .crossSize = hm::ui::AxisSize::Max});
}

// ---- AdOfferIconState ----

void AdOfferIconState::InitState() {
    // Reactive values read during this one-time setup are not meant to become dependencies, unlike
    // the visibility read in the panel's Build.
    hm::reactive::UntrackedScope untracked;
    const std::string& key = Widget().AdOfferKey;
    Send(AdOfferEventName(key, "_icon"));
    const AdOfferDefComponent& row = AdOffer();
    Velloran::DropSystem::DropController& drops = Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
    try {
        // HasDrop is asked first, so a definition without a drop just leaves drop_ empty and logs
        // nothing. A build that throws is logged below and also leaves drop_ empty, so a single
        // bad reward hides its own icon and the exception does not leave InitState.
        if (row.dropDefinition && drops.HasDrop(row.dropDefinition.get())) drop_ = drops.BuildDrop(row.dropDefinition.get());
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Advert offer '" + key + "' has no reward: " + e.what());
    }
}

hm::ui::ViewReference AdOfferIconState::View() const {
    // Resolved on the first call and then cached in the mutable view_. The prefab name comes from
    // the row, which needs the widget's key, so it is not fetched in the constructor. A prefab
    // name changed later is not picked up once view_ is filled.
    if (view_.IsEmpty()) view_ = TemplateView<Views::AdOfferIconView>(AdOffer().iconViewPrefab);
    return view_;
}

// Visible() is true only with a built drop, which is what makes the dereference valid. Keep that
// check first if this changes.
std::string AdOfferIconState::Amount() const { return Visible() ? drop_->GetStringAmount() : std::string(); }

float AdOfferIconState::LeftTimePercent() const { return AdOffer().timeLeftPercent.Value(); }

bool AdOfferIconState::Visible() const {
    // A drop with an empty item key counts as no reward. Past this check, an offer with showInCity
    // set is visible with or without a level, and the level flag is read only for the others.
    if (!drop_ || drop_->ItemKey().empty()) return false;
    return AdOffer().showInCity || levelRunning_.Value();
}

void AdOfferIconState::Show() {
    // The reward is dereferenced for the root flow below, so an icon without one ignores the call.
    if (!drop_) return;
    AppFlowState* root = AppFlowState::Of(Context());
    if (!root) {
        hm::core::Log::Error(kTag, "No root flow to show the advert offer '" + Widget().AdOfferKey + "'");
        return;
    }
    root->ShowAdOffer(Widget().AdOfferKey, *drop_);
}

// ---- AdOfferState ----

AdOfferState::AdOfferState(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies)
    : hardCurrencies_(hardCurrencies),
      purchaseOffer_(CreateChild([this](hm::ui::BuildContext&) { return BuildPurchaseOffer(); })),
      watchButton_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          hm::ui::ViewReference button = TemplateView<Views::Common::AdButtonView>(kAdButtonView);
          // The click reaches Watch through this lambda and not through the view, since
          // IAdOfferState has no Watch method.
          return std::make_shared<Common::AdButtonWidget>([this] { Watch(); }, std::move(button));
      })) {}

void AdOfferState::InitState() { Send(AdOfferEventName(Widget().AdOfferKey, "_show")); }

hm::ui::ViewReference AdOfferState::View() const {
    if (view_.IsEmpty()) view_ = TemplateView<Views::AdOfferView>(AdOffer().viewPrefab);
    return view_;
}

ECS::Code::Currencies::HardCurrencyModel& AdOfferState::UnlockHardCurrency() const {
    return hardCurrencies_.Get(AdOffer().keyHardCurrency);
}

std::int32_t AdOfferState::KeyAmount() const { return UnlockHardCurrency().Amount(); }

std::string AdOfferState::NoAdsItemKey() const {
    hm::ecs::World& world = hm::ecs::World::Default();
    // The singleton is read only when a row exists. The empty key returned otherwise makes
    // BuildPurchaseOffer show nothing.
    if (world.With<ECS::Code::TREVariables::TREVariablesComponent>().Build().Count() == 0) return {};
    return Skerrow::SkerrowExtensions::FilterSingleton<ECS::Code::TREVariables::TREVariablesComponent>(world).Instance().noAdsPurchaseKey;
}

hm::ui::WidgetPtr AdOfferState::BuildPurchaseOffer() {
    using ECS::Code::Store::StoreItemDefComponent;
    const std::string noAds = NoAdsItemKey();
    hm::ecs::World& world = hm::ecs::World::Default();
    // Both tests must come before the lookup below: without a product key there is nothing to
    // find, and without store rows there is no lookup component to read.
    if (noAds.empty() || world.With<Skerrow::LookupComponent<StoreItemDefComponent>>().Build().Count() == 0)
        return std::make_shared<hm::ui::Empty>();
    const auto items = Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(world);
    // A catalogue without the no-ads product sells nothing here; the popup stands without it.
    if (!items.KeyToEntity().ContainsKey(noAds)) return std::make_shared<hm::ui::Empty>();
    // GetDataRef needs a key that is present, so this line depends on the ContainsKey check above
    // it.
    if (!items.GetDataRef(noAds).Value().currentEnabled->Value()) return std::make_shared<hm::ui::Empty>();
    return std::make_shared<StoreRealPurchaseWidget>(noAds, AdOfferEventName(Widget().AdOfferKey, ""));
}

void AdOfferState::Close() {
    // Copied before the callback runs, because the callback may remove the popup and its widget
    // with it, while the event sent afterwards still needs the key. UseKey and Watch copy it for
    // the same reason.
    const std::string key = Widget().AdOfferKey;
    Invoke(Widget().OnClose);
    Send(AdOfferEventName(key, "_skip"));
}

void AdOfferState::UseKey() {
    const std::string key = Widget().AdOfferKey;
    // No key is deducted here; spending it is left to whoever supplied the callback.
    Invoke(Widget().OnUseKey);
    Send(AdOfferEventName(key, "_done"));
}

void AdOfferState::Watch() {
    const std::string key = Widget().AdOfferKey;
    Invoke(Widget().OnWatch);
    // The same event name as UseKey sends, so the name alone does not tell a watched advert from a
    // spent key. It is sent even when the callback is empty.
    Send(AdOfferEventName(key, "_done"));
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
