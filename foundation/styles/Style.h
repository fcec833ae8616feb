#pragma once
// A style: an ordered table of named presets for one visual property of one target (a button's
// colour for "Default" or "Completed", a tab's sprite, a label's text key, a badge shown or not).
// Views switch presets by name; applicators and compose styles do it from bindings.
//
// `Apply(name, link)`: a disabled style ignores the call. With `link` false the whole apply runs
// untracked; with `link` true the reactive reads made while applying belong to the running
// computation (an applicator's reaction re-applies when they change). Views of the game screens
// pass false; applicators and compose styles pass true.
//
// Styles never throw: a name not in the table logs "No style with name 'N' at 'obj'" and applies
// preset 0; a bad index logs "No style with index 'I' at 'obj'". `obj` is the name of the
// object the style sits on (for styles of a view template, the node that declares the slot).
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace Velloran::StyleComponents {

class Style {
public:
    explicit Style(std::string objectName = {}) : objectName_(std::move(objectName)) {}
    virtual ~Style() = default;
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    // The preset names, in order.
    virtual const std::vector<std::string>& StyleNames() const = 0;
    // Applies the preset at that index.
    virtual void Apply(int styleIndex) = 0;
    // Applies the first preset of exactly that name (case-sensitive); see the header comment.
    void Apply(std::string_view styleName, bool link);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& ObjectName() const { return objectName_; }
    void SetObjectName(std::string name) { objectName_ = std::move(name); }

protected:
    // "No style with index '{0}' at '{1}'"
    void LogBadIndex(int styleIndex) const;

private:
    std::string objectName_;
    bool enabled_ = true;
};

}  // namespace Velloran::StyleComponents
