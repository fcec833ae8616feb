#pragma once
// The typed styles. C++ cannot overload a class name by its template arguments, so the two
// generic layers are named for what they add:
// - `StyleOf<TTarget, TValue>`: a target and its own preset arrays (`styleNames`, `styleValues`;
//   value i belongs to name i). Applying index i puts value i on the target; without a target it
//   logs "Style target is null on 'obj'", and an index with no value logs the bad-index error and
//   changes nothing (so a name past the last value applies nothing).
// - `AssetStyleOf<TTarget, TValue, TAsset>`: adds `asset`; when set, its names and values
//   replace the style's own arrays entirely.
// Concrete styles implement `Apply(target, value)`. The target is not owned: whoever builds the
// style (a view, `ViewStyleSet`) keeps it alive as long as the style.

#include <memory>
#include <string>
#include <vector>

#include "foundation/styles/Style.h"
#include "platform/core/Log.h"

namespace Velloran::StyleComponents {

template <class TTarget, class TValue>
class StyleOf : public Style {
public:
    using Target = TTarget;
    using Value = TValue;
    using Style::Apply;
    using Style::Style;

    TTarget* target = nullptr;
    std::vector<std::string> styleNames;
    std::vector<TValue> styleValues;

    const std::vector<std::string>& StyleNames() const override { return styleNames; }
    // Puts the value on the target.
    virtual void Apply(TTarget& target, const TValue& value) = 0;
    // The value at the index; false (and a zero value) outside the values.
    virtual bool TryGetStyleValue(int styleIndex, TValue& value) const {
        return TryGet(styleValues, styleIndex, value);
    }

    void Apply(int styleIndex) override {
        if (target == nullptr) {
            hm::core::Log::Error("Style target is null on '" + ObjectName() + "'");
            return;
        }
        TValue value{};
        if (!TryGetStyleValue(styleIndex, value)) {
            LogBadIndex(styleIndex);
            return;
        }
        Apply(*target, value);
    }

protected:
    static bool TryGet(const std::vector<TValue>& values, int index, TValue& value) {
        if (index < 0 || static_cast<size_t>(index) >= values.size()) {
            value = TValue{};
            return false;
        }
        value = values[static_cast<size_t>(index)];
        return true;
    }
};

template <class TTarget, class TValue, class TAsset>
class AssetStyleOf : public StyleOf<TTarget, TValue> {
public:
    using Base = StyleOf<TTarget, TValue>;
    using Base::Apply;
    using Base::Base;

    std::shared_ptr<const TAsset> asset;

    const std::vector<std::string>& StyleNames() const override {
        return asset ? asset->StyleNames() : this->styleNames;
    }
    bool TryGetStyleValue(int styleIndex, TValue& value) const override {
        return Base::TryGet(asset ? asset->StyleValues() : this->styleValues, styleIndex, value);
    }
};

}  // namespace Velloran::StyleComponents
