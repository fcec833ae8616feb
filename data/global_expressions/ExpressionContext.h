#pragma once
// An expression-context asset: names the variables that the `Expression`s of some rows may use
// (`GlobalsExpressionContext` binds them to global variables). Its float context is built on
// first use by `CreateContext` and kept; a failed build (two entries of one name) leaves it
// unset, so the next read tries again. Expressions compiled against it keep what they read,
// so dropping the context (an edit, `OnValidate`) does not disturb them.

#include <memory>

#include "data/expressions/ExpressionContext.h"

namespace Code {

class ExpressionContext {
public:
    using FloatContext = Velloran::ExpressionParser::ExpressionContext<float>;

    virtual ~ExpressionContext() = default;

    // The editor's edit callback: forgets the built context.
    virtual void OnValidate() { cachedContext.reset(); }

    const FloatContext& Context() {
        if (!cachedContext) cachedContext = CreateContext();
        return *cachedContext;
    }

protected:
    // A new context without parent.
    virtual std::unique_ptr<FloatContext> CreateContext() const = 0;

private:
    std::unique_ptr<FloatContext> cachedContext;
};

// A table whose rows hold expressions names their context (the game reads each row's own).
class IExpressionContextProvider {
public:
    virtual ~IExpressionContextProvider() = default;
    virtual std::shared_ptr<Code::ExpressionContext> ExpressionContext() const = 0;
};

}  // namespace Code
