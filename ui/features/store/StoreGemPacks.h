#pragma once
// The not-enough-gems popup's gem packs (GemOfferSources.h) from the store's catalogue: the keys
// are the tuning row's `gemPurchaseKeys`, in order; each pack is its store row's saved
// `currentEnabled` and the drops built from its definitions. Built at every look-up, so gem packs
// are expected to be fixed amounts (a random definition would be rolled by merely showing it).
// No tuning row yet (the logic scene still loading): no packs. A key without a store row throws
// the lookup's error.

#include <string>
#include <vector>

#include "ui/app/gems/GemOfferSources.h"
#include "ui/features/store/StoreStates.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class StoreGemPacks final : public IGemPackCatalogue {
public:
    explicit StoreGemPacks(StoreScreenServices services = StoreScreenServices::Game()) : services_(std::move(services)) {}
    std::vector<std::string> GemPurchaseKeys() const override;
    GemPackRow Find(const std::string& storeItemKey) const override;

private:
    StoreScreenServices services_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
