#pragma once
// The saved queue of rewards granted but not yet shown: a global variable holding pending drops
// in queue order, empty by default, saved as the JSON of PendingDropListJson.h.
//
//   pendingDrops.Add(drop, DropSourceType::Iap, "store", itemKey);
//   GlobalsSaveControl::Save();            // neither Add nor RemoveAt saves
//   ...
//   controller.OpenDrop(pendingDrops.Value().front());
//   pendingDrops.RemoveAt(0);
//   GlobalsSaveControl::Save();
//
// Each change sets a new list, so change callbacks and reactive readers see it. Auto-save must be
// on for rewards to survive a restart. Main thread only.
//
// As an asset (registered by RegisterDropSystemModules):
//   assets/globals/PendingDrops.json:
//   {"type": "GlobalVariableListPendingDrop", "customKey": "pending_drops", "autoSave": true}

#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/PendingDrop.h"
#include "foundation/drops/PendingDropListJson.h"
#include "foundation/globals/BaseGlobalVariable.h"
#include "foundation/globals/VariableTextForm.h"

namespace Velloran::DropSystem {

class GlobalVariableListPendingDrop : public Skerrow::Globals::BaseGlobalVariable<std::vector<PendingDrop>> {
public:
    using BaseGlobalVariable::BaseGlobalVariable;

    void Add(Drop drop, DropSourceType dropSourceType, std::string dropSourceName,
             std::optional<std::string> dropSourceKey);
    // An index outside the list: ArgumentOutOfRangeException "index", and nothing changes.
    void RemoveAt(int index);

    std::vector<PendingDrop> Deserialize(const std::string& text) const override;
    std::string Serialize(const std::vector<PendingDrop>& value) const override;
    std::vector<PendingDrop> GetDefaultValue() const override { return {}; }
};

}  // namespace Velloran::DropSystem

namespace Skerrow::Globals {

// The list's text form, for an asset's "defaultValue" (an array of entries).
template <>
struct VariableTextForm<std::vector<Velloran::DropSystem::PendingDrop>> {
    static std::string Serialize(const std::vector<Velloran::DropSystem::PendingDrop>& value) {
        return Velloran::DropSystem::PendingDropListJson::Serialize(value);
    }
    static std::vector<Velloran::DropSystem::PendingDrop> Deserialize(std::string_view text) {
        return Velloran::DropSystem::PendingDropListJson::Deserialize(text, "defaultValue");
    }
};

}  // namespace Skerrow::Globals
