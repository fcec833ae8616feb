/*
 * Fills the two page addresses from a settings asset and fetches that asset by its fixed name
 * through the running engine.
 */
#include "ui/menu/consent/PublisherLinks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/assets/Assets.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

// Both fields are read at load, so a missing one fails here, before either page is opened.
std::shared_ptr<PublisherLinks> PublisherLinks::FromAsset(hm::engine::AssetReader& reader) {
    auto links = std::make_shared<PublisherLinks>();
    links->termsOfService_ = reader.String("termsOfService");
    links->privacyPolicy_ = reader.String("privacyPolicy");
    return links;
}

std::shared_ptr<const PublisherLinks> PublisherLinks::Load() {
    return hm::engine::Engine::Instance().GetAssets().Load<PublisherLinks>(kAssetName);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
