// The pending-drop list is read from the saved game, so any text must either be rejected with a
// FormatException or read as a list (malformed entries skipped) that writes and reads back to the
// same list and the same bytes, and whose drops display and flatten safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/drops/DropUtils.h"
#include "foundation/drops/PendingDropListJson.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropUtils;
using Velloran::DropSystem::PendingDrop;
using Velloran::DropSystem::PendingDropListJson;

// The "skipped entry" errors are expected; they go nowhere.
class DropSink final : public hm::core::LogSink {
public:
    void Write(const hm::core::LogRecord&) override {}
};

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DropSink sink;
    hm::core::Log::AddSink(&sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<PendingDrop> list = PendingDropListJson::Deserialize(text, "fuzz");
        const std::string written = PendingDropListJson::Serialize(list);
        const std::vector<PendingDrop> again = PendingDropListJson::Deserialize(written, "fuzz");
        if (!(again == list) || PendingDropListJson::Serialize(again) != written) std::abort();
        for (const PendingDrop& pending : list) {
            (void)pending.drop.ToString();
            (void)pending.drop.GetStringAmount();
            for (const Drop& leaf : DropUtils::GetAllDrops(pending.drop)) (void)leaf.GetStringAmount();
        }
    } catch (const hm::core::FormatException&) {
    }
    return 0;
}
