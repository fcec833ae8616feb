/*
 * Holds the process-wide culture in a function-local static that starts as a copy of the invariant
 * one.
 */
#include "platform/core/Culture.h"

namespace hm::core {
namespace {

Culture& CurrentCulture() {
    static Culture current = Culture::Invariant();
    return current;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{};
    return invariant;
}

const Culture& Culture::Current() { return CurrentCulture(); }
void Culture::SetCurrent(const Culture& culture) { CurrentCulture() = culture; }
void Culture::ResetCurrent() { CurrentCulture() = Invariant(); }

// Saves a copy, since Current() returns a reference to the very object SetCurrent overwrites.
ScopedCulture::ScopedCulture(const Culture& culture) : saved_(Culture::Current()) { Culture::SetCurrent(culture); }
ScopedCulture::~ScopedCulture() { Culture::SetCurrent(saved_); }

}  // namespace hm::core
