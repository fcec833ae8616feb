#pragma once
// What the not-enough-gems popup reads of the economy, as two small interfaces, so the popup does
// not depend on how the models and the store's rows are kept:
//   IGemBalance        the player's current "Gems" balance (a reactive read where the model's
//                      amount is reactive, so the offers follow the balance)
//   IGemPackCatalogue  the store item keys of the gem packs (the tuning row's `gemPurchaseKeys`,
//                      in their order) and, per key, the store row's saved `currentEnabled` and the
//                      drops built from the row's drop definitions (one drop per definition). A key
//                      with no store row is an error of the lookup (it throws).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IGemBalance {
public:
    virtual ~IGemBalance() = default;
    virtual std::int32_t Gems() const = 0;
};

struct GemPackRow {
    bool currentEnabled = false;
    std::vector<Velloran::DropSystem::Drop> drops{};
};

class IGemPackCatalogue {
public:
    virtual ~IGemPackCatalogue() = default;
    virtual std::vector<std::string> GemPurchaseKeys() const = 0;
    virtual GemPackRow Find(const std::string& storeItemKey) const = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
