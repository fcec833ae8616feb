#pragma once
// The device's number culture, as far as the game's display texts read it: the decimal separator
// of fixed-point texts such as "1,23K". Saved texts never use it; they are culture-neutral.
//
// The current culture is one process-wide setting, the invariant culture until someone sets
// another (a device setting, or a test with `ScopedCulture`). Main thread only.

#include <string>

namespace hm::core {

struct Culture {
    std::string name;                         // "" for the invariant culture, e.g. "de-DE"
    std::string numberDecimalSeparator = ".";

    static const Culture& Invariant();
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    // Back to the invariant culture.
    static void ResetCurrent();
};

// Sets the current culture for a scope and restores the previous one.
class ScopedCulture {
public:
    explicit ScopedCulture(const Culture& culture);
    ~ScopedCulture();
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    Culture saved_;
};

}  // namespace hm::core
