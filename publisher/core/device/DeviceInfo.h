#pragma once
// The device and app facts the publisher layer reports, read from the native side once per run,
// the install id with its date and timestamp, and the first-launch flag.
//
//   DeviceInfo::ScrapeDeviceData();    // at the kit's start: reads the facts, waits for SDK::Started
//   DeviceInfo::InstallId();           // made at the first call of an installation
//   DeviceInfo::IsFirstLaunch();       // true once per installation
//
// Once the kit has started, `SetScrapedData` writes the facts into `SDK::Properties()`
// (locale, country and vendor id wait for the age consent) and keeps `ConsentAds` and
// `ConsentAge` following the consents. Facts the native side does not give (or gives as no
// text) are simply not set; a native side that answers no JSON object is logged as an error.
// Install preferences: "quenmark.sdk.install_id" (GUID), "quenmark.sdk.install_datetime"
// (InvariantDateText::FormatGeneral, UTC), "quenmark.sdk.install_timestamp" (milliseconds since
// 1970 in whole seconds), "quenmark.sdk.game_previously_lanched" (1). "quenmark.sdk.install_date"
// is both an older key for the install date-time, moved to install_datetime on the first start,
// and the permanent `InstallDate` ("yyyyMMdd"); when only the latter is left (install_datetime
// was wiped) it is not mistaken for a date-time: install_datetime is rebuilt from the install
// timestamp, else from that date. Every write to these keys is saved at once. Main thread only.

#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"

namespace Quenmark {

class DeviceInfo {
public:
    static constexpr const char* Store = "googleplay";
    static constexpr const char* kInstallIdKey = "quenmark.sdk.install_id";
    static constexpr const char* kInstallDateTimeKey = "quenmark.sdk.install_datetime";
    static constexpr const char* kInstallTimestampKey = "quenmark.sdk.install_timestamp";
    static constexpr const char* kLegacyInstallDateKey = "quenmark.sdk.install_date";
    static constexpr const char* kPreviouslyLaunchedKey = "quenmark.sdk.game_previously_lanched";

    // 1970-01-01 00:00:00 UTC.
    static hm::core::DateTime Epoch();

    static void ScrapeDeviceData();
    static void SetScrapedData();
    static std::string InstallId();
    static bool IsFirstLaunch();
    // Milliseconds since `Epoch`, truncated to whole seconds.
    static std::int64_t ConvertToTimestamp(hm::core::DateTime when);

    static const std::string& BundleId();
    static const std::string& GameVersion();
    static const std::string& GameBuildNumber();
    static const std::string& Locale();
    static const std::string& Country();
    static const std::string& OSVersion();
    static const std::string& Family();
    static const std::string& Make();
    static const std::string& Platform();
    // The platform advertising id; empty when it could not be read.
    static const std::string& Gaid();
    static const std::string& AndroidId();
    static bool IsTestflightBuild() { return false; }

    // Forgets the facts and stops following the consents.
    static void ResetForTests();
};

}  // namespace Quenmark
