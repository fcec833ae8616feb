/*
 * Registers a console action whose callback only forwards to the game saver, so the erasing and
 * the shutdown happen there.
 */
#include "foundation/console/QuillonDeleteSavedData.h"

#include "foundation/savegame/GameSaver.h"
#include "platform/core/DebugConsole.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonDeleteSavedData::Setup() {
    hm::core::DebugConsole::RegisterAction(kActionName, [] { Brindlewick::Modules::SaveGame::GameSaver::DeleteSavedData(); });
}

}  // namespace BWK::Hollowmere::Scripts::Console
