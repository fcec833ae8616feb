#include "platform/sdk/AppStorePage.h"

#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

std::vector<std::string>& OpenedPages() {
    static std::vector<std::string> pages;
    return pages;
}

}  // namespace

void AppStorePage::Open(const std::string& url) {
    OpenedPages().push_back(url);
    core::Log::Info("AppStore", "Open store page: " + url);
}

const std::vector<std::string>& AppStorePage::Opened() { return OpenedPages(); }

void AppStorePage::ResetForTests() { OpenedPages().clear(); }

}  // namespace hm::sdk
