/*
 * Builds an event whose identifier is a run-time name in snake case.
 */
#include "publisher/core/events/CustomEvent.h"

#include "platform/core/Log.h"
#include "publisher/core/properties/StringExtension.h"

namespace Quenmark {
namespace {

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
    return true;
}

}  // namespace

CustomEvent::CustomEvent(const std::string& name) : CustomEvent(name, {}) {}

CustomEvent::CustomEvent(const std::string& name, Quenmark::EventProperties properties)
    : Event(""), EventProperties(std::move(properties)) {
    // The base began with an empty identifier and the properties are already stored, so a blank
    // name costs the event its identifier but not its properties.
    if (IsBlank(name)) {
        hm::core::Log::Error("CustomEvent", "Attempt to create custom event with empty/null name.");
        return;
    }
    SetIdentifier(StringExtension::ToSnakeCase(name));
}

}  // namespace Quenmark
