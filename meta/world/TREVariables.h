#pragma once
// The tuning row (assets/tables/TREVariables.json, type "TREVariablesDataTable"): game-wide
// values and switches. Six of its values start global variables: when the logic scene starts,
// `TREVariablesInitializer` writes each into its variable unless the player's saved game already
// holds that (auto-saved) variable, so later table changes reach only players who have no saved
// value. The other fields are read from the row itself, through
// `SingletonFilter<TREVariablesComponent>` (exactly one row).
//
//   assets/systems/TREVariablesInitializer.json:
//   {"type": "TREVariablesInitializer",
//    "dataTable": {"defaultValue": "tables/TREVariables", "variant": "globals/AbVariant", "variants": []}}

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "data/tabrel/TabrelInitializer.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/TableProperty.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::TREVariables {

// One pending start value.
class TREVariable {
public:
    virtual ~TREVariable() = default;
    // Sets the variable's value unless it is auto-saved and the saved game holds it.
    virtual void SetValueIfUndefined() = 0;

    template <class TGlobal, class TValue>
    static std::unique_ptr<TREVariable> Assign(TValue value, TGlobal* global, std::string name);
};

template <class TGlobal, class TValue>
class TREVariableT final : public TREVariable {
public:
    TREVariableT(TGlobal* global, TValue value, std::string name)
        : global(global), value(std::move(value)), name_(std::move(name)) {}

    // A missing variable throws InvalidOperationException naming the field.
    void SetValueIfUndefined() override {
        if (global == nullptr)
            throw hm::core::InvalidOperationException("Tuning variable '" + name_ + "' has no global variable");
        if (!global->AutoSave() || !global->HasPlayerPrefsValue()) global->SetValue(value);
    }

    TGlobal* global;
    TValue value;

private:
    std::string name_;
};

template <class TGlobal, class TValue>
std::unique_ptr<TREVariable> TREVariable::Assign(TValue value, TGlobal* global, std::string name) {
    return std::make_unique<TREVariableT<TGlobal, TValue>>(global, std::move(value), std::move(name));
}

struct TREVariablesComponent {
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string key{};
    BigDouble srcBoneCollectorCapacity = BigDouble::Zero;
    float srcBaseBoneCollectorExtraProbability = 0.0f;  // percent
    BigDouble srcEnergyForSpawnZombie = BigDouble::Zero;
    std::vector<std::int32_t> srcRateUsShowTime{};  // seconds of play
    float srcConstructionFinishGemMultiplier = 0.0f;
    std::int32_t srcBuildersCount = 0;
    std::int32_t dropCountToNewZombie = 0;       // read by nothing
    std::string noAdsPurchaseKey{};              // store product that removes adverts
    std::string vipMembershipPurchaseKey{};      // store product of the VIP subscription
    std::vector<std::string> gemPurchaseKeys{};  // offered when the player lacks gems
    bool useZombieCollection = false;
    bool useAdBonusChests = false;
    std::vector<std::string> customZombieDeck{};  // unit keys put into an empty deck at start
    Skerrow::Globals::GlobalVariableBigDouble* baseBoneCollectorCapacity = nullptr;
    Skerrow::Globals::GlobalVariableFloat* baseBoneCollectorExtraProbability = nullptr;
    Skerrow::Globals::GlobalVariableBigDouble* baseEnergyForSpawnZombie = nullptr;
    Skerrow::Globals::GlobalVariableListInt* rateUsShowTime = nullptr;
    Skerrow::Globals::GlobalVariableFloat* constructionFinishGemMultiplier = nullptr;
    Skerrow::Globals::GlobalVariableInt* buildersCount = nullptr;

    // The six assignments, in order: bone-collector capacity, extra-bone probability, energy per
    // zombie, rate-us times, construction-finish gem multiplier, builders.
    std::vector<std::unique_ptr<TREVariable>> Variables() const;

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = TREVariablesComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("srcBoneCollectorCapacity", &D::srcBoneCollectorCapacity),
                          TabrelField("srcBaseBoneCollectorExtraProbability", &D::srcBaseBoneCollectorExtraProbability),
                          TabrelField("srcEnergyForSpawnZombie", &D::srcEnergyForSpawnZombie),
                          TabrelField("srcRateUsShowTime", &D::srcRateUsShowTime),
                          TabrelField("srcConstructionFinishGemMultiplier", &D::srcConstructionFinishGemMultiplier),
                          TabrelField("srcBuildersCount", &D::srcBuildersCount),
                          TabrelField("dropCountToNewZombie", &D::dropCountToNewZombie),
                          TabrelField("noAdsPurchaseKey", &D::noAdsPurchaseKey),
                          TabrelField("vipMembershipPurchaseKey", &D::vipMembershipPurchaseKey),
                          TabrelField("gemPurchaseKeys", &D::gemPurchaseKeys),
                          TabrelField("useZombieCollection", &D::useZombieCollection),
                          TabrelField("useAdBonusChests", &D::useAdBonusChests),
                          TabrelField("customZombieDeck", &D::customZombieDeck),
                          TabrelField("baseBoneCollectorCapacity", &D::baseBoneCollectorCapacity),
                          TabrelField("baseBoneCollectorExtraProbability", &D::baseBoneCollectorExtraProbability),
                          TabrelField("baseEnergyForSpawnZombie", &D::baseEnergyForSpawnZombie),
                          TabrelField("rateUsShowTime", &D::rateUsShowTime),
                          TabrelField("constructionFinishGemMultiplier", &D::constructionFinishGemMultiplier),
                          TabrelField("buildersCount", &D::buildersCount)};
    }
};

class TREVariablesDataTable final : public Models::KeyedTabrelTable<TREVariablesComponent, TREVariablesDataTable> {};

class TREVariablesInitializer final : public Velloran::Install::ScriptableAsset,
                                      public Skerrow::TabrelInitializer<TREVariablesComponent> {
public:
    TREVariablesInitializer() = default;
    explicit TREVariablesInitializer(Models::TableProperty<TREVariablesDataTable> dataTable)
        : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<TREVariablesComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    // Every assignment of the row, in order.
    void SetupDataComponent(hm::ecs::Entity entity, TREVariablesComponent& row, int index) override;

private:
    Models::TableProperty<TREVariablesDataTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::TREVariables
