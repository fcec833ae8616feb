/*
 * Chooses the user data folder from the argument or the environment and, as a separate step, makes
 * it usable and proves that by writing a small file. Resolving only builds a path, so
 * PrepareDataDirectory must run on it before anything is stored there.
 */
#include "platform/core/DataDirectory.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/Exceptions.h"

namespace hm::core {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset, so the search moves on to the next
    // candidate.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& explicitDir) {
    if (explicitDir && !explicitDir->empty()) return *explicitDir;
    if (auto dir = Env("HOLLOWMERE_DATA_DIR")) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "hollowmere";
    if (auto home = Env("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "hollowmere";
    throw ArgumentException(
        "No data directory: pass --data-dir DIR or set HOLLOWMERE_DATA_DIR (neither XDG_DATA_HOME nor HOME is set)");
}

void PrepareDataDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw InvalidOperationException("Cannot create data directory '" + dir.string() + "': " + ec.message());
    if (!std::filesystem::is_directory(dir, ec))
        throw InvalidOperationException("Data directory '" + dir.string() + "' is not a directory");
    const auto probe = dir / ".write-test";
    {
        std::ofstream out(probe);
        // flush() pushes the bytes out of the stream's buffer, so a failed write shows here and
        // does not pass unnoticed in the destructor.
        if (!out || !(out << "ok") || !out.flush())
            throw InvalidOperationException("Data directory '" + dir.string() + "' is not writable");
    }
    // The inner block has closed the file by now; a failed removal is ignored.
    std::filesystem::remove(probe, ec);
}

}  // namespace hm::core
