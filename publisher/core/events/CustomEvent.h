#pragma once
// An event named at run time, with the properties its creator gives.
//
//   auto levelUp = std::make_shared<CustomEvent>("LevelUp");     // identifier level_up
//   levelUp->EventProperties["level"] = nlohmann::ordered_json(4);
//   levelUp->EventProperties["reward"] = EconomyChange({"currency", "gems", std::int64_t{5}});
//
// A null or blank name logs the error "[CustomEvent] Attempt to create custom event with
// empty/null name." and leaves the identifier empty (the trackers then drop the event). Property
// values are kept as given: an economy change stays an object for the trackers to flatten.

#include <string>

#include "publisher/core/events/Event.h"

namespace Quenmark {

class CustomEvent final : public Event {
public:
    explicit CustomEvent(const std::string& name);
    CustomEvent(const std::string& name, Quenmark::EventProperties properties);

    Quenmark::EventProperties EventProperties;

    Quenmark::EventProperties GetAllProperties() const override { return EventProperties; }
};

}  // namespace Quenmark
