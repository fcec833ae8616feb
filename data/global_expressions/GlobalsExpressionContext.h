#pragma once
// An expression context over global variables: every bool, int and float entry becomes a
// variable of its name whose value is read from its global at each evaluation (true as 1,
// false as 0, ints as floats). Registration order: booleans, integers, floats, each in array
// order; a name used twice (also across the arrays) fails the build with "Variable <name>
// already registered".
//
// Written over the variable kinds, which need only a `Value()` reader: the game instantiates it
// with its global-variable kinds,
//   using GlobalsExpressionContext = BasicGlobalsExpressionContext<GlobalVariableBool,
//                                                                  GlobalVariableInt,
//                                                                  GlobalVariableFloat>;
// and tests with stand-ins. Because each read goes through the variable's `Value()`, an
// evaluation inside a reactive computation depends on the globals it read.

#include <memory>
#include <string>
#include <vector>

#include "data/global_expressions/ExpressionContext.h"
#include "platform/core/Exceptions.h"

namespace Code {

template <typename TBoolVariable, typename TIntVariable, typename TFloatVariable>
class BasicGlobalsExpressionContext : public ExpressionContext {
public:
    struct BoolEntry {
        std::string name;
        TBoolVariable* value = nullptr;
        float GetValue() const { return value->Value() ? 1.0f : 0.0f; }
    };
    struct IntEntry {
        std::string name;
        TIntVariable* value = nullptr;
        float GetValue() const { return static_cast<float>(value->Value()); }
    };
    struct FloatEntry {
        std::string name;
        TFloatVariable* value = nullptr;
        float GetValue() const { return value->Value(); }
    };

    std::vector<BoolEntry> booleans;
    std::vector<IntEntry> integers;
    std::vector<FloatEntry> floats;

protected:
    std::unique_ptr<FloatContext> CreateContext() const override {
        auto context = std::make_unique<FloatContext>();
        Register(*context, booleans);
        Register(*context, integers);
        Register(*context, floats);
        return context;
    }

private:
    template <typename TEntry>
    static void Register(FloatContext& context, const std::vector<TEntry>& entries) {
        for (const TEntry& entry : entries) {
            // A missing reference would only fail later, on a read; name it now.
            if (!entry.value)
                throw hm::core::InvalidOperationException("Expression context entry '" + entry.name +
                                                          "' has no global variable");
            context.RegisterVariable(entry.name, [entry] { return entry.GetValue(); });
        }
    }
};

}  // namespace Code
