/*
 * Reads a hand-made chest asset, checking the drop type and the chest key before it loads the
 * listed drops.
 */
#include "meta/rewards/ManualChestDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

std::shared_ptr<ManualChestDropDefinition> ManualChestDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<ManualChestDropDefinition>();
    const std::string type = reader.String("dropType", "Chest");
    if (type == "Chest") definition->dropType = DropType::Chest;
    else if (type == "Combine") definition->dropType = DropType::Combine;
    else reader.Fail("dropType", "expected \"Chest\" or \"Combine\", not \"" + type + "\"");
    // The key is read with an empty default because "Combine" may omit it. An asset that omits
    // `dropType` too counts as a Chest and fails the check below.
    definition->chestKey = reader.String("chestKey", "");
    if (definition->dropType == DropType::Chest && definition->chestKey.empty())
        reader.Fail("chestKey", "a Chest needs the key of the chest the chest scene shows");
    definition->drops = Velloran::DropSystem::DropDefinitionTypes::ReadAssets(reader, "drops");
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
