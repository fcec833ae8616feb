#pragma once
// An offline bank (assets/tables/OfflineBanks.json, type "OfflineBankDataTable"): what it pays
// for time away, what opens it, the location it belongs to, its hourly rate and its cap, and the
// saved variables of its state. The row becomes an entity's component when the logic scene
// starts (OfflineRewardDefInitializer.h); `index` is the row index, under which upgrades register
// the bank's rate and limit boosts.
//
//   {"key": "Blood_Bank", "hardCurrency": "", "currency": "Blood", "constructionKey": "Blood_Bank",
//    "unitKey": "", "eventKey": "", "baseAccumulationRate": "20", "baseLimit": "120",
//    "currentAccumulationRate": "OfflineBanks.Blood_Bank.currentAccumulationRate", ...}
//
// Pays `currency` (a soft currency) when set, else `hardCurrency`. Completing any rank of
// `constructionKey` opens it with a bank count of 1; each kill of a unit of `unitKey` opens it and
// adds 1 to the count. Rate and cap are per bank count. `eventKey` is empty for the campaign.

#include <memory>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {

struct OfflineRewardDefComponent {
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string key{};              // unique
    std::int32_t index = 0;         // the row index; written by the initializer
    std::string hardCurrency{};     // paid when `currency` is empty
    std::string currency{};         // the soft currency paid; takes precedence
    std::string constructionKey{};  // a completed rank of it opens the bank (count 1)
    std::string unitKey{};          // each kill of it opens the bank and adds 1 to the count
    std::string eventKey{};         // the location it belongs to; empty for the campaign
    BigDouble baseAccumulationRate = BigDouble::Zero;  // per hour per bank count, before boosts
    BigDouble baseLimit = BigDouble::Zero;             // per bank count, before boosts
    std::shared_ptr<Skerrow::SavedVariableBigDouble> currentAccumulationRate{};  // boosted; required
    std::shared_ptr<Skerrow::SavedVariableBigDouble> currentLimit{};             // boosted; required
    std::shared_ptr<Skerrow::SavedVariableDateTime> offlineTime{};  // local; default date until first counted
    std::shared_ptr<Skerrow::SavedVariableBigDouble> rewardAmount{};  // held, not yet paid; required
    std::shared_ptr<Skerrow::SavedVariableInt> bankCount{};           // required
    bool isRewardCalculated = false;                                  // accrued in this run; not saved
    std::shared_ptr<Skerrow::SavedVariableBool> isAvailable{};        // open; required

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = OfflineRewardDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("hardCurrency", &D::hardCurrency),
                          TabrelField("currency", &D::currency),
                          TabrelField("constructionKey", &D::constructionKey),
                          TabrelField("unitKey", &D::unitKey),
                          TabrelField("eventKey", &D::eventKey),
                          TabrelField("baseAccumulationRate", &D::baseAccumulationRate),
                          TabrelField("baseLimit", &D::baseLimit),
                          TabrelField("currentAccumulationRate", &D::currentAccumulationRate),
                          TabrelField("currentLimit", &D::currentLimit),
                          TabrelField("offlineTime", &D::offlineTime),
                          TabrelField("rewardAmount", &D::rewardAmount),
                          TabrelField("bankCount", &D::bankCount),
                          TabrelField("isAvailable", &D::isAvailable)};
    }
};

class OfflineBankDataTable final : public Models::KeyedTabrelTable<OfflineRewardDefComponent, OfflineBankDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
