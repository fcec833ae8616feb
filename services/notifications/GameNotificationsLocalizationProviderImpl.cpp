#include "services/notifications/GameNotificationsLocalizationProviderImpl.h"

namespace BWK::Foundation::Scripts::Styles {

GameNotificationsLocalizationProviderImpl::TextLookup GameNotificationsLocalizationProviderImpl::FromTable(
    const LocalizationDataTable& table, SystemLanguage language) {
    return [&table, language](const std::string& localizationKey) -> std::optional<std::string> {
        LocalizationDefComponent row;
        if (!table.TryGetValue(localizationKey, row)) return std::nullopt;
        return row.GetLocalizedText(language);
    };
}

std::string GameNotificationsLocalizationProviderImpl::Localize(const char* prefix, const std::string& key) const {
    if (!lookup_) return key;
    return lookup_(prefix + key).value_or(key);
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
