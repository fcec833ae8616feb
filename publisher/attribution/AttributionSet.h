#pragma once
// The custom event "attribution_set": the install's conversion data, with "network" set to the
// attributed network.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "publisher/core/events/CustomEvent.h"

namespace Quenmark {

struct AttributionSet {
    static constexpr const char* kName = "attribution_set";

    // `properties`: the conversion data, a JSON object (anything else counts as empty).
    static std::shared_ptr<CustomEvent> Create(const nlohmann::ordered_json& properties, const std::string& network) {
        Quenmark::EventProperties values;
        if (properties.is_object())
            for (const auto& [key, value] : properties.items()) values[key] = EventValue(value);
        values["network"] = EventValue(nlohmann::ordered_json(network));
        return std::make_shared<CustomEvent>(kName, std::move(values));
    }
};

}  // namespace Quenmark
