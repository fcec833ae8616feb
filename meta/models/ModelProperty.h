#pragma once
// One computed property of a model, created on its first read:
//
//   float Damage() const {
//       return damage_.Get(*this, kTypeName, "Damage", [this] { ... });   // the formula
//   }
//   ModelProperty<float> damage_;
//
// The computed value is owned by the model's lifetime, is not kept alive, and carries the debug
// name "<type name>::<member>" ("BWK.Hollowmere.ECS.Code.Units.UnitModel::Damage"). A warm read
// is a pointer test plus the computed value's cached read: no allocation, no formula. Reading
// inside another computed value or a view makes the reader follow the property. The formula
// must read only what lives as long as the model.

#include <string>
#include <string_view>
#include <utility>

#include "platform/reactive/Computed.h"
#include "platform/reactive/Lifetime.h"

namespace BWK::Hollowmere::ECS::Code::Models {

template <class T>
class ModelProperty {
public:
    template <class TFormula>
    const T& Get(const hm::reactive::ILifetimeScope& owner, std::string_view typeName, std::string_view member,
                 TFormula&& formula) const {
        if (computed_.IsEmpty()) [[unlikely]] {
            std::string debugName;
            debugName.reserve(typeName.size() + 2 + member.size());
            debugName.append(typeName).append("::").append(member);
            computed_ = hm::reactive::Computed<T>(owner.Lifetime(), std::forward<TFormula>(formula), std::move(debugName));
        }
        return computed_.Value();
    }

    // Empty until the first read.
    const hm::reactive::Computed<T>& Computed() const { return computed_; }

private:
    mutable hm::reactive::Computed<T> computed_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Models
