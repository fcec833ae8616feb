#pragma once
// The champion equipment rows, the boosts a worn piece gives and the two inventory bots.
//
//   MegaKnightInventoryDefInitializer  rows into entities and the key lookup; per row, its nine
//       boosts at every champion unit (behaviour "mega_knight"), each the row's formula at n =
//       `activeBoostIndex`. {"type": "MegaKnightInventoryDefInitializer", "units": "models/Units",
//       "dataTable": {"defaultValue": "tables/MegaKnightInventory", ...}}
//   MegaKnightInventoryBoostSystem  every frame, each row's `activeBoostIndex` follows the rank of
//       the worn piece of that row (0 when none is worn, or the worn id is not owned); written
//       only on a change. {"type": "MegaKnightInventoryBoostSystem", "cards": "globals/MegaKnightCards",
//       "equipment": "globals/MegaKnightEquipment"}
//       On its first update it also drops the owned pieces whose key has no item row (a saved
//       game from other data), with a warning each: every reader of a piece looks its row up,
//       and one unknown piece would otherwise break the inventory screen and the bots for good.
//   BotMegaKnightAutoMergeSystem  while the champion flag and `needAutoMergeFlag` are set: at
//       most one three-into-one merge per frame, the first piece in stored order below its
//       row's maxRank with two more of its key and rank.
//   BotMegaKnightEquipmentSystem  while the champion flag and `needEquipFeatureFlag` are set: each
//       slot wears its highest-ranked owned piece (the first of equal ranks), or is cleared.
//   {"type": "BotMegaKnightAutoMergeSystem", "cards": ..., "megaKnightEnabled": ..., "needAutoMergeFlag": ...}
//   {"type": "BotMegaKnightEquipmentSystem", "cards": ..., "equipment": ..., "megaKnightEnabled": ...,
//    "needEquipFeatureFlag": ...}
//
// A piece whose key has no row makes the bots' lookup throw: that frame's pass ends (logged by
// the group). None of these saves.

#include <array>
#include <memory>

#include "boosts/BoostRegistrations.h"
#include "data/tabrel/TabrelInitializer.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/champion/MegaKnightInventoryItemDefComponent.h"
#include "meta/champion/MegaKnightInventoryVariables.h"
#include "meta/models/TableProperty.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

// The behaviour of the units that are champion heroes.
inline constexpr const char* kMegaKnightBehaviour = "mega_knight";

class MegaKnightInventoryDefInitializer final : public Velloran::Install::ScriptableAsset,
                                                public Skerrow::TabrelInitializer<MegaKnightInventoryItemDefComponent> {
public:
    MegaKnightInventoryDefInitializer() = default;
    MegaKnightInventoryDefInitializer(Models::TableProperty<MegaKnightInventoryDataTable> dataTable,
                                      const Units::UnitsModel* units)
        : dataTable_(std::move(dataTable)), units_(units) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<MegaKnightInventoryItemDefComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, MegaKnightInventoryItemDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<MegaKnightInventoryDataTable> dataTable_;
    const Units::UnitsModel* units_ = nullptr;
    Boosts::BoostRegistrations registrations_;
};

class MegaKnightInventoryBoostSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kTag = "MegaKnightInventoryBoostSystem";

    MegaKnightInventoryBoostSystem() = default;
    MegaKnightInventoryBoostSystem(GlobalVariableMegaKnightCards* cards, GlobalVariableMegaKnightEquipment* equipment)
        : cards_(cards), equipment_(equipment) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void DropUnknownCards();

    GlobalVariableMegaKnightCards* cards_ = nullptr;
    GlobalVariableMegaKnightEquipment* equipment_ = nullptr;
    hm::ecs::Filter* items_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>> lookup_;
    std::array<GlobalVariableMegaKnightCards::Item, kMegaKnightItemCategories.size()> worn_{};
    bool checkedCards_ = false;
};

// What both bots hold.
struct MegaKnightBotSetup {
    GlobalVariableMegaKnightCards* cards = nullptr;
    GlobalVariableMegaKnightEquipment* equipment = nullptr;  // the equipment bot only
    Skerrow::Globals::GlobalVariableBool* megaKnightEnabled = nullptr;
    Skerrow::Globals::GlobalVariableBool* featureFlag = nullptr;  // the bot's own switch
};

class BotMegaKnightAutoMergeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    BotMegaKnightAutoMergeSystem() = default;
    explicit BotMegaKnightAutoMergeSystem(MegaKnightBotSetup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    MegaKnightBotSetup setup_;
    std::unique_ptr<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>> lookup_;
};

class BotMegaKnightEquipmentSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    BotMegaKnightEquipmentSystem() = default;
    explicit BotMegaKnightEquipmentSystem(MegaKnightBotSetup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    MegaKnightBotSetup setup_;
    std::unique_ptr<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>> lookup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
