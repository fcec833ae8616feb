/*
 * Changes the pending-drop queue by copying the current list, editing the copy and passing it to
 * SetValue, and leaves the text form to PendingDropListJson. Add appends at the back, so index 0
 * is the oldest entry.
 */
#include "foundation/drops/GlobalVariableListPendingDrop.h"

#include "foundation/drops/PendingDropListJson.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

void GlobalVariableListPendingDrop::Add(Drop drop, DropSourceType dropSourceType, std::string dropSourceName,
                                        std::optional<std::string> dropSourceKey) {
    // Untracked: a writer inside a reactive computation must not come to depend on the list.
    std::vector<PendingDrop> list = AtomValue().UntrackedValue();
    list.push_back(PendingDrop{.dropSourceType = dropSourceType,
                               .dropSourceName = std::move(dropSourceName),
                               .dropSourceKey = std::move(dropSourceKey),
                               .drop = std::move(drop)});
    SetValue(std::move(list));
}

void GlobalVariableListPendingDrop::RemoveAt(int index) {
    const std::vector<PendingDrop>& current = AtomValue().UntrackedValue();
    // Checked before anything is copied or set, so a bad index leaves the queue as it was; an
    // empty list refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= current.size()) throw hm::core::ArgumentOutOfRangeException("index");
    // `current` refers to the stored value, so the erase works on a copy and the change reaches
    // the variable only through SetValue.
    std::vector<PendingDrop> list = current;
    list.erase(list.begin() + index);
    SetValue(std::move(list));
}

std::vector<PendingDrop> GlobalVariableListPendingDrop::Deserialize(const std::string& text) const {
    return PendingDropListJson::Deserialize(text, Name());
}

std::string GlobalVariableListPendingDrop::Serialize(const std::vector<PendingDrop>& value) const {
    return PendingDropListJson::Serialize(value);
}

}  // namespace Velloran::DropSystem
