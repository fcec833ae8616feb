#pragma once
// The publisher kit's audience-network setting. The network itself is not part of this
// platform's build, so the flag is only kept (and read by tests).

namespace Quenmark {

class NovrelSettings {
public:
    static void SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled);
    static bool AdvertiserTrackingEnabled();
    static void ResetForTests();
};

}  // namespace Quenmark
