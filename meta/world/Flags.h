#pragma once
// Flags: named conditions over global variables (assets/tables/Flags.json, type
// "FlagsDataTable"). Each flag keeps a bool global variable equal to its expression, so systems,
// screens and formulas read the condition as an ordinary variable.
//
//   {"key": "Mega_Knight_Enabled",
//    "expression": {"expr": "location_level >= 4", "context": "contexts/Flags"},
//    "boolValue": "globals/MegaKnightEnabled"}
//
// When the table model builds a flag, a reaction named "FlagModel.<key>.boolValue sync" writes
// the expression's value into the variable at once, and again at the reactive toolkit's next
// update (the once-per-frame recompute) after any variable the expression read has changed.
// Nothing else should write the variable. BoolValue / IntValue / FloatValue are computed values
// of the expression (IntValue truncates toward zero).

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/global_expressions/Expression.h"
#include "data/global_expressions/TabrelExpression.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/ModelProperty.h"
#include "meta/models/VariantTableModel.h"
#include "platform/reactive/Reaction.h"

namespace BWK::Hollowmere::ECS::Code::Flags {

struct FlagDef {
    std::string key{};
    ::Code::Expression expression{};
    Skerrow::Globals::GlobalVariableBool* boolValue = nullptr;  // mirrors the expression; required

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &FlagDef::key), TabrelField("expression", &FlagDef::expression),
                          TabrelField("boolValue", &FlagDef::boolValue)};
    }
};

class FlagsDataTable final : public Models::KeyedTabrelTable<FlagDef, FlagsDataTable> {};

class FlagModel final : public Models::BaseModel {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Flags.FlagModel";

    // Starts the sync reaction, which evaluates the expression once now: a flag without its
    // variable, or an expression that cannot be evaluated, throws here.
    FlagModel(hm::reactive::Lifetime lifetime, const FlagDef& row, std::int32_t index);
    ~FlagModel() override { sync_.Dispose(); }

    const FlagDef& Def() const { return def_; }
    bool BoolValue() const;
    std::int32_t IntValue() const;
    float FloatValue() const;

private:
    // The expression compiles lazily on its first read of each form.
    mutable FlagDef def_;
    Models::ModelProperty<bool> boolValue_;
    Models::ModelProperty<std::int32_t> intValue_;
    Models::ModelProperty<float> floatValue_;
    hm::reactive::Reaction sync_;
};

// assets/models/Flags.json:
// {"type": "FlagsModel", "dataTable": {"defaultValue": "tables/Flags", "variant": "globals/AbVariant", "variants": []}}
class FlagsModel final : public Models::VariantTableModel<FlagsDataTable, FlagModel> {
public:
    using VariantTableModel::VariantTableModel;
};

}  // namespace BWK::Hollowmere::ECS::Code::Flags
