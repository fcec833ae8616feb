/*
 * Reads a text resource of name and version pairs, one per line, and serves them as a list or as a
 * map filtered by name prefix. `GetVersions` keeps the parsed list in the shared `CollectorState`,
 * and `GetVersionsDictionary` builds a new map from it at each call. A failed or empty read is not
 * cached, so the next call tries again and logs again.
 */
#include "publisher/core/device/PackageVersionsCollector.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AtomicFile.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "PackageVersionsCollector";
constexpr std::string_view kSeparator = " : ";

struct CollectorState {
    // Unset means not read yet, unlike an empty list: a file with text but no usable line is
    // cached as empty and not read again.
    std::optional<std::vector<std::pair<std::string, std::string>>> cachedVersions;
    std::filesystem::path folderOverride;
};

CollectorState& State() {
    static CollectorState state;
    return state;
}

// The override wins over the engine's folder. With neither, the path is empty and the resource
// path becomes a relative one.
std::filesystem::path AssetsFolder() {
    if (!State().folderOverride.empty()) return State().folderOverride;
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    return engine ? engine->GetAssets().Root() : std::filesystem::path();
}

// The pieces of a line split at " : ", empty pieces dropped.
std::vector<std::string> Pieces(const std::string& line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The test includes the size itself: a line ending in the separator leaves `start` there,
    // where the last piece is empty and is dropped. "a :  : 1.0" gives "a" and "1.0".
    while (start <= line.size()) {
        const size_t at = line.find(kSeparator, start);
        const std::string piece = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string::npos) break;
        start = at + kSeparator.size();
    }
    return pieces;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& PackageVersionsCollector::GetVersions() {
    static const std::vector<std::pair<std::string, std::string>> none;
    CollectorState& state = State();
    // The returned reference points into the cache and holds until one of the test methods below
    // clears it.
    if (state.cachedVersions) return *state.cachedVersions;
    const std::string resource = std::string(kResourceFolder) + "/" + kResourceName;
    const hm::sdk::FileText text = hm::sdk::ReadFileText(
        AssetsFolder() / kResourceFolder / (std::string(kResourceName) + ".txt"), kMaxResourceBytes);
    if (text.status != hm::sdk::FileText::Status::Read || text.text.empty()) {
        hm::core::Log::Error(kTag, "Can not locate Versions.txt (" + resource + ")");
        return none;
    }
    std::vector<std::pair<std::string, std::string>> versions;
    size_t start = 0;
    while (start < text.text.size()) {
        size_t end = text.text.find('\n', start);
        // The last line may lack a line break, so the end of the text closes it.
        if (end == std::string::npos) end = text.text.size();
        std::string line = text.text.substr(start, end - start);
        start = end + 1;
        // Files with Windows line ends would otherwise keep the carriage return in the version.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> pieces = Pieces(line);
        // Pieces after the second are ignored, and lines with fewer than two are skipped without a
        // log entry.
        if (pieces.size() >= 2) versions.emplace_back(pieces[0], pieces[1]);
    }
    state.cachedVersions = std::move(versions);
    return *state.cachedVersions;
}

std::map<std::string, std::string> PackageVersionsCollector::GetVersionsDictionary(
    const std::vector<std::string>& filter) {
    std::map<std::string, std::string> versions;
    for (const auto& [name, version] : GetVersions()) {
        bool kept = filter.empty();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty prefix keeps every name.
        for (const std::string& prefix : filter) kept = kept || name.rfind(prefix, 0) == 0;
        // When a name occurs twice, the later line wins.
        if (kept) versions.insert_or_assign(name, version);
    }
    return versions;
}

void PackageVersionsCollector::SetAssetsFolderForTests(std::filesystem::path folder) {
    // The cache is dropped too, or the list of the earlier folder would still be returned.
    State().cachedVersions.reset();
    State().folderOverride = std::move(folder);
}

void PackageVersionsCollector::ResetForTests() { State() = CollectorState{}; }

}  // namespace Quenmark
