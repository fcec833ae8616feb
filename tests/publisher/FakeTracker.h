/*
 * Stands in for a real tracker: the overrides that BaseTracker calls append events and changed
 * properties to public vectors, which tests read and clear. Its readiness is one completion, which
 * the test settles as true or false.
 */
#pragma once
// A tracker that keeps what it is given; ready when the test says so.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "publisher/core/events/BaseTracker.h"

namespace Quenmark::test {

class FakeTracker : public BaseTracker {
public:
    explicit FakeTracker(std::string name = "FakeTracker") : BaseTracker(std::move(name)) {}

    struct Sent {
        std::string name;
        EventData data;
    };

    void BecomeReady() { ready->CompleteTrue({}); }
    void NeverReady() { ready->CompleteFalse({}); }

    // In delivery order with repeats kept; a copy, so it survives a later clear of `events`.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Sent& sent : events) names.push_back(sent.name);
        return names;
    }

    std::shared_ptr<BinOnce<>> ready = std::make_shared<BinOnce<>>();
    std::vector<Sent> events;
    std::vector<PropertyMap> changedProps;
    CustomEventDelegates delegates;
    // Counts the TrackerSetup calls, so a test can tell a repeated set-up from a single one.
    int setUps = 0;

protected:
    IBinOnce<>& TrackerReady() override { return *ready; }
    CustomEventDelegates GetCustomEventDelegates() override { return delegates; }
    void OnChangedProps(const PropertyMap& props) override { changedProps.push_back(props); }
    void OnEvent(const std::string& name, const EventData& data) override { events.push_back({name, data}); }
    void TrackerSetup() override { ++setUps; }
};

}  // namespace Quenmark::test
