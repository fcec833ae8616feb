/*
 * Checks each currency-shop row and prepares it for play. ReadFields supplies the table,
 * SetupDataComponent validates a row before changing it, and SetupLookup publishes the key map
 * through which CurrenciesStorePurchaseSystem finds items. The checks come up front because the
 * purchase and badge systems dereference a row's saved variables without testing them.
 */
#include "meta/economy/store/CurrenciesStoreDefInitializer.h"

#include <string>

#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

void CurrenciesStoreDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<CurrenciesStoreDataTable>(reader, "dataTable");
}

void CurrenciesStoreDefInitializer::SetupDataComponent(hm::ecs::Entity, CurrenciesStoreItemDefComponent& row,
                                                       int index) {
    // Takes an untyped pointer so that one check serves both the bool and the date variables.
    const auto require = [&row](const void* variable, const char* field) {
        if (variable == nullptr)
            throw hm::core::InvalidOperationException("Currencies store item '" + row.key + "' has no " + field +
                                                      " saved variable");
    };
    require(row.currentEnabled.get(), "currentEnabled");
    require(row.nextFreeTime.get(), "nextFreeTime");
    require(row.nextVideoTime.get(), "nextVideoTime");
    require(row.notify.get(), "notify");
    // A drop that does not load would only fail when the player buys: found at start instead.
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) {
        // Each drop is loaded only to prove that it can be; the result is discarded. Without a
        // running engine the names go unchecked.
        for (const std::string& drop : row.drops) {
            try {
                (void)engine->GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(drop);
            } catch (const std::exception& e) {
                throw hm::core::InvalidOperationException("Currencies store item '" + row.key + "': drop '" + drop +
                                                          "' does not load: " + e.what());
            }
        }
    }
    row.index = index;
    // Overwrites the flag left by the last run. The slot times are not touched, so a free or
    // advert wait carries on across restarts.
    row.currentEnabled->SetValue(row.baseEnabled);
}

void CurrenciesStoreDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<CurrenciesStoreItemDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
