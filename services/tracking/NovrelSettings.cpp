/*
 * Keeps one process-wide flag, false until set, in a function-local static that the setter, the
 * getter and the reset all share.
 */
#include "services/tracking/NovrelSettings.h"

namespace Quenmark {

namespace {
bool& Flag() {
    static bool enabled = false;
    return enabled;
}
}  // namespace

void NovrelSettings::SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled) {
    Flag() = advertiserTrackingEnabled;
}
bool NovrelSettings::AdvertiserTrackingEnabled() { return Flag(); }
void NovrelSettings::ResetForTests() { Flag() = false; }

}  // namespace Quenmark
