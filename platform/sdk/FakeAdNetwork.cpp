/*
 * Writes ad network calls down as text lines for tests to compare, and also keeps consent, user id
 * and metadata as plain values.
 */
#include "platform/sdk/FakeAdNetwork.h"

namespace hm::sdk {

std::vector<std::string> FakeAdNetwork::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.starts_with(prefix)) found.push_back(call);
    return found;
}

void FakeAdNetwork::SetConsent(bool value) {
    consent = value;
    Record("SetConsent", value);
}

void FakeAdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    metaData[key] = value;
    // The map sorts its keys and overwrites repeats, so the order of calls is kept here.
    metaDataOrder.push_back(key);
    calls.push_back("SetMetaData " + key + "=" + value);
}

void FakeAdNetwork::SetUserId(const std::string& id) {
    userId = id;
    calls.push_back("SetUserId " + id);
}

void FakeAdNetwork::LoadBanner(AdNetworkBannerSize size, int position) {
    // Indexed by the enum's number, so the names must follow the order of AdNetworkBannerSize.
    static constexpr const char* kSizes[] = {"Banner", "Large", "Rectangle", "Smart"};
    calls.push_back(std::string("LoadBanner ") + kSizes[static_cast<int>(size)] + " " + std::to_string(position));
}

}  // namespace hm::sdk
