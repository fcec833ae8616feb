/*
 * Serves four kinds of text through one lookup: the public methods differ only in the prefix they
 * pass to Localize, which reads the table set by the constructor or by ReadFields.
 */
#include "services/notifications/GameNotificationsLocalizationProviderImpl.h"

#include "data/localization/LocalizationLanguage.h"
#include "data/tabrel/TabrelTableAsset.h"

namespace BWK::Foundation::Scripts::Styles {

std::string GameNotificationsLocalizationProviderImpl::Localize(const char* prefix, const std::string& key) const {
    LocalizationDefComponent row;
    // The null test comes first, so a provider without a table never reaches the lookup. Title key
    // "Ready" is looked up as "Notification_Title_Ready"; on a miss "Ready" comes back, without
    // the prefix.
    if (localizationDataTable == nullptr || !localizationDataTable->TryGetValue(prefix + key, row)) return key;
    return row.GetLocalizedText(LocalizationLanguage::CurrentLanguage());
}

void GameNotificationsLocalizationProviderImpl::ReadFields(hm::engine::AssetReader& reader) {
    localizationDataTable =
        &Skerrow::TabrelEditorV2::TabrelTableAsset<LocalizationDataTable>::Read(reader, "localizationDataTable");
}

std::string GameNotificationsLocalizationProviderImpl::LocalizeChannelName(const std::string& key) const {
    return Localize("NotificationChannel_Name_", key);
}

std::string GameNotificationsLocalizationProviderImpl::LocalizeChannelDescription(const std::string& key) const {
    return Localize("NotificationChannel_Desc_", key);
}

std::string GameNotificationsLocalizationProviderImpl::LocalizeNotificationTitle(const std::string& key) const {
    return Localize("Notification_Title_", key);
}

std::string GameNotificationsLocalizationProviderImpl::LocalizeNotificationBody(const std::string& key) const {
    return Localize("Notification_Body_", key);
}

}  // namespace BWK::Foundation::Scripts::Styles
