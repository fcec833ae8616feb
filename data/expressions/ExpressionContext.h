#pragma once
// The named variables a formula may read. Each variable is a callback run at every evaluation,
// so a compiled formula always sees the current value. A context may have a parent whose
// variables it also offers (its own win). Compiling copies the callbacks it needs, so a
// compiled expression does not depend on the context staying alive.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/expressions/ExpressionException.h"

namespace Velloran::ExpressionParser {

template <typename T>
class ExpressionContext {
public:
    using Variable = std::function<T()>;

    explicit ExpressionContext(const ExpressionContext* parent = nullptr) : parent_(parent) {}

    // Throws `ExpressionException` "Variable <name> already registered" when this context (not
    // its parent) has the name already.
    void RegisterVariable(std::string name, Variable variable) {
        if (FindOwn(name)) throw ExpressionException("Variable " + name + " already registered");
        variables_.emplace_back(std::move(name), std::move(variable));
    }

    // The variable of that name here or in a parent; nullptr when there is none.
    const Variable* FindVariable(std::string_view name) const {
        for (const ExpressionContext* context = this; context; context = context->parent_)
            if (const Variable* found = context->FindOwn(name)) return found;
        return nullptr;
    }

    const ExpressionContext* Parent() const { return parent_; }

private:
    const Variable* FindOwn(std::string_view name) const {
        for (const auto& [own, variable] : variables_)
            if (own == name) return &variable;
        return nullptr;
    }

    const ExpressionContext* parent_;
    std::vector<std::pair<std::string, Variable>> variables_;  // a handful at most: a list beats a map
};

}  // namespace Velloran::ExpressionParser
