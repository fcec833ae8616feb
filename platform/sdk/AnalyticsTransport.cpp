#include "platform/sdk/AnalyticsTransport.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

void RequireObject(const EventArgs& args, std::string_view what) {
    if (!args.is_object()) throw core::ArgumentException(std::string(what) + " must be a JSON object");
}

}  // namespace hm::sdk
