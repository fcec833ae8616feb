/*
 * Keeps one callback for the whole program in a function-local static that the four public
 * functions share through CurrentCallback().
 */
#include "platform/ui/text/Localization.h"

#include <utility>

namespace hm::ui {
namespace {

Localization::Callback& CurrentCallback() {
    // Created on first use, so a callback can be set even while other globals are still being
    // initialised.
    static Localization::Callback callback;
    return callback;
}

}  // namespace

void Localization::SetCallback(Callback callback) { CurrentCallback() = std::move(callback); }

bool Localization::HasCallback() { return static_cast<bool>(CurrentCallback()); }

std::string Localization::Localize(std::string_view key) {
    const Callback& callback = CurrentCallback();
    if (!callback) return std::string(key);
    return callback(TextBuilder(key));
}

void Localization::Reset() { CurrentCallback() = nullptr; }

}  // namespace hm::ui
