// The registration service's reply is outside input: any bytes must decode to valid UTF-8 or to
// nothing, and the kit must take them (or refuse them with a warning) without a crash; an id it
// takes is bounded and fit to store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/registration/DeviceRegistration.h"
#include "publisher/core/registration/RegistrationRecords.h"
#include "publisher/core/text/Utf8.h"

namespace {

struct QuietSink final : hm::core::LogSink {
    void Write(const hm::core::LogRecord&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietSink quiet;
    static hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
    static const bool installed = [] {
        hm::core::Log::AddSink(&quiet);
        Quenmark::SDK::UsePreferencesForTests(&prefs);
        return true;
    }();
    (void)installed;

    const std::string reply(reinterpret_cast<const char*>(data), size);
    const std::string decoded = Quenmark::TransmitRegData::FromJson(reply).DecodedDataAsJsonString();
    if (!Quenmark::IsValidUtf8(decoded)) std::abort();
    Quenmark::RegistrationResponse::MaskedForLog(decoded);

    Quenmark::DeviceRegistration::ResetForTests();
    Quenmark::SDK::Properties().SetQmdid(std::string("qm-before"));
    Quenmark::DeviceRegistration::OnRegistration(reply);
    if (!Quenmark::DeviceRegistration::DeviceRegistered().IsComplete()) std::abort();
    const std::string id = Quenmark::SDK::Properties().Qmdid();
    if (id.empty() || id.size() > Quenmark::DeviceRegistration::kMaxQmdidLength) std::abort();
    return 0;
}
