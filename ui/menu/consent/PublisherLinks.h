#pragma once
// The addresses of the publisher's terms-of-service and privacy-policy pages: a settings asset
// ("publisherLinks", assets/settings/PublisherLinks.json), shared by the screens that open them.
//
//   auto links = PublisherLinks::Load();   // through the running engine's assets
//   application.OpenURL(links->TermsOfService());
//
// A missing asset or field throws hm::engine::AssetException naming it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {
class AssetReader;
}

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

class PublisherLinks final : public hm::engine::Asset {
public:
    static constexpr std::string_view kAssetKind = "publisherLinks";
    static constexpr const char* kAssetName = "settings/PublisherLinks";

    static std::shared_ptr<PublisherLinks> FromAsset(hm::engine::AssetReader& reader);
    // The game's links, from the running engine's assets.
    static std::shared_ptr<const PublisherLinks> Load();

    const std::string& TermsOfService() const { return termsOfService_; }
    const std::string& PrivacyPolicy() const { return privacyPolicy_; }

private:
    std::string termsOfService_;
    std::string privacyPolicy_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
