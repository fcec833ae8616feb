/*
 * Keeps the live state of the store rows, frame by frame and on purchasing events. One system
 * decides which rows are on sale, one copies ownership from purchasing, one raises the notify
 * badges, and one runs the breaks that follow a number of claims. They do not call each other:
 * they meet in the row's variables, such as purchaseCount, which the break system resets and the
 * other two frame systems read. Each takes its own lookup in OnAwake and cannot work before that.
 */
#include "meta/economy/store/StoreSystems.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "services/notifications/GameNotificationsModule.h"
#include "services/purchasing/PurchasingModule.h"

namespace BWK::Hollowmere::ECS::Code::Store {

namespace {

using hm::core::DateTime;
using ItemLookup = Skerrow::LookupFilter<StoreItemDefComponent>;

constexpr const char* kTag = "StoreBreakSystem";

std::unique_ptr<ItemLookup> LookupIn(hm::ecs::World& world) {
    return std::make_unique<ItemLookup>(Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(world));
}

// Turns use before OnAwake into an error that names the system, instead of a null dereference.
const ItemLookup& Started(const std::unique_ptr<ItemLookup>& lookup, const char* who) {
    if (!lookup) throw hm::core::InvalidOperationException(std::string(who) + " has not started");
    return *lookup;
}

// Tells only whether an end time is set, not whether it is still ahead: a break that has run out
// counts until StoreBreakSystem::OnUpdate clears it.
bool HasBreak(const StoreItemDefComponent& row) { return row.breakTime->Value() != DateTime(); }

}  // namespace

// Shifts a time by whole minutes and keeps its kind, stopping at either end of the calendar. The
// upper test subtracts from MaxTicks rather than adding first, because the sum itself could
// overflow.
DateTime AddMinutes(DateTime time, std::int32_t minutes) {
    // Widened before multiplying, as the tick count of even a short timeout can exceed 32 bits.
    const std::int64_t add = static_cast<std::int64_t>(minutes) * DateTime::TicksPerMinute;
    // Past the calendar's end the break simply never ends; before its start it is over.
    if (add > 0 && add > DateTime::MaxTicks - time.Ticks()) return DateTime(DateTime::MaxTicks, time.Kind());
    if (add < 0 && time.Ticks() + add < 0) return DateTime(0, time.Kind());
    return DateTime(time.Ticks() + add, time.Kind());
}

// ---- StoreItemDefComputeSystem ----

void StoreItemDefComputeSystem::OnAwake() {
    storeItems_ = LookupIn(World());
    // Makes the next update group the infinity products again from the current lookup.
    built_ = false;
}

void StoreItemDefComputeSystem::Dispose() {
    storeItems_.reset();
    infinityProducts_.clear();
    built_ = false;
}

// At the first frame rather than at awake: the rows' initializer may start after this system.
void StoreItemDefComputeSystem::BuildInfinityProducts() {
    infinityProducts_.clear();
    for (const auto& [key, entity] : storeItems_->KeyToEntity()) {
        const StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        // Rows without a sub-category are left out; otherwise claiming one would withdraw every
        // other row that has none. The product is listed under its own sub-category too, so
        // claiming it also withdraws the product itself.
        if (row.infinityProduct && !row.subCategory.empty()) infinityProducts_[row.subCategory].push_back(key);
    }
    built_ = true;
}

// Goes by the claim counter alone, not by ownership in currentPurchased. The counter returns to 0
// when a break of that row ends.
bool StoreItemDefComputeSystem::Claimed(const std::string& key) const {
    return storeItems_->GetDataRef(key).Value().purchaseCount->Value() != 0;
}

// Works out each row afresh from baseEnabled, so the saved currentEnabled never feeds back into
// the result. The two rules below can only turn a row off, and a row that is off in the table
// skips both.
void StoreItemDefComputeSystem::OnUpdate(float) {
    const ItemLookup& items = Started(storeItems_, "StoreItemDefComputeSystem");
    if (!built_) BuildInfinityProducts();
    for (const auto& [key, entity] : items.KeyToEntity()) {
        StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        bool enabled = row.baseEnabled;
        if (enabled) {
            const auto infinity = infinityProducts_.find(row.subCategory);
            if (infinity != infinityProducts_.end())
                for (const std::string& other : infinity->second)
                    if (Claimed(other)) enabled = false;
        }
        if (enabled) {
            for (const std::string& other : row.hideIfPurchased) {
                const StoreItemDefComponent& hider = items.GetDataRef(other).Value();
                // Either sign is enough: ownership covers products held in purchasing, the counter
                // covers rows claimed without one, such as adverts.
                if (hider.currentPurchased.Value() || hider.purchaseCount->Value() != 0) enabled = false;
            }
        }
        // Written only on a change, so a steady row does not touch its saved variable every frame.
        if (row.currentEnabled->Value() != enabled) row.currentEnabled->SetValue(enabled);
    }
}

// ---- StorePurchaseSyncInitializer ----

void StorePurchaseSyncInitializer::OnAwake() {
    using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
    using Brindlewick::Modules::Purchasing::PurchasingInitializationState;
    storeItems_ = LookupIn(World());
    // Drops the connections of an earlier awake, which would otherwise make each event refresh
    // twice.
    connections_.clear();
    if (purchasing_ == nullptr) {
        // A game without purchasing (its module failed to install) still runs: nothing is owned.
        try {
            purchasing_ =
                &Velloran::Install::SingletonScriptableModule<Brindlewick::Modules::Purchasing::PurchasingModule>::Instance().Purchasing();
        } catch (const std::exception& e) {
            hm::core::Log::Warning("StorePurchaseSyncInitializer", std::string("Store products read as not owned: ") + e.what());
            return;
        }
    }
    connections_.push_back(purchasing_->InitializationSucceed().Connect([this] { Refresh(); }));
    connections_.push_back(purchasing_->PurchaseFinished().Connect([this](const std::string&, const PurchaseResultPtr&) { Refresh(); }));
    connections_.push_back(purchasing_->PurchaseRestored().Connect([this](const std::string&) { Refresh(); }));
    // Purchasing may have finished initializing before the connection above was made, and that
    // event would then be missed.
    if (purchasing_->InitializationState() == PurchasingInitializationState::Initialized) Refresh();
}

void StorePurchaseSyncInitializer::Dispose() {
    // The handlers hold this object and Refresh needs the lookup, so they are disconnected first.
    connections_.clear();
    storeItems_.reset();
}

void StorePurchaseSyncInitializer::Refresh() {
    if (purchasing_ == nullptr) return;
    for (const auto& [key, entity] : Started(storeItems_, "StorePurchaseSyncInitializer").KeyToEntity()) {
        StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        // A row with no product ids has nothing to ask purchasing about and keeps its value.
        if (row.productIds.empty()) continue;
        bool owned = false;
        // Owning any one of the ids is enough, so a row stays owned through its second id even if
        // the first, the one sold, is not held.
        for (const std::string& id : row.productIds) owned = owned || purchasing_->HasProduct(id);
        if (row.currentPurchased.Value() != owned) row.currentPurchased.SetValue(owned);
    }
}

// ---- StoreNotifySystem ----

void StoreNotifySystem::ReadFields(hm::engine::AssetReader& reader) {
    storeNotify_ = &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "storeNotify");
}

void StoreNotifySystem::OnAwake() {
    if (storeNotify_ == nullptr) throw hm::core::InvalidOperationException("StoreNotifySystem needs the storeNotify variable");
    storeItems_ = LookupIn(World());
}

// Decides whether a row has something to claim now. Each test rules out one reason the badge would
// mislead, and the last asks whether claims are left.
bool StoreNotifySystem::Notify(const StoreItemDefComponent& row, DateTime now) {
    if (!row.currentEnabled->Value()) return false;
    // A limited offer out of its reveal is not listed: a badge for it would point at nothing.
    if (row.revealRequired && row.revealExpirationTime->Value() < now) return false;
    // A subscription perk can be claimed only by a subscriber.
    if (row.type == StoreItemType::Subscription && !row.currentPurchased.Value()) return false;
    // Compares with the clock, so an initial break with no claims counted stops blocking the badge
    // as soon as its time is reached, even if the break is not cleared yet.
    if (HasBreak(row) && row.breakTime->Value() > now) return false;
    // With breakCount 3 the badge shows at 0, 1 and 2 claims and goes at 3. A breakCount of 0
    // never shows one, so ordinary products without breaks raise no badge.
    return row.breakCount != 0 && row.purchaseCount->Value() < row.breakCount;
}

void StoreNotifySystem::OnUpdate(float) {
    const DateTime now = DateTime::Now();
    bool any = false;
    for (const auto& [key, entity] : Started(storeItems_, "StoreNotifySystem").KeyToEntity()) {
        StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        const bool notify = Notify(row, now);
        if (row.notify->Value() != notify) row.notify->SetValue(notify);
        // The row's own flag is already written by now, so one row with a badge does not keep
        // later rows from being updated.
        any = any || notify;
    }
    if (storeNotify_->Value() != any) storeNotify_->SetValue(any);
}

// ---- StoreBreakSystem ----

void StoreBreakSystem::OnAwake() {
    storeItems_ = LookupIn(World());
    started_ = false;
}

StoreItemDefComponent& StoreBreakSystem::Row(const std::string& key) const {
    return Started(storeItems_, "StoreBreakSystem").GetDataRef(key).Value();
}

// Starts the breaks that hold from the first run, once for as long as the saved preference lasts.
// A row added to the table after that gets no initial break.
void StoreBreakSystem::ArmInitialBreaks() {
    hm::engine::Preferences& prefs = setup_.prefs ? *setup_.prefs : hm::engine::Engine::Instance().Prefs();
    // Set before the early return, so the preference is read once per awake and not every frame.
    started_ = true;
    if (prefs.GetInt(kInitialBreakTimeoutsKey, 0) == 1) return;
    prefs.SetInt(kInitialBreakTimeoutsKey, 1);
    prefs.Save();
    const DateTime now = DateTime::Now();
    for (const auto& [key, entity] : storeItems_->KeyToEntity()) {
        StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        // A break already running keeps its end time.
        if (row.initialBreakTimeoutMinutes != 0 && !HasBreak(row))
            row.breakTime->SetValue(AddMinutes(now, row.initialBreakTimeoutMinutes));
    }
}

void StoreBreakSystem::OnUpdate(float) {
    const ItemLookup& items = Started(storeItems_, "StoreBreakSystem");
    // At the first frame: the rows' initializer may start after this system.
    if (!started_) ArmInitialBreaks();
    const DateTime now = DateTime::Now();
    for (const auto& [key, entity] : items.KeyToEntity()) {
        StoreItemDefComponent& row = entity.Get<StoreItemDefComponent>();
        // An end equal to now is already over.
        if (!HasBreak(row) || row.breakTime->Value() > now) continue;
        row.breakTime->SetValue(DateTime());
        // Cleared together with the break, so the row gets its full number of claims back. Without
        // this, the next BreakIfNeed would find the old count still at the limit and start another
        // break at once.
        row.purchaseCount->SetValue(0);
    }
}

// Does not look at the clock: a break that has just run out still blocks until the next update
// clears it, and by then the counter is reset as well.
bool StoreBreakSystem::CanPurchase(const std::string& storeItemKey) const { return !HasBreak(Row(storeItemKey)); }

// Reads purchaseCount as it stands, so a claim must be counted before this is called. With
// breakCount 3 and a timeout of 60, counts 1 and 2 do nothing and 3 starts a break that ends an
// hour from now. A timeout of 0 ends at the next update, which only resets the counter.
void StoreBreakSystem::BreakIfNeed(const std::string& storeItemKey) {
    StoreItemDefComponent& row = Row(storeItemKey);
    if (row.breakCount == 0 || row.purchaseCount->Value() < row.breakCount) return;
    const DateTime end = AddMinutes(DateTime::Now(), row.breakTimeoutMinutes);
    row.breakTime->SetValue(end);
    // The break is set first, so it stands whatever happens to the reminder.
    if (!row.breakNotification.empty()) Schedule(row.breakNotification, end);
}

void StoreBreakSystem::Schedule(const std::string& key, DateTime at) const {
    // The reminder is a courtesy: failing to schedule it must not undo the claim.
    try {
        // A callback given in the Setup takes the place of the notifications module, which is then
        // not needed at all.
        if (setup_.scheduleNotification) {
            setup_.scheduleNotification(key, at);
        } else {
            using Brindlewick::Modules::Notifications::GameNotificationsModule;
            Velloran::Install::SingletonScriptableModule<GameNotificationsModule>::Instance().ScheduleNotification(key, at);
        }
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Break reminder '" + key + "' not scheduled: " + e.what());
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Store
