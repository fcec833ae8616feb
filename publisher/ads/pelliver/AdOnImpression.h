/*
 * Carries the network's figures for an impression as a plain record: the mediator fills the public
 * fields, and WriteFields copies them into the event's JSON.
 */
#pragma once
// One paid advert impression, as the ad network reports it (ad_on_impression on the bus).

#include <string>

#include "publisher/core/events/Event.h"

namespace Quenmark {

class AdOnImpression final : public Event {
public:
    AdOnImpression() : Event("AdOnImpression") {}

    std::string AuctionId;
    std::string AdUnit;
    std::string Country;
    std::string Ab;
    std::string SegmentName;
    std::string Placement;
    std::string AdNetwork;
    std::string InstanceName;
    std::string InstanceId;
    double Revenue = 0;  // US dollars
    std::string Precision;
    double LifetimeRevenue = 0;  // US dollars
    std::string EncryptedCPM;

protected:
    // An ordered_json keeps insertion order, so the fields come out in the order of these lines.
    // Each one is written even when it is empty or 0. A new member must be added here too, or it
    // never reaches the output.
    void WriteFields(nlohmann::ordered_json& fields) const override {
        fields["AuctionId"] = AuctionId;
        fields["AdUnit"] = AdUnit;
        fields["Country"] = Country;
        fields["Ab"] = Ab;
        fields["SegmentName"] = SegmentName;
        fields["Placement"] = Placement;
        fields["AdNetwork"] = AdNetwork;
        fields["InstanceName"] = InstanceName;
        fields["InstanceId"] = InstanceId;
        fields["Revenue"] = Revenue;
        fields["Precision"] = Precision;
        fields["LifetimeRevenue"] = LifetimeRevenue;
        fields["EncryptedCPM"] = EncryptedCPM;
    }
};

}  // namespace Quenmark
