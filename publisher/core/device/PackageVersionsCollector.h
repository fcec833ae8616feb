#pragma once
// The versions of the kit's packages, from the text resource "Packages/Versions"
// (assets/Packages/Versions.txt): one package a line, as name " : " version.
//
//   PackageVersionsCollector::GetVersionsDictionary({"com.quenmark"});   // name -> version
//
// A missing or empty resource logs "[PackageVersionsCollector] Can not locate Versions.txt
// (Packages/Versions)" and gives no versions (tried again at the next call); a read list is kept
// for the run. Lines without " : " are skipped. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quenmark {

class PackageVersionsCollector {
public:
    static constexpr const char* kResourceFolder = "Packages";
    static constexpr const char* kResourceName = "Versions";
    static constexpr size_t kMaxResourceBytes = 64 * 1024;

    // (package name, version) pairs in file order, from the running engine's assets folder.
    static const std::vector<std::pair<std::string, std::string>>& GetVersions();
    // With a non-empty filter, only the names that start with one of its texts.
    static std::map<std::string, std::string> GetVersionsDictionary(const std::vector<std::string>& filter);

    // Where the resource is read from (none: the running engine's assets folder).
    static void SetAssetsFolderForTests(std::filesystem::path folder);
    static void ResetForTests();
};

}  // namespace Quenmark
