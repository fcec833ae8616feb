/*
 * Registers the chest-opened event class under the name "OpenChestEvent", so that assets can be
 * matched to it.
 */
#include "ui/app/drops/DropScreenTypes.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/chests/OpenChestEvent.h"

namespace BWK::Hollowmere::UI::Code {

void RegisterDropScreenTypes() {
    Skerrow::Globals::RegisterScriptableGlobalEvent<ECS::Code::Chests::OpenChestEvent>("OpenChestEvent");
}

}  // namespace BWK::Hollowmere::UI::Code
