#pragma once
// Applicators apply a style from data binding: `Link(lifetime)` applies at once inside a
// reaction and again at the next reactive recompute whenever a value read while applying
// changed (the style is applied with `link` true, so its reads count), until the lifetime ends.
//
//   DefaultStyleApplicator badge{.target = &styles.Get("Badge"), .objectName = "Badge"};
//   badge.Link(lifetime);
//   StyleApplicator tab{.source = [&] { return selectedTab.Value(); }, .target = &styles.Get("Tab")};
//   tab.Link(lifetime);
//
// Without a target they log "Null applicator target at 'obj'" and apply nothing. Targets are not
// owned; an applicator must not be moved once linked.

#include <functional>
#include <string>

#include "foundation/styles/Style.h"
#include "platform/reactive/Lifetime.h"

namespace Velloran::StyleComponents {

// Applies a fixed preset name (default "Default").
struct DefaultStyleApplicator {
    Style* target = nullptr;
    std::string styleName = "Default";
    std::string objectName{};  // the applicator's object, for the log

    void Apply() const;
    void Link(hm::reactive::Lifetime lifetime) const;
};

// Applies the preset named by its source's current text.
struct StyleApplicator {
    std::function<std::string()> source{};
    Style* target = nullptr;
    std::string objectName{};

    void Apply() const;
    void Link(hm::reactive::Lifetime lifetime) const;
};

}  // namespace Velloran::StyleComponents
