#include "ui/app/drops/DropScreenTypes.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/chests/OpenChestEvent.h"
#include "ui/app/drops/builders/GameDropDefinitions.h"

namespace BWK::Hollowmere::UI::Code {

void RegisterDropScreenTypes() {
    DropBuilders::RegisterGameDropDefinitions();
    Skerrow::Globals::RegisterScriptableGlobalEvent<ECS::Code::Chests::OpenChestEvent>("OpenChestEvent");
}

}  // namespace BWK::Hollowmere::UI::Code
