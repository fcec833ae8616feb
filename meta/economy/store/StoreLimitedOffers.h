#pragma once
// Limited offers: the rows of StoreLimitedOfferDefComponent.h become entities with a key lookup
// (`StoreLimitedOfferDefInitializer`), and `StoreLimitedOffersSystem` reveals their store rows.
//
//   assets/systems/StoreLimitedOfferDefInitializer.json:
//   {"type": "StoreLimitedOfferDefInitializer",
//    "dataTable": {"defaultValue": "tables/StoreLimitedOffers", "variant": "globals/AbVariant", "variants": []}}
//   assets/systems/StoreLimitedOffersSystem.json:
//   {"type": "StoreLimitedOffersSystem", "currentLevel": "globals/LocationIndex", "constructions": "models/Constructions"}
//
// Run counter: the plain preference "StoreLimitedOffersSystem_Sessions" (-1 when absent), raised
// by 1 and written at once when the system starts, so the first run of the game counts 0.
//
// `RevealStoreItems()`, asked by the root flow at the top of each pass of its loop, goes through
// the offers in table order and reveals each one whose construction is built (rank 1 or more),
// that is enabled and not shown yet, whose level and run have come, and whose store row is on
// sale now (`currentEnabled`; one withdrawn stays unshown and is tried again later): the row's
// `revealExpirationTime` becomes now + `revealMinutes` on the device's clock unless it already
// ends later (a reveal is only ever lengthened), the offer is marked shown, and the row's key is
// returned, once however many offers name it. A construction or store key with no row throws the
// lookup's error and ends the call. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/economy/store/StoreLimitedOfferDefComponent.h"
#include "meta/models/TableProperty.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Preferences;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class IConstructionRanks;
}

namespace BWK::Hollowmere::ECS::Code::Store {

class StoreLimitedOfferDefInitializer final : public Velloran::Install::ScriptableAsset,
                                              public Skerrow::TabrelInitializer<StoreLimitedOfferDefComponent> {
public:
    StoreLimitedOfferDefInitializer() = default;
    explicit StoreLimitedOfferDefInitializer(Models::TableProperty<StoreLimitedOffersDataTable> dataTable)
        : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<StoreLimitedOfferDefComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    // A row without its saved flag throws, naming the row.
    void SetupDataComponent(hm::ecs::Entity, StoreLimitedOfferDefComponent& row, int) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<StoreLimitedOffersDataTable> dataTable_;
};

class StoreLimitedOffersSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kSessionsKey = "StoreLimitedOffersSystem_Sessions";
    static constexpr int kNoSession = -1;  // the counter before the first run

    struct Setup {
        Skerrow::Globals::GlobalVariableInt* currentLevel = nullptr;
        const Currencies::IConstructionRanks* constructions = nullptr;
        hm::engine::Preferences* prefs = nullptr;  // null: the engine's
    };

    StoreLimitedOffersSystem() = default;
    explicit StoreLimitedOffersSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}
    void Dispose() override;

    int SessionsCount() const;
    void SetSessionsCount(int count);

    std::vector<std::string> RevealStoreItems();

private:
    hm::engine::Preferences& Prefs() const;

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<StoreLimitedOfferDefComponent>> offers_;
    std::unique_ptr<Skerrow::LookupFilter<StoreItemDefComponent>> storeItems_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Store
