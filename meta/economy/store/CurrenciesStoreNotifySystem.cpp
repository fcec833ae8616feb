/*
 * Derives the shop's badges from the same GetAvailability answer that Purchase acts on, so a badge
 * agrees with what a purchase would do at that moment. OnUpdate walks the item entities once,
 * settles each item's badge and gathers them into the shop's flag.
 */
#include "meta/economy/store/CurrenciesStoreNotifySystem.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

void CurrenciesStoreNotifySystem::ReadFields(hm::engine::AssetReader& reader) {
    purchaseSystem_ = Velloran::Install::ReadReference<CurrenciesStorePurchaseSystem>(reader, "purchaseSystem");
    if (purchaseSystem_ == nullptr) reader.Fail("purchaseSystem", "needs the currencies store purchase system");
    currenciesStoreNotify_ =
        &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "currenciesStoreNotify");
}

void CurrenciesStoreNotifySystem::OnAwake() {
    // Repeats the check of ReadFields for a system built through its constructor, which accepts
    // null pointers.
    if (purchaseSystem_ == nullptr || currenciesStoreNotify_ == nullptr)
        throw hm::core::InvalidOperationException(
            "CurrenciesStoreNotifySystem needs the purchase system and the store badge variable");
    currenciesStoreItemDefFilter_ = &World().With<CurrenciesStoreItemDefComponent>().Build();
}

void CurrenciesStoreNotifySystem::OnUpdate(float) {
    bool any = false;
    for (hm::ecs::Entity entity : *currenciesStoreItemDefFilter_) {
        const CurrenciesStoreItemDefComponent& item = entity.Get<CurrenciesStoreItemDefComponent>();
        // Starts false, so an item no longer offered loses its badge. GetAvailability does not
        // look at `currentEnabled`, hence the test here.
        bool notify = false;
        if (item.currentEnabled->Value()) {
            const CurrenciesStorePurchaseAvailabilityType type = purchaseSystem_->GetAvailability(item).Type;
            // Being able to pay the price earns no badge: an item at 5 Gems with 50 held is
            // HardCurrency and stays unmarked.
            notify = type == CurrenciesStorePurchaseAvailabilityType::KeysHardCurrency ||
                     type == CurrenciesStorePurchaseAvailabilityType::SpecialFree ||
                     type == CurrenciesStorePurchaseAvailabilityType::SpecialVideo;
        }
        if (item.notify->Value() != notify) item.notify->SetValue(notify);
        // No early exit on the first hit, since the later items still need their own badges
        // written. With no items the shop's flag goes down.
        any = any || notify;
    }
    if (currenciesStoreNotify_->Value() != any) currenciesStoreNotify_->SetValue(any);
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
