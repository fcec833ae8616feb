#pragma once
// One product as the publisher layer registers it with the store: the id the game uses, its id
// in each store (none where the store does not list it) and the store's product type. Read-only
// once made.
//
//   CrossPlatformProduct gems(hm::sdk::ProductType::Consumable, "gems_pile", "hollowmere.ios.gems.pile",
//                             "hollowmere.gems.pile", std::nullopt, std::nullopt, std::nullopt);

#include <optional>
#include <string>

#include "platform/sdk/InAppStore.h"

namespace Quenmark {

class CrossPlatformProduct {
public:
    using StoreId = std::optional<std::string>;

    CrossPlatformProduct(hm::sdk::ProductType type, std::string referenceName, StoreId iosId, StoreId androidId,
                         StoreId amazonId, StoreId windowsId, StoreId udpId)
        : referenceName_(std::move(referenceName)),
          iosId_(std::move(iosId)),
          androidId_(std::move(androidId)),
          amazonId_(std::move(amazonId)),
          windowsId_(std::move(windowsId)),
          udpId_(std::move(udpId)),
          productType_(type) {}

    const std::string& ReferenceName() const { return referenceName_; }
    const StoreId& IosId() const { return iosId_; }
    const StoreId& AndroidId() const { return androidId_; }
    const StoreId& AmazonId() const { return amazonId_; }
    const StoreId& WindowsId() const { return windowsId_; }
    const StoreId& UdpId() const { return udpId_; }
    hm::sdk::ProductType ProductType() const { return productType_; }

private:
    std::string referenceName_;
    StoreId iosId_;
    StoreId androidId_;
    StoreId amazonId_;
    StoreId windowsId_;
    StoreId udpId_;
    hm::sdk::ProductType productType_;
};

}  // namespace Quenmark
