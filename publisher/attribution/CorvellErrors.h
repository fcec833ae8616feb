#pragma once
// The attribution tracker's error events on the publisher bus. The tracker itself sends none of
// them to the attribution service.
//
//   SDK::Track(std::make_shared<ConversionFailed>("could not retrieve conversion data - timeout"));

#include <string>

#include "publisher/core/events/Event.h"

namespace Quenmark {

class CorvellError : public Event {
public:
    std::string ErrorMessage;

protected:
    CorvellError(std::string_view className, std::string errorMessage)
        : Event(className), ErrorMessage(std::move(errorMessage)) {}
    void WriteFields(nlohmann::ordered_json& fields) const override { fields["ErrorMessage"] = ErrorMessage; }
};

class CorvellResponseError final : public CorvellError {
public:
    explicit CorvellResponseError(std::string errorMessage)
        : CorvellError("CorvellResponseError", std::move(errorMessage)) {}
};

class AttributionFailed final : public CorvellError {
public:
    explicit AttributionFailed(std::string errorMessage) : CorvellError("AttributionFailed", std::move(errorMessage)) {}
};

class ConversionFailed final : public CorvellError {
public:
    explicit ConversionFailed(std::string errorMessage) : CorvellError("ConversionFailed", std::move(errorMessage)) {}
};

class InviteLinkGenerationFailed final : public CorvellError {
public:
    explicit InviteLinkGenerationFailed(std::string errorMessage)
        : CorvellError("InviteLinkGenerationFailed", std::move(errorMessage)) {}
};

}  // namespace Quenmark
