#pragma once
// The currency shop's next-frame events.
//   CurrenciesStorePurchasedEvent  raised by every purchase, with the item's key
//                                  (assets/globals/CurrenciesStorePurchasedEvent.json)
//   AllFreeStoreItemsGrabbedEvent  raised by the real-money store's purchase flow once its free
//                                  gems item ("Gems_Free") was taken as often as it has drops;
//                                  read by the daily missions

#include <string>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

struct CurrenciesStorePurchasedEventArgs {
    std::string currenciesStoreItemKey{};
};

class CurrenciesStorePurchasedEvent final
    : public Skerrow::Globals::NextFrameEvent<CurrenciesStorePurchasedEventArgs> {
public:
    using Args = CurrenciesStorePurchasedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct AllFreeStoreItemsGrabbedEventArgs {};

class AllFreeStoreItemsGrabbedEvent final
    : public Skerrow::Globals::NextFrameEvent<AllFreeStoreItemsGrabbedEventArgs> {
public:
    using Args = AllFreeStoreItemsGrabbedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
