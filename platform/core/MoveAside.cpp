#include "platform/core/MoveAside.h"

#include <system_error>

namespace hm::core {

std::filesystem::path CorruptCopyPath(const std::filesystem::path& file) { return file.string() + ".corrupt"; }

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) return true;
    // A rename cannot replace a folder that holds something, nor a file by a folder or the other
    // way round: the older copy goes, the newer damage is the one worth keeping.
    std::error_code ignored;
    if (std::filesystem::symlink_status(to, ignored).type() != std::filesystem::file_type::not_found) {
        std::filesystem::remove_all(to, ignored);
        ec.clear();
        std::filesystem::rename(from, to, ec);
        if (!ec) return true;
    }
    error = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
}

}  // namespace hm::core
