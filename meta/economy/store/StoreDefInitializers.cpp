/*
 * Fills in the store's rows and categories as they become entities. ReadFields binds each
 * initializer to its table, SetupDataComponent checks a row and gives it its index, and
 * SetupLookup publishes the rows by key for the store systems. Those systems use a row's saved
 * variables without testing them, so the checks here are what lets them do so.
 */
#include "meta/economy/store/StoreDefInitializers.h"

#include <string>

#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::Store {

// There is no default case, so a compiler can warn when a new enumerator has no name here. A value
// outside the enum falls out of the switch, so 7 gives "7".
std::string ToString(StoreItemType type) {
    switch (type) {
        case StoreItemType::Real: return "Real";
        case StoreItemType::Video: return "Video";
        case StoreItemType::Subscription: return "Subscription";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

void StoreItemDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<StoreDataTable>(reader, "dataTable");
}

void StoreItemDefInitializer::SetupDataComponent(hm::ecs::Entity, StoreItemDefComponent& row, int index) {
    // Takes a plain pointer so that the bool, int and date-time variables share one check.
    const auto require = [&row](const void* variable, const char* field) {
        if (variable == nullptr)
            throw hm::core::InvalidOperationException("Store item '" + row.key + "' has no " + field + " saved variable");
    };
    require(row.currentEnabled.get(), "currentEnabled");
    require(row.purchaseCount.get(), "purchaseCount");
    require(row.breakTime.get(), "breakTime");
    require(row.notify.get(), "notify");
    require(row.revealExpirationTime.get(), "revealExpirationTime");
    // A drop that does not load would only fail once the player has paid: found at start instead.
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) {
        for (const std::string& drop : row.drops) {
            try {
                (void)engine->GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(drop);
            } catch (const std::exception& e) {
                // Rethrown with the row and the drop named, since one asset may be listed by many
                // rows.
                throw hm::core::InvalidOperationException("Store item '" + row.key + "': drop '" + drop +
                                                          "' does not load: " + e.what());
            }
        }
    }
    // Replaces whatever "index" the table itself carried.
    row.index = index;
}

void StoreItemDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<StoreItemDefComponent>(*this, std::move(keyToEntity));
}

void StoreCategoryDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<StoreCategoriesDataTable>(reader, "dataTable");
}

void StoreCategoryDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<StoreCategoryDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::Store
