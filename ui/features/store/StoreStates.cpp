/*
 * Builds the store screen and its cards from the item, currency item and category tables of the
 * default world. StoreState filters the rows, groups them by category and lays out headers and
 * cards; each card then reads its own row again by key. A card's button reports the click and
 * calls back into the card, which passes the key and drops to the services, and those reach the
 * root flow. Drops built in a card's InitState are kept so that what is shown is also what is
 * handed to the purchase.
 */
#include "ui/features/store/StoreStates.h"

#include <algorithm>
#include <utility>

#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/ecs/LookupExtensions.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/drops/CardWidget.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"
#include "ui/app/widgets/common/PurchaseButtons.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/champion/MegaKnightWidgets.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent;
using ECS::Code::Store::StoreCategoryDefComponent;
using ECS::Code::Store::StoreItemDefComponent;
using ECS::Code::Store::StoreItemType;
using Type = ECS::Code::CurrenciesStore::CurrenciesStorePurchaseAvailabilityType;
using hm::core::DateTime;
using Velloran::DropSystem::Drop;

namespace {

constexpr const char* kTag = "StoreScreen";
constexpr const char* kListType = "list";
constexpr const char* kChestType = "chest";
constexpr const char* kZombieCardType = "zombie_card";
constexpr const char* kChampionCardType = "mega_knight_card";
constexpr float kPreviewWidth = 660;  // layout units

// Makes a fresh filter over the default world at each call, so the states keep no lookup of their
// own between reads.
template <class TRow>
Skerrow::LookupFilter<TRow> Lookup() {
    return Skerrow::LookupExtensions::FilterLookup<TRow>(hm::ecs::World::Default());
}

// Turns a blank template name in the data into an error that says what is lacking, such as "The
// store has no card template", before the name reaches a view supplier.
std::string NonEmpty(const std::string& text, const char* what) {
    if (text.empty()) throw hm::core::InvalidOperationException(std::string("The store has no ") + what);
    return text;
}

// Adapts the flow's result task to Task<> by awaiting it and discarding the value. The task is
// taken by value so that it lives in the coroutine's frame until the wait is over.
hm::tasks::Task<> Ignoring(hm::tasks::Task<std::any> task) { co_await task; }

}  // namespace

// The services of the running game. No view suppliers are set here; where one is empty, the View
// methods below return an empty ViewReference.
StoreScreenServices StoreScreenServices::Game() {
    return StoreScreenServices{
        .buildDrops =
            [](const std::vector<std::string>& definitions) {
                auto& controller = Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
                hm::engine::Engine& engine = hm::engine::Engine::Instance();
                std::vector<Drop> drops;
                // One drop is built for each name, in order, so a name listed twice gives two
                // drops.
                for (const std::string& name : definitions) {
                    // The local keeps hold of the asset while BuildDrop works on the raw pointer.
                    const auto definition = engine.GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(name);
                    drops.push_back(controller.BuildDrop(definition.get()));
                }
                return drops;
            },
        .initiatePurchase = [](const hm::ui::BuildContext& context, std::string key, std::vector<Drop> drops) -> hm::tasks::Task<> {
            // The root flow is searched for from the context at purchase time. This lambda is not
            // a coroutine, so a missing flow throws straight to the caller and not through the
            // returned task.
            AppFlowState* root = AppFlowState::Of(context);
            if (!root) throw hm::core::InvalidOperationException("No root flow above the store to buy '" + key + "'");
            return Ignoring(root->InitiatePurchase(std::move(key), std::move(drops)));
        },
        .initiateCurrencyPurchase =
            [](const hm::ui::BuildContext& context, std::string key, std::vector<Drop> drops) {
                AppFlowState* root = AppFlowState::Of(context);
                if (!root) throw hm::core::InvalidOperationException("No root flow above the store to buy '" + key + "'");
                root->InitiateCurrencyPurchase(std::move(key), std::move(drops));
            }};
}

// ---- StoreState ----

StoreState::StoreState(hm::ui::ViewReference view)
    : ViewState(std::move(view)), elements_(CreateChild([this](hm::ui::BuildContext&) { return Build(); })) {}

void StoreState::InitState() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Open); }

void StoreState::Dispose() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Close); }

void StoreState::Close() {
    // Copied before the call, so the function object stays alive even if the handler causes the
    // widget that holds it to be replaced.
    const std::function<void()> onClose = Widget().OnClose;
    if (onClose) onClose();
}

// Groups entries by category, then orders the groups by category index; entries keep their
// incoming order. Items A1, B1, A2 with index 2 for A and 1 for B first give groups A (A1, A2) and
// B (B1), then indexes 2, 1 and order 1, 0, so the result is B (B1), A (A1, A2).
std::vector<std::pair<std::string, std::vector<StoreState::Entry>>> StoreState::GroupByCategory(
    const std::vector<StoreItem>& items, const std::function<std::int32_t(const std::string&)>& categoryIndex) {
    std::vector<std::pair<std::string, std::vector<Entry>>> groups;
    for (const StoreItem& item : items) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item.Category; });
        if (group == groups.end()) {
            groups.emplace_back(item.Category, std::vector<Entry>{});
            // The insertion may reallocate the vector and invalidates the end iterator, so the
            // iterator is taken anew.
            group = std::prev(groups.end());
        }
        group->second.push_back(item.Item);
    }
    std::vector<std::int32_t> indexes;
    // The index is fetched once for each group, not inside the comparison, because the caller's
    // function does a table lookup.
    for (const auto& group : groups) indexes.push_back(categoryIndex(group.first));
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort must be stable: categories with equal indexes stay in the order in which they first
    // appeared.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return indexes[a] < indexes[b]; });
    std::vector<std::pair<std::string, std::vector<Entry>>> sorted;
    // Moving out is fine because order holds each group position exactly once.
    for (std::size_t i : order) sorted.push_back(std::move(groups[i]));
    return sorted;
}

// Gives the flat list that Build turns into widgets: a header, then that category's members.
// Groups arise from listed items, so a category with nothing to show gets no header.
std::vector<StoreState::Entry> StoreState::ListEntries(DateTime now) {
    std::vector<StoreItem> items;
    const auto entry = [](Entry::Kind kind, std::string key) { return Entry{kind, std::move(key)}; };
    const auto storeItems = Lookup<StoreItemDefComponent>();
    for (const auto& [key, entity] : storeItems.KeyToEntity()) {
        const StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        // The reveal test comes first, so it also removes an expired offer that was purchased. An
        // expiration equal to now is still listed.
        if (row.revealRequired && row.revealExpirationTime->Value() < now) continue;
        // A purchased offer stays listed after it is disabled; its card then switches to the
        // purchased template.
        if (!row.currentEnabled->Value() && !row.currentPurchased.Value()) continue;
        items.push_back({row.category, entry(Entry::Kind::Offer, key)});
    }
    // Currency items are appended after all the offers, so in a category holding both, the offers
    // come first.
    const auto currencyItems = Lookup<CurrenciesStoreItemDefComponent>();
    for (const auto& [key, entity] : currencyItems.KeyToEntity()) {
        const CurrenciesStoreItemDefComponent& row = entity.Get<CurrenciesStoreItemDefComponent>();
        if (row.currentEnabled->Value()) items.push_back({row.category, entry(Entry::Kind::CurrenciesItem, key)});
    }
    const auto categories = Lookup<StoreCategoryDefComponent>();
    // Each category named by a listed row needs a row of its own in the category table, as its
    // index is read from there.
    const auto index = [&](const std::string& category) { return categories.GetData(category).index; };
    std::vector<Entry> entries;
    for (auto& [category, members] : GroupByCategory(items, index)) {
        entries.push_back({Entry::Kind::Header, category});
        for (Entry& member : members) entries.push_back(std::move(member));
    }
    return entries;
}

hm::ui::WidgetPtr StoreState::Build() {
    std::vector<hm::ui::WidgetPtr> children;
    // The time is read once, so all rows are judged against the same moment.
    for (const Entry& entry : ListEntries(DateTime::Now())) {
        switch (entry.kind) {
            case Entry::Kind::Header: {
                // The gems and currencies headers carry keys held by this state, the others a key
                // made from the category. The prefixes keep siblings distinct: an offer and a
                // category both named "a" become "store_item_a" and "header_a".
                hm::ui::Key headerKey = entry.key == StoreCategoryDefComponent::kGems         ? hm::ui::Key(gemsHeaderKey_)
                                        : entry.key == StoreCategoryDefComponent::kCurrencies ? hm::ui::Key(currenciesKey_)
                                                                                              : hm::ui::Key("header_" + entry.key);
                children.push_back(hm::ui::Keyed<StoreHeaderWidget>(std::move(headerKey), entry.key));
                break;
            }
            case Entry::Kind::Offer:
                children.push_back(hm::ui::Keyed<StoreRealPurchaseWidget>("store_item_" + entry.key, entry.key, kPlacement));
                break;
            case Entry::Kind::CurrenciesItem:
                children.push_back(hm::ui::Keyed<CurrenciesStorePurchaseWidget>("currencies_store_item_" + entry.key, entry.key));
                break;
        }
    }
    // A spacer comes last, so that the final row of cards can scroll clear of the bottom inset.
    children.push_back(std::make_shared<hm::ui::Container>(
        hm::ui::Container::Setup{.width = kSpacerWidth, .height = ConstructionUpgradeState::BottomInset() + kSpacerPadding}));
    return hm::ui::Keyed<hm::ui::ScrollGrid>(
        scrollGridKey_, hm::ui::Grid::Setup{.children = std::move(children), .maxCrossAxisExtent = kMaxWidth,
                                            .crossAlign = hm::ui::Align::Center, .spacing = 12, .runSpacing = 12});
}

// ---- StoreHeaderState ----

StoreCategoryDefComponent StoreHeaderState::CategoryDef() const {
    return Lookup<StoreCategoryDefComponent>().GetData(Widget().StoreCategoryKey);
}

hm::ui::ViewReference StoreHeaderState::View() const {
    // Tested before the table is read, so without a supplier neither the row nor its template name
    // is needed.
    if (!services_.headerView) return {};
    return services_.headerView(NonEmpty(CategoryDef().viewPrefab, "header template"));
}

// ---- StoreRealPurchaseState ----

StoreRealPurchaseState::StoreRealPurchaseState(StoreScreenServices services)
    : services_(std::move(services)),
      purchaseButton_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          return std::make_shared<StorePurchaseButtonWidget>(ItemKey(), Widget().Placement, [this] { Purchase(); });
      })),
      dropsPreview_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          // Lays out the drops already built in InitState; building this child again rolls nothing
          // new.
          return std::make_shared<hm::ui::Grid>(hm::ui::Grid::Setup{.children = BuildDropsPreview(drops_),
                                                                    .maxCrossAxisExtent = kPreviewWidth,
                                                                    .crossAlign = hm::ui::Align::Center,
                                                                    .spacing = 8,
                                                                    .runSpacing = 8});
      })) {}

const StoreItemDefComponent& StoreRealPurchaseState::ItemDef() const {
    return Lookup<StoreItemDefComponent>().GetDataRef(Widget().StoreItemKey).Value();
}

// Builds the drops once for the life of the card. The preview, Amount and Purchase all use this
// one set, so a random definition cannot show one result and sell another.
void StoreRealPurchaseState::InitState() {
    if (!services_.buildDrops) throw hm::core::InvalidOperationException("The store card cannot build drops");
    drops_ = services_.buildDrops(ItemDef().drops);
}

// Counts from one: with three drops, 1 to 3 read positions 0 to 2, while 0 or 4 gives an empty
// text.
std::string StoreRealPurchaseState::Amount(int n) const {
    if (n < 1 || n > static_cast<int>(drops_.size())) return {};
    return drops_[static_cast<std::size_t>(n - 1)].GetStringAmount();
}

std::optional<DateTime> StoreRealPurchaseState::EndsIn() const {
    const DateTime end = ItemDef().revealExpirationTime->Value();
    // A default DateTime stands for no deadline.
    if (end == DateTime()) return std::nullopt;
    // A deadline that has passed is raised to the present, so a countdown made from it does not go
    // below zero: an end of 10:00 read at 10:05 gives 10:05.
    return std::max(end, DateTime::Now());
}

hm::ui::ViewReference StoreRealPurchaseState::View() const {
    if (!services_.offerView) return {};
    const StoreItemDefComponent& row = ItemDef();
    // The purchased flag selects the template, so a bought offer needs a purchasedViewPrefab or
    // NonEmpty throws.
    return services_.offerView(NonEmpty(row.currentPurchased.Value() ? row.purchasedViewPrefab : row.viewPrefab, "card template"));
}

void StoreRealPurchaseState::Purchase() {
    if (!services_.initiatePurchase) throw hm::core::InvalidOperationException("The store card cannot start a purchase");
    // The drops are not moved out, because the card goes on showing them after the purchase
    // starts.
    hm::tasks::Task<> purchase = services_.initiatePurchase(Context(), ItemKey(), drops_);
    const auto onInitiated = Widget().OnPurchaseInitiated;
    // The task is consumed exactly once: by the callback if there is one, which then owns the
    // waiting, otherwise by Forget.
    if (onInitiated) onInitiated(std::move(purchase));
    else purchase.Forget();
}

// The tiles, in order: each top-level drop that is no list or chest, as its reward card; then the
// nested drops of the lists and chests, flattened: a zombie card as the zombie-card store tile,
// a champion card counted per rank, any other as its reward card; last one champion store card
// per rank, in the order the ranks first appeared.
std::vector<hm::ui::WidgetPtr> StoreRealPurchaseState::BuildDropsPreview(const std::vector<Drop>& drops) {
    std::vector<hm::ui::WidgetPtr> tiles;
    std::vector<Drop> nested;
    for (const Drop& drop : drops) {
        if (drop.ItemTypeIs(kListType) || drop.ItemTypeIs(kChestType)) {
            // Only one level is opened. A list inside a chest lands in nested and is shown by its
            // own reward card.
            for (const Drop& child : drop.LootBoxDrops()) nested.push_back(child);
            continue;
        }
        tiles.push_back(std::make_shared<CardWidget>(drop));
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> ranks;  // (rank, count), first seen first
    for (const Drop& drop : nested) {
        if (drop.ItemTypeIs(kChampionCardType)) {
            std::string cardKey;
            std::int32_t rank = 0;
            DropHandlers::MegaKnightCardDropHandler::Unpack(drop.ItemKey(), cardKey, rank);
            // Only the rank matters here, not the card key, so different champions of one rank
            // share a tile. Ranks 2, 1, 2 give (2, 2) and (1, 1), hence two tiles with rank 2
            // first. The linear search keeps that first-seen order, which a sorted map would lose.
            auto seen = std::find_if(ranks.begin(), ranks.end(), [rank](const auto& r) { return r.first == rank; });
            if (seen == ranks.end()) ranks.emplace_back(rank, 1);
            else ++seen->second;
            continue;
        }
        if (drop.ItemTypeIs(kZombieCardType)) tiles.push_back(std::make_shared<ZombieStoreCardWidget>(drop.ItemKey(), drop.IntAmount()));
        else tiles.push_back(std::make_shared<CardWidget>(drop));
    }
    for (const auto& [rank, count] : ranks) tiles.push_back(std::make_shared<MegaKnightStoreCardWidget>(rank, count));
    return tiles;
}

// ---- StorePurchaseButtonState ----

hm::ui::WidgetPtr StorePurchaseButtonState::Build(hm::ui::BuildContext&) {
    namespace C = Common;
    const StoreItemDefComponent& row = Lookup<StoreItemDefComponent>().GetDataRef(Widget().StoreItemKey).Value();
    const std::function<void()> click = [this] { Purchase(); };
    // A break time that is set wins over the item type, so the break button replaces the free, ad
    // or product button until the time is cleared.
    if (row.breakTime->Value() != DateTime()) return std::make_shared<C::BreakButtonWidget>(row.breakTime->Value(), click, views_.breakButtonView);
    switch (row.type) {
        case StoreItemType::Subscription: return std::make_shared<C::FreeButtonWidget>(click, views_.freeButtonView);
        case StoreItemType::Video: return std::make_shared<C::AdButtonWidget>(click, views_.adButtonView);
        case StoreItemType::Real:
            // Guards the front() below, which is undefined on an empty vector; such a row gets a
            // warning and no button.
            if (row.productIds.empty()) {
                hm::core::Log::Warning(kTag, "this.ItemDef.type == .Type.Real && this.ItemDef.productIds.Count == 0");
                return std::make_shared<hm::ui::Empty>();
            }
            return std::make_shared<C::IapButtonWidget>(row.productIds.front(), click, views_.iapButtonView);
    }
    return std::make_shared<hm::ui::Empty>();
}

void StorePurchaseButtonState::Purchase() {
    // The click is reported before the callback runs, and also when no callback is set.
    Analytics::SendClick(Widget().Placement, "purchase");
    const std::function<void()> purchase = Widget().Purchase;
    if (purchase) purchase();
}

// ---- CurrenciesStorePurchaseState ----

CurrenciesStorePurchaseState::CurrenciesStorePurchaseState(
    ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem, StoreScreenServices services)
    : purchaseSystem_(purchaseSystem),
      services_(std::move(services)),
      purchaseButton_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          return std::make_shared<CurrenciesStorePurchaseButtonWidget>(ItemKey(), [this] { Purchase(); });
      })) {}

const CurrenciesStoreItemDefComponent& CurrenciesStorePurchaseState::ItemDef() const {
    return Lookup<CurrenciesStoreItemDefComponent>().GetDataRef(Widget().CurrenciesStoreItemKey).Value();
}

// Only rows marked prebuildDrop fix their drops now. For the others prebuiltDrops_ stays unset,
// which makes Amount empty and leaves the building to Purchase.
void CurrenciesStorePurchaseState::InitState() {
    const CurrenciesStoreItemDefComponent& row = ItemDef();
    if (!row.prebuildDrop) return;
    if (!services_.buildDrops) throw hm::core::InvalidOperationException("The currency shop card cannot build drops");
    prebuiltDrops_ = services_.buildDrops(row.drops);
}

// Shows the first drop only, even when the row builds several.
std::string CurrenciesStorePurchaseState::Amount() const {
    if (!prebuiltDrops_ || prebuiltDrops_->empty()) return {};
    return prebuiltDrops_->front().GetStringAmount();
}

// Asks the purchase system at every call and caches nothing, so the timer and the lock follow its
// present answer.
CurrenciesStorePurchaseState::Availability CurrenciesStorePurchaseState::GetAvailability() const {
    if (!purchaseSystem_) throw hm::core::InvalidOperationException("The currency shop card has no purchase system");
    return purchaseSystem_->GetAvailability(ItemKey());
}

// The earlier of the two times that are set. A default DateTime means unset and has to be excluded
// before taking the minimum: 14:00 and 12:00 give 12:00, unset and 12:00 give 12:00, and two unset
// times give the default.
DateTime CurrenciesStorePurchaseState::SpecialFreeTime() const {
    const DateTime free = ItemDef().nextFreeTime->Value(), video = ItemDef().nextVideoTime->Value();
    if (free == DateTime()) return video;
    if (video == DateTime()) return free;
    return std::min(free, video);
}

bool CurrenciesStorePurchaseState::HasSpecialFreeTimer() const {
    const CurrenciesStoreItemDefComponent& row = ItemDef();
    // With neither time set there is nothing to count down to, and the purchase system is not
    // asked.
    if (row.nextFreeTime->Value() == DateTime() && row.nextVideoTime->Value() == DateTime()) return false;
    const Type type = GetAvailability().Type;
    // While a free or video claim is on offer the timer is hidden, even though a time is set.
    return type != Type::SpecialFree && type != Type::SpecialVideo;
}

bool CurrenciesStorePurchaseState::Locked() const { return GetAvailability().Type == Type::Locked; }

hm::ui::ViewReference CurrenciesStorePurchaseState::View() const {
    if (!services_.currenciesItemView) return {};
    return services_.currenciesItemView(NonEmpty(ItemDef().viewPrefab, "currency shop card template"));
}

void CurrenciesStorePurchaseState::Purchase() {
    if (!services_.initiateCurrencyPurchase) throw hm::core::InvalidOperationException("The currency shop card cannot start a purchase");
    // Prebuilt drops are copied, so the buyer gets what the card showed and Amount can still read
    // them. Without them the drops are rolled at this moment, once for each purchase.
    std::vector<Drop> drops = prebuiltDrops_ ? *prebuiltDrops_ : services_.buildDrops(ItemDef().drops);
    services_.initiateCurrencyPurchase(Context(), ItemKey(), std::move(drops));
}

// ---- CurrenciesStorePurchaseButtonState ----

hm::ui::WidgetPtr CurrenciesStorePurchaseButtonState::Build(hm::ui::BuildContext&) {
    namespace C = Common;
    if (!purchaseSystem_) throw hm::core::InvalidOperationException("The currency shop button has no purchase system");
    const auto availability = purchaseSystem_->GetAvailability(Widget().CurrenciesStoreItemKey);
    const std::function<void()> click = [this] { Purchase(); };
    switch (availability.Type) {
        // The three hard currency results share one button with key, price and click, so the
        // button still responds when the balance is too small and the decision falls to the
        // purchase flow.
        case Type::KeysHardCurrency:
        case Type::HardCurrency:
        case Type::NoEnoughHardCurrency:
            return std::make_shared<C::HardCurrencyButtonWidget>(availability.HardCurrencyKey.value_or(""), availability.HardCurrencyPrice,
                                                                 click, views_.hardCurrencyButtonView);
        case Type::SpecialFree: return std::make_shared<C::FreeButtonWidget>(click, views_.freeButtonView);
        case Type::SpecialVideo: return std::make_shared<C::AdButtonWidget>(click, views_.adButtonView);
        // A locked item falls through to the empty widget, so it has no button to press.
        case Type::Locked: break;
    }
    return std::make_shared<hm::ui::Empty>();
}

void CurrenciesStorePurchaseButtonState::Purchase() {
    Analytics::SendClick(kPlacement, "purchase");
    // Copied before the call for the same reason as the store's close handler: the purchase may
    // lead to this widget being replaced.
    const std::function<void()> onPurchase = Widget().OnPurchase;
    if (onPurchase) onPurchase();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
