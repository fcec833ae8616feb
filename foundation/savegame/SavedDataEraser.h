#pragma once
// Erasing the saved game with an answer, for a player's request to delete their data.
//
// `DeleteSavedData(done)` erases the saved game where `GameSaver` keeps it (the cloud's saved game
// first, then the local copy; or the local preferences) and calls `done` once with an empty text,
// or with what failed, in which case nothing is erased that could be kept. Once erased, nothing is
// saved for the rest of the run, so the game cannot write its progress back (quitting saves). It
// does not quit; `GameSaver::DeleteSavedData()` does, once the data is gone.

#include <functional>
#include <string>

namespace Brindlewick::Modules::SaveGame {

class SavedDataEraser {
public:
    static void DeleteSavedData(std::function<void(const std::string& error)> done);
};

}  // namespace Brindlewick::Modules::SaveGame
