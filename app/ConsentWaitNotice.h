#pragma once
// Tells whoever runs the game headless, once, that the boot has been waiting at the consent
// screen for `kFrames` frames in a row: without --input nothing will ever answer it.
//
//   ConsentWaitNotice notice(std::cerr);
//   ... after every frame: notice.AfterFrame(boot ? boot->CurrentStep() : "");

#include <iosfwd>
#include <string_view>

#include "boot/BootLoader.h"

namespace hm::app {

class ConsentWaitNotice {
public:
    // The boot's step while its consent screen waits for an answer.
    static constexpr std::string_view kConsentStep = BWK::Hollowmere::Scripts::Legacy::BootLoader::kConsentScreenStep;
    static constexpr long long kFrames = 600;

    explicit ConsentWaitNotice(std::ostream& out) : out_(out) {}

    // `bootStep` is the boot's current step after the frame (empty when there is no boot or it
    // no longer runs).
    void AfterFrame(std::string_view bootStep);
    bool Told() const { return told_; }

private:
    std::ostream& out_;
    long long waiting_ = 0;
    bool told_ = false;
};

}  // namespace hm::app
