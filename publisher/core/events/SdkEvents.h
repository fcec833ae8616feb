/*
 * Describes moments in the app's run as events that carry only what their name leaves open: an
 * install id, a first-launch flag or a service's name. Events with data take it in their
 * constructor and put it out through their WriteFields override. The focus and heartbeat events
 * add no fields, so their name says it all.
 */
#pragma once
// The kit's own events: launch, sessions, focus, heartbeat and the status of a service's start.

#include <string>

#include "publisher/core/events/Event.h"

namespace Quenmark {

class AppLaunch final : public Event {
public:
    // The id is taken by value and moved into the member, so a caller that hands over a temporary
    // pays for no copy.
    AppLaunch(std::string installId, bool firstLaunch)
        : Event("AppLaunch"), InstallId(std::move(installId)), FirstLaunch(firstLaunch) {}

    std::string InstallId;
    bool FirstLaunch = false;

protected:
    void WriteFields(nlohmann::ordered_json& fields) const override {
        fields["InstallId"] = InstallId;
        fields["FirstLaunch"] = FirstLaunch;
    }
};

class SessionStart final : public Event {
public:
    explicit SessionStart(std::string installId) : Event("SessionStart"), InstallId(std::move(installId)) {}

    std::string InstallId;

protected:
    void WriteFields(nlohmann::ordered_json& fields) const override { fields["InstallId"] = InstallId; }
};

class FocusIn final : public Event {
public:
    FocusIn() : Event("FocusIn") {}
};

class FocusOut final : public Event {
public:
    FocusOut() : Event("FocusOut") {}
};

class Heartbeat final : public Event {
public:
    Heartbeat() : Event("Heartbeat") {}
};

class ServiceStatus : public Event {
public:
    std::string ServiceName;

protected:
    // Protected, so a status is raised only through a derived event, which supplies its own class
    // name and leaves the service name to the caller.
    ServiceStatus(std::string_view className, std::string serviceName)
        : Event(className), ServiceName(std::move(serviceName)) {}
    void WriteFields(nlohmann::ordered_json& fields) const override { fields["ServiceName"] = ServiceName; }
};

class ServiceWillInit final : public ServiceStatus {
public:
    explicit ServiceWillInit(std::string serviceName) : ServiceStatus("ServiceWillInit", std::move(serviceName)) {}
};

class ServiceDidInit final : public ServiceStatus {
public:
    explicit ServiceDidInit(std::string serviceName) : ServiceStatus("ServiceDidInit", std::move(serviceName)) {}
};

class ServiceFailedInit final : public ServiceStatus {
public:
    explicit ServiceFailedInit(std::string serviceName) : ServiceStatus("ServiceFailedInit", std::move(serviceName)) {}
};

}  // namespace Quenmark
