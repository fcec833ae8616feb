/*
 * Supplies gem packs by reading the default world at every call: one method gives the keys, the
 * other turns a key into a pack through the injected services.
 */
#include "ui/features/store/StoreGemPacks.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

std::vector<std::string> StoreGemPacks::GemPurchaseKeys() const {
    using ECS::Code::TREVariables::TREVariablesComponent;
    hm::ecs::World& world = hm::ecs::World::Default();
    // Counted first, because without a row there is no gemPurchaseKeys to read.
    if (world.With<TREVariablesComponent>().Build().Count() == 0) return {};
    return Skerrow::SkerrowExtensions::FilterSingleton<TREVariablesComponent>(world).Instance().gemPurchaseKeys;
}

GemPackRow StoreGemPacks::Find(const std::string& storeItemKey) const {
    const ECS::Code::Store::StoreItemDefComponent row =
        Skerrow::LookupExtensions::FilterLookup<ECS::Code::Store::StoreItemDefComponent>(hm::ecs::World::Default()).GetData(storeItemKey);
    // The services passed in must have buildDrops set, since it is called unconditionally here.
    return GemPackRow{.currentEnabled = row.currentEnabled->Value(), .drops = services_.buildDrops(row.drops)};
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
