#pragma once
// The debug console's three "Purchase old Subscription (...)" actions: each buys a legacy
// subscription product through the purchasing facade, as a store screen would; the outcome (and
// a product the store does not know) is the facade's, and is logged here.

#include <array>
#include <string>

#include "platform/tasks/Task.h"

namespace Brindlewick::Modules::Purchasing {
class Purchasing;
}

namespace BWK::Hollowmere::Scripts::Console {

class QuillonPurchases {
public:
    struct Product {
        const char* actionName;
        const char* productId;
    };
    static constexpr std::array<Product, 3> kProducts{{
        {"Purchase old Subscription (Weekly)", "com.hollowmere.subscription.weekly"},
        {"Purchase old Subscription (Month)", "com.hollowmere.subscription.month"},
        {"Purchase old Subscription (Year)", "com.hollowmere.subscription.year"},
    }};

    // Registers the actions; they buy through the installed PurchasingModule.
    static void Setup();
    // Buys `productId` and logs the result or the failure; never faults.
    static hm::tasks::Task<> Purchase(Brindlewick::Modules::Purchasing::Purchasing& purchasing, std::string productId);
};

}  // namespace BWK::Hollowmere::Scripts::Console
