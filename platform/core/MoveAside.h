#pragma once
// Keeps a damaged file of user data out of the way without deleting it, so a fresh one can take
// its place and the old one can still be looked at (or mended by hand).

#include <filesystem>
#include <string>

namespace hm::core {

// The name a damaged `file` is kept under: "<file>.corrupt".
std::filesystem::path CorruptCopyPath(const std::filesystem::path& file);

// Renames `from` (a file or a folder) to `to`, replacing what an earlier incident left there.
// False with `error` filled when it cannot be moved; `from` is then untouched.
bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

}  // namespace hm::core
