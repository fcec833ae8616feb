/*
 * Prepares offline-bank rows for the bank systems by checking that their saved variables exist and
 * recording their row index. The table is read from the asset first, then rows are set up one by
 * one, and the lookup gives access to the resulting components by key.
 */
#include "meta/economy/OfflineRewardDefInitializer.h"

#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {

void OfflineRewardDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    offlineBankDataTable_ = Models::ReadTableProperty<OfflineBankDataTable>(reader, "offlineBankDataTable");
}

void OfflineRewardDefInitializer::SetupDataComponent(hm::ecs::Entity entity, OfflineRewardDefComponent& row,
                                                     int index) {
    // A broken row leaves no bank behind: the bank systems read every variable without a check.
    const auto require = [&row, entity](bool present, const char* field) {
        if (present) return;
        const std::string message = "Offline bank '" + row.key + "' has no " + field;
        // The message is composed before the removal because row may be the very component being
        // removed, and its key must not be read afterwards.
        entity.Remove<OfflineRewardDefComponent>();
        throw hm::core::InvalidOperationException(message);
    };
    require(row.currentAccumulationRate != nullptr, "currentAccumulationRate");
    require(row.currentLimit != nullptr, "currentLimit");
    require(row.offlineTime != nullptr, "offlineTime");
    require(row.rewardAmount != nullptr, "rewardAmount");
    require(row.bankCount != nullptr, "bankCount");
    require(row.isAvailable != nullptr, "isAvailable");
    // Written only once every check has passed; boosts are later applied to the bank under this
    // index.
    row.index = index;
}

void OfflineRewardDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<OfflineRewardDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
