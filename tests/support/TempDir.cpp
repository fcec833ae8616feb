/*
 * Claims a new folder under the system's temporary directory by trying up to 100 random names, and
 * deletes the whole tree on destruction.
 */
#include "tests/support/TempDir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace hm::test {

TempDir::TempDir(const std::string& prefix) {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / (prefix + "-" + std::to_string(device()));
        std::error_code ec;
        // False for a folder that already exists, so a name in use is passed over and not shared.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace hm::test
