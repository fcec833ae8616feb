#pragma once
// The advert offers' rows and their visibility (rows: AdOfferDefComponent.h).
//
//   AdOfferDefInitializer                      rows into entities at start, each row's index
//                                              written, its drop definition loaded, the key lookup
//                                              published (LookupFilter<AdOfferDefComponent>)
//   AdOffersRequiredConstructionsBoostInitializer  one gate per required construction: open once
//                                              that construction has rank 1 or more
//   AdOfferTimeVisibilitySystem                the hidden/visible cycle on scaled game time, one
//                                              timer gate per offer; the shown event pauses an
//                                              offer, used and rejected end its visible phase
//   AdOfferDefComputeSystem                    currentVisible := baseVisible AND every gate of the
//                                              offer, written only on change
//
//   {"type": "AdOfferDefInitializer",
//    "dataTable": {"defaultValue": "tables/AdOffers", "variant": "globals/AbVariant", "variants": []}}
//   {"type": "AdOffersRequiredConstructionsBoostInitializer", "constructions": "models/Constructions"}
//   {"type": "AdOfferTimeVisibilitySystem", "adOfferShownEvent": "globals/AdOfferShownEvent",
//    "adOfferUsedEvent": "globals/AdOfferUsedEvent", "adOfferRejectedEvent": "globals/AdOfferRejectedEvent"}
//   {"type": "AdOfferDefComputeSystem"}
//
// Nothing of the timers is saved: every run starts with each offer's firstInvisibleTime. A gate
// opens when its level, clamped to 0..1, picks true out of the list [false, true]. An event naming
// an offer without a row fails the lookup (logged with the key; the other events of the batch
// still apply). A required construction without a row fails at start with the table
// model's missing-key error. The run-time variables and gates end with their systems. Main
// thread only.

#include <memory>
#include <vector>

#include "boosts/BoolBoost.h"
#include "data/tabrel/TabrelInitializer.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/models/TableProperty.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}

namespace BWK::Hollowmere::ECS::Code::AdOffers {

// The phase markers of an offer's timer (exactly one of the first two), and its state variable.
struct AdOfferInvisibleComponent {
    float secondsLeft = 0.0f;  // scaled seconds until the offer shows
};
struct AdOfferVisibleMarker {};
struct AdOfferPausedMarker {};  // its popup is open: the visible countdown stands still
struct AdOfferVisibilityStateComponent {
    Skerrow::Globals::GlobalVariableInt* state = nullptr;  // 0 hidden, 1 visible; the timer gate's level
};

class AdOfferDefInitializer final : public Velloran::Install::ScriptableAsset,
                                    public Skerrow::TabrelInitializer<AdOfferDefComponent> {
public:
    AdOfferDefInitializer() = default;
    explicit AdOfferDefInitializer(Models::TableProperty<AdOfferDataTable> dataTable) : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<AdOfferDefComponent>* DataTable() const override { return dataTable_.Value(); }
    // Writes the index; with an engine running, loads the drop definition (one that does not load
    // throws, naming the offer).
    void SetupDataComponent(hm::ecs::Entity entity, AdOfferDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<AdOfferDataTable> dataTable_;
};

// The list-of-bool every offer gate reads: [false, true].
class AdOfferGateValues {
public:
    AdOfferGateValues();
    Skerrow::Globals::GlobalVariableListBool& Values() { return *values_; }

private:
    std::unique_ptr<Skerrow::Globals::GlobalVariableListBool> values_;
};

// Destroys the offer gates that read `values` (the systems that made them end).
void DestroyAdOfferGates(hm::ecs::World& world, const Skerrow::Globals::GlobalVariableListBool& values);

class AdOffersRequiredConstructionsBoostInitializer final : public Velloran::Install::ScriptableAsset,
                                                            public hm::ecs::Initializer {
public:
    AdOffersRequiredConstructionsBoostInitializer() = default;
    explicit AdOffersRequiredConstructionsBoostInitializer(Construction::ConstructionsModel* constructions)
        : constructions_(constructions) {}
    ~AdOffersRequiredConstructionsBoostInitializer() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void Dispose() override;

private:
    Construction::ConstructionsModel* constructions_ = nullptr;
    std::unique_ptr<AdOfferGateValues> gateValues_;
};

class AdOfferTimeVisibilitySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        AdOfferShownEvent* adOfferShownEvent = nullptr;
        AdOfferUsedEvent* adOfferUsedEvent = nullptr;
        AdOfferRejectedEvent* adOfferRejectedEvent = nullptr;
    };

    AdOfferTimeVisibilitySystem() = default;
    explicit AdOfferTimeVisibilitySystem(Setup setup) : setup_(setup) {}
    ~AdOfferTimeVisibilitySystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    // Ends the visible phase: the next frame's step hides the offer.
    void EndVisiblePhase(const std::string& adOfferKey);

    Setup setup_;
    hm::ecs::Filter* offers_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<AdOfferDefComponent>> lookup_;
    std::unique_ptr<AdOfferGateValues> gateValues_;
    std::vector<std::unique_ptr<Skerrow::Globals::GlobalVariableInt>> states_;
};

class AdOfferDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    ~AdOfferDefComputeSystem() override { Dispose(); }

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    hm::ecs::Filter* offers_ = nullptr;
    std::unique_ptr<Boosts::BoolBoost> visibility_;
};

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
