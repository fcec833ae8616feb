#pragma once
// A fresh, empty folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <string>

namespace hm::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "hm-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace hm::test
