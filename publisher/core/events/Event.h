#pragma once
// What the publisher layer reports: typed events on one bus (`SDK::Track`), handed to every
// tracker with the properties that changed since the previous event.
//
//   SDK::Track(std::make_shared<AppLaunch>(installId, firstLaunch));
//
// `Identifier` is the snake-case form of the event's class name (AppLaunch -> app_launch). An
// event's properties are its public fields: `GetAllProperties` gives them by field name, base
// class fields first, each as its JSON value (text, 64-bit integer, double, bool, list, object);
// an `EconomyChange` field comes as its JSON object. A class adds its own fields with
// `WriteFields`, after its base's.

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "publisher/core/events/EconomyChange.h"

namespace Quenmark {

// One property of an event: a JSON value, or an economy change kept as an object (custom events).
using EventValue = std::variant<nlohmann::ordered_json, EconomyChange>;
// Properties by name, in the order they were added.
using EventProperties = nlohmann::ordered_map<std::string, EventValue>;

class Event {
public:
    virtual ~Event() = default;

    const std::string& Identifier() const { return identifier_; }
    virtual EventProperties GetAllProperties() const;

protected:
    // `className` as written in code ("AppLaunch"); the identifier is its snake case.
    explicit Event(std::string_view className);
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    // Writes this class's public fields into `fields` (call the base's first).
    virtual void WriteFields(nlohmann::ordered_json& fields) const;

private:
    std::string identifier_;
};

}  // namespace Quenmark
