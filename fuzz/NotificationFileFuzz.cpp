// The pending-notifications file is outside input: any bytes must read without a crash, never
// give more records than the bytes can hold, and whatever reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "services/notifications/DefaultSerializer.h"
#include "services/notifications/desktop/DesktopGameNotification.h"

using namespace Brindlewick::Modules::Notifications;

namespace {

// The smallest record (version 0): no id, four empty texts, the flag, no badge, the ticks, two empty icons.
constexpr size_t kMinimumRecordBytes = 1 + 4 + 1 + 1 + 8 + 2;

std::vector<PendingNotification> AsNotifications(const std::vector<DefaultSerializer::Record>& records) {
    std::vector<PendingNotification> notifications;
    for (const auto& record : records) {
        auto n = std::make_shared<Desktop::DesktopGameNotification>("");
        DefaultSerializer::Apply(record, *n);
        notifications.emplace_back(std::move(n));
    }
    return notifications;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DefaultSerializer::ParseResult parsed = DefaultSerializer::Parse(bytes);
    if (parsed.records.size() * kMinimumRecordBytes > size) std::abort();
    if (!parsed.damaged && parsed.records.size() != static_cast<size_t>(parsed.declaredCount)) std::abort();
    if (parsed.damaged && parsed.problem.empty()) std::abort();

    // The first write settles what the platform keeps (no subtitle, clamped times); from then on
    // writing and reading must agree exactly.
    const std::string once = DefaultSerializer::Encode(AsNotifications(parsed.records));
    const DefaultSerializer::ParseResult again = DefaultSerializer::Parse(once);
    if (again.damaged || again.records.size() != parsed.records.size()) std::abort();
    if (DefaultSerializer::Encode(AsNotifications(again.records)) != once) std::abort();
    return 0;
}
