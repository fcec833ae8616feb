/*
 * Counts the frames in a row spent on the consent step, starting over at any other step, and
 * writes its message once.
 */
#include "app/ConsentWaitNotice.h"

#include <ostream>

namespace hm::app {

void ConsentWaitNotice::AfterFrame(std::string_view bootStep) {
    if (told_) return;
    waiting_ = bootStep == kConsentStep ? waiting_ + 1 : 0;
    if (waiting_ < kFrames) return;
    out_ << "hollowmere: waiting at the consent screen for " << kFrames
         << " frames; answer it with --input FILE (see README)" << std::endl;
    told_ = true;
}

}  // namespace hm::app
