#pragma once
// The platform store's page of the game (where a player rates it or gets a newer version). This
// build has no store app behind it, so opening the page only logs the address
// ("[AppStore] Open store page: <url>") and keeps it for tests; it never starts a browser.
// Main thread only.

#include <string>
#include <vector>

namespace hm::sdk {

class AppStorePage {
public:
    static void Open(const std::string& url);
    // Every address opened in this run, oldest first.
    static const std::vector<std::string>& Opened();
    static void ResetForTests();
};

}  // namespace hm::sdk
