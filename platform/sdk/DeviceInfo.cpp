/*
 * Collects the device facts once, in the DesktopDeviceInfo constructor, from an id file, uname,
 * the machine's product name and the locale variables. Facts the system does not give get a
 * fallback value. ReadOrMakeGuidFile stands apart from the class because the attribution kit keeps
 * its own id with it.
 */
#include "platform/sdk/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/sdk/AtomicFile.h"

namespace hm::sdk {
namespace {

constexpr size_t kMaxFactBytes = 100;

std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// Printable ASCII only, bounded: these texts go into analytics and back-end requests.
bool IsPlainText(const std::string& text) {
    if (text.empty() || text.size() > kMaxFactBytes) return false;
    // Bytes above 0x7F fail whether char is signed or not: as negatives they are below 0x20,
    // otherwise above 0x7E.
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// A file that cannot be opened leaves the name empty, which IsPlainText refuses, so the answer
// becomes for example "PC (x86_64)".
std::string ReadModel(const utsname& system) {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(in, name);
    name = Trim(name);
    if (IsPlainText(name)) return name;
    return std::string("PC (") + system.machine + ")";
}

}  // namespace

std::string ReadOrMakeGuidFile(const std::filesystem::path& file, const std::string& what) {
    const auto existing = ReadFileText(file, 1024);
    // Text that is no GUID and a failed read are logged before a new id is made; any other status
    // goes on to the new id silently.
    if (existing.status == FileText::Status::Read) {
        const std::string id = Trim(existing.text);
        // The trimmed text is returned, so the newline written below never becomes part of the id.
        if (core::IsGuidText(id)) return id;
        core::Log::Warning("Device", file.string() + " holds no " + what + "; making a new one");
    } else if (existing.status == FileText::Status::Failed) {
        core::Log::Warning("Device", existing.error + "; making a new " + what);
    }
    const std::string id = core::NewGuid();
    std::string error;
    // A failed write is only logged; the caller still gets an id that is valid for this run.
    if (!WriteFileAtomically(file, id + "\n", &error))
        core::Log::Warning("Device", "Cannot keep the " + what + ", it will change at the next run: " + error);
    return id;
}

std::string DesktopDeviceInfo::LocaleFromEnvironmentValue(const std::string& value) {
    // language[_REGION][.codeset][@modifier]
    const std::string base = value.substr(0, value.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return {};
    const auto split = base.find('_');
    const std::string language = base.substr(0, split);
    // A missing region and an empty one are treated alike, so "en_" gives "en".
    const std::string region = split == std::string::npos ? "" : base.substr(split + 1);
    auto letters = [](const std::string& text, size_t min, size_t max) {
        if (text.size() < min || text.size() > max) return false;
        for (char c : text)
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        return true;
    };
    // Language and region must each be 2 or 3 letters. "pt_br.UTF-8" passes and becomes "pt-BR",
    // while "es_419" gives an empty result because its region has digits.
    if (!letters(language, 2, 3) || (!region.empty() && !letters(region, 2, 3))) return {};
    std::string locale;
    for (char c : language) locale.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (!region.empty()) {
        locale.push_back('-');
        for (char c : region) locale.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return locale;
}

DesktopDeviceInfo::DesktopDeviceInfo(const std::filesystem::path& deviceIdFile, std::string appVersion) {
    facts_.deviceId = ReadOrMakeGuidFile(deviceIdFile, "device id");
    facts_.appVersion = std::move(appVersion);
    utsname system{};
    if (::uname(&system) == 0) {
        facts_.osVersion = std::string(system.sysname) + " " + system.release;
        facts_.model = ReadModel(system);
    } else {
        facts_.osVersion = "Unknown";
        facts_.model = "PC";
    }
    // The first locale variable that is set decides, as for the C library's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        facts_.locale = LocaleFromEnvironmentValue(value);
        // The search ends even when the value gave no locale: LC_ALL=C with LANG=de_DE ends as
        // "en", not "de-DE".
        break;
    }
    if (facts_.locale.empty()) facts_.locale = "en";
}

}  // namespace hm::sdk
