#pragma once
// Where the game keeps user data (preferences, saved games, logs).
//
// The first of: the explicit folder (the command line's --data-dir), $HOLLOWMERE_DATA_DIR,
// $XDG_DATA_HOME/hollowmere, ~/.local/share/hollowmere. The folder is created when missing.

#include <filesystem>
#include <optional>
#include <string>

namespace hm::core {

// Picks the folder without touching the disk; throws ArgumentException when no candidate exists
// (no variable set and no HOME).
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& explicitDir);

// Creates the folder if needed and checks that files can be written in it; throws
// InvalidOperationException naming the folder and the reason when it cannot be used.
void PrepareDataDirectory(const std::filesystem::path& dir);

}  // namespace hm::core
