/*
 * Derives an event's identifier from its class name and turns the fields that WriteFields
 * overrides put into one JSON object into the property list, in the order written.
 */
#include "publisher/core/events/Event.h"

#include "publisher/core/properties/StringExtension.h"

namespace Quenmark {

Event::Event(std::string_view className) : identifier_(StringExtension::ToSnakeCase(className)) {}

void Event::WriteFields(nlohmann::ordered_json&) const {}

EventProperties Event::GetAllProperties() const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    WriteFields(fields);
    EventProperties properties;
    for (auto& [name, value] : fields.items()) properties.emplace(name, EventValue(value));
    return properties;
}

}  // namespace Quenmark
