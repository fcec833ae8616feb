// The cloud blob arrives from outside: any bytes must either read as a set that writes back to
// the same bytes, or be rejected with a FormatException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "foundation/savegame/SaveGameUtils.h"

using Brindlewick::Modules::SaveGame::SaveGameUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto dictionary = SaveGameUtils::ParseByteArray({data, size});
        const auto again = SaveGameUtils::ParseByteArray(SaveGameUtils::DataToByteArray(dictionary));
        if (!(again == dictionary)) std::abort();
    } catch (const hm::core::FormatException&) {
    }
    return 0;
}
