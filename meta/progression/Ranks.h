#pragma once
// Horde ranks: rows of assets/tables/Ranks.json (type "RanksDataTable"), lowest rank first, each
// naming the live-zombie count at which the rank is won and what winning it grants.
//
//   {"key": "Rank_01", "activeZombies": 10, "nameKey": "Rank_Name_01", "bonusEnergy": 0.2, "bonusZombies": 3}

#include <cstdint>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelField.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/VariantTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Progression {

struct RankDef {
    std::string key{};
    std::int32_t activeZombies = 0;  // live zombies that win the rank; ascending from row to row
    std::string nameKey{};           // localization key of the rank's name
    float bonusEnergy = 0.0f;        // fraction of the energy limit granted at rank-up
    std::int32_t bonusZombies = 0;   // zombies granted at rank-up

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &RankDef::key), TabrelField("activeZombies", &RankDef::activeZombies),
                          TabrelField("nameKey", &RankDef::nameKey),
                          TabrelField("bonusEnergy", &RankDef::bonusEnergy),
                          TabrelField("bonusZombies", &RankDef::bonusZombies)};
    }
};

class RanksDataTable final : public Models::KeyedTabrelTable<RankDef, RanksDataTable> {};

class RankModel final : public Models::BaseModel {
public:
    RankModel(hm::reactive::Lifetime lifetime, const RankDef& row, std::int32_t index)
        : BaseModel(std::move(lifetime), row.key, index), def_(row) {}

    std::int32_t ActiveZombies() const { return def_.activeZombies; }
    const std::string& NameKey() const { return def_.nameKey; }
    float BonusEnergy() const { return def_.bonusEnergy; }
    std::int32_t BonusZombies() const { return def_.bonusZombies; }

private:
    RankDef def_;
};

// assets/models/Ranks.json:
// {"type": "RanksModel", "dataTable": {"defaultValue": "tables/Ranks", "variant": "globals/AbVariant", "variants": []}}
class RanksModel final : public Models::VariantTableModel<RanksDataTable, RankModel> {
public:
    using VariantTableModel::VariantTableModel;
};

}  // namespace BWK::Hollowmere::ECS::Code::Progression
