/*
 * Builds flag models that evaluate an expression and mirror its bool form into a global variable
 * through a reaction.
 */
#include "meta/world/Flags.h"

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Flags {

FlagModel::FlagModel(hm::reactive::Lifetime lifetime, const FlagDef& row, std::int32_t index)
    : BaseModel(lifetime, row.key, index), def_(row) {
    // Must come before the reaction is created, as its first run already writes through this
    // pointer.
    if (def_.boolValue == nullptr)
        throw hm::core::InvalidOperationException("Flag '" + def_.key + "' has no boolValue variable");
    sync_ = hm::reactive::Reaction::Create(
        std::move(lifetime), [this] { return def_.expression.BoolValue(); },
        [this](const bool& value) { def_.boolValue->SetValue(value); }, "FlagModel." + Key() + ".boolValue sync");
}

// Reads the expression, not the mirrored variable, which may lag until the next reactive update.
bool FlagModel::BoolValue() const {
    return boolValue_.Get(*this, kTypeName, "BoolValue", [this] { return def_.expression.BoolValue(); });
}

// Evaluates the expression's own int form instead of converting BoolValue.
std::int32_t FlagModel::IntValue() const {
    return intValue_.Get(*this, kTypeName, "IntValue", [this] { return def_.expression.IntValue(); });
}

float FlagModel::FloatValue() const {
    return floatValue_.Get(*this, kTypeName, "FloatValue", [this] { return def_.expression.FloatValue(); });
}

}  // namespace BWK::Hollowmere::ECS::Code::Flags
