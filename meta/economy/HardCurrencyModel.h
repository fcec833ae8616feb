#pragma once
// The hard currencies: whole-number currencies spent for speed-ups and purchases and earned from
// rewards, purchases and adverts (assets/tables/HardCurrencies.json, type
// "HardCurrencyDataTable"): the gems "Gems" and the wooden-chest keys "Key_Wood_Chest". No limit,
// no rate, no event: callers add and spend through the model, and each change is reported to
// analytics ("hard_currency_add", "hard_currency_use") with its source or destination.
//
//   HardCurrencyModel& gems = hardCurrencies.Gems();
//   if (gems.HasEnoughAmount(price)) gems.UseCurrency(price, "construction_finish", construction.Key());
//   gems.AddAmount(50, HardCurrencySource::Iap, "store", "gems_pile");
//
// Two saved counters estimate how much of the amount came from adverts and from purchases; a
// spending is attributed to purchases when more than half of it is covered by the purchase
// counter, else to adverts when more than half is covered by the advert counter, else to play,
// and the whole spending is taken off the chosen counter (never below 0).
//
// The amount is a 32-bit int: an addition past its range stops at the range's end and logs an
// error naming the currency, instead of wrapping. No operation here requests a save.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/VariantTableModel.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

// Analytics sends the member name ("InGame", "Ads", "Iap").
enum class HardCurrencySource : std::int32_t { InGame = 0, Ads = 1, Iap = 2 };
const char* HardCurrencySourceName(HardCurrencySource source);

struct HardCurrencyDef {
    std::string key{};
    Skerrow::Globals::GlobalVariableInt* amountReadonlyInternal = nullptr;  // auto-saved; only the model writes it
    std::shared_ptr<Skerrow::SavedVariableInt> forAnalyticsAmountAds{};     // the part earned from adverts
    std::shared_ptr<Skerrow::SavedVariableInt> forAnalyticsAmountIap{};     // the part bought with money

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = HardCurrencyDef;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("amountReadonlyInternal", &D::amountReadonlyInternal),
                          TabrelField("forAnalyticsAmountAds", &D::forAnalyticsAmountAds),
                          TabrelField("forAnalyticsAmountIap", &D::forAnalyticsAmountIap)};
    }
};

class HardCurrencyDataTable final : public Models::KeyedTabrelTable<HardCurrencyDef, HardCurrencyDataTable> {};

class HardCurrencyModel final : public Models::BaseModel {
public:
    // "hard_currency_add": {"currency": key {"src_category": category {"src_key": key or "all"
    // {"amount": amount}}}, "src_type": source}. A missing category is empty text.
    class HardCurrencyAddAnalyticsEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
    public:
        std::string CurrencyKey;
        std::int32_t Amount = 0;
        HardCurrencySource Source = HardCurrencySource::InGame;
        std::optional<std::string> SourceCategory;
        std::optional<std::string> SourceKey;

        std::string Name() const override { return "hard_currency_add"; }
        Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;
    };
    // "hard_currency_use": the same shape with "dst_category" and "dst_key".
    class HardCurrencyUseAnalyticsEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
    public:
        std::string CurrencyKey;
        std::int32_t Amount = 0;
        HardCurrencySource Source = HardCurrencySource::InGame;
        std::optional<std::string> DestinationCategory;
        std::optional<std::string> DestinationKey;

        std::string Name() const override { return "hard_currency_use"; }
        Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;
    };

    // Throws InvalidOperationException for a row without its amount variable or counters.
    HardCurrencyModel(hm::reactive::Lifetime lifetime, const HardCurrencyDef& row, std::int32_t index);

    const HardCurrencyDef& Def() const { return def_; }
    // A reactive read of the amount variable.
    std::int32_t Amount() const { return def_.amountReadonlyInternal->Value(); }
    bool HasEnoughAmount(std::int32_t amount) const { return Amount() >= amount; }

    // Adds, counts an Iap or Ads amount on its counter, and sends "hard_currency_add" through
    // the analytics module's hub.
    void AddAmount(std::int32_t amount, HardCurrencySource sourceType, std::optional<std::string> sourceCategory,
                   std::optional<std::string> sourceKey);
    // Throws InvalidOperationException "No enough hard currency" when the amount is short,
    // changing nothing; otherwise attributes, subtracts and sends "hard_currency_use".
    void UseCurrency(std::int32_t amount, std::optional<std::string> destinationCategory,
                     std::optional<std::string> destinationKey);

private:
    const HardCurrencyDef def_;
};

// assets/models/HardCurrencies.json:
// {"type": "HardCurrenciesModel", "dataTable": {"defaultValue": "tables/HardCurrencies", "variant":
// "globals/AbVariant", "variants": []}}
class HardCurrenciesModel final : public Models::VariantTableModel<HardCurrencyDataTable, HardCurrencyModel> {
public:
    using VariantTableModel::VariantTableModel;

    // The gems ("Gems"); throws the missing-key error when the table has none.
    HardCurrencyModel& Gems() const;
    // The gems held (a reactive read).
    std::int32_t GemsAmount() const { return Gems().Amount(); }
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
