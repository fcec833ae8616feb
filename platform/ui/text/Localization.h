#pragma once
// The view layer's localization hook. Texts marked for localization are passed, as a key held in a
// `TextBuilder`, to the one registered callback, which returns the text to show. Without a
// callback the key itself is shown. The game registers its callback once at start-up.

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/text/TextBuilder.h"

namespace hm::ui {

class Localization {
public:
    using Callback = std::function<std::string(const TextBuilder& key)>;

    static void SetCallback(Callback callback);
    static bool HasCallback();
    // The callback's text for `key`; `key` unchanged when no callback is set.
    static std::string Localize(std::string_view key);
    // Back to no callback (tests).
    static void Reset();
};

}  // namespace hm::ui
