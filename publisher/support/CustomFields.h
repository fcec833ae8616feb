#pragma once
// The invisible custom fields the support adapter attaches to every request the player writes:
// a cache of field id to text that lives for the run and only grows (by overwriting ids).
// `SpenderSegment` is the payer level written with them.

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Clock.h"

namespace Quenmark::Halvery {

class CustomFields {
public:
    static constexpr std::int64_t PayerLevel = 360020722040;
    static constexpr std::int64_t UserId = 360020828859;
    static constexpr std::int64_t QmUserId = 360020800419;
    static constexpr std::int64_t UserInstallDate = 360020722220;
    static constexpr std::int64_t TotalSpend = 360020722020;
    static constexpr std::int64_t TotalNumberOfPurchases = 360020839919;
    static constexpr std::int64_t Platform = 360020839999;
    static constexpr std::int64_t DeviceModel = 360020828899;
    static constexpr std::int64_t AppVersion = 360020709440;
    static constexpr std::int64_t AppId = 360021287439;
    static constexpr std::int64_t OsVersion = 360020709460;
    static constexpr std::int64_t Country = 360020709480;
    static constexpr std::int64_t DeviceLanguage = 360020828919;
    static constexpr std::int64_t MarrowbyAppId = 360020785840;
    static constexpr std::int64_t MarrowbyClientKey = 360020903119;

    static const std::map<std::int64_t, std::string>& CachedCustomFields();
    // Logs "Wrong fieldId: <id>!" for a negative id and keeps nothing.
    static void SetCustomField(std::int64_t fieldId, std::string value);
    static void RemoveCustomField(std::int64_t fieldId);
    static void ResetForTests();

    static constexpr double kNewUserDays = 5;
    // "Whales" from 500 spent, "Dolphin" from 50, "Minnow" from 1; below that "New users" while the
    // install date ("yyyyMMdd") is at most five days before `localNow` (fractional days from that
    // date's midnight), else "Non-Payers" (an unreadable date too).
    static std::string SpenderSegment(double totalSpend, const std::string& installDate, hm::core::SystemTime localNow);
};

}  // namespace Quenmark::Halvery
