#pragma once
// The four per-level formula lists (see FormulaBaseList.h), each over the shared instance of
// its parser, with the level index as `n`:
//   FormulaFloatList          float       FloatExpressionParser         n = index as a float
//   FormulaIntList            int32       IntExpressionParser           n = index
//   FormulaProtectedIntList   int32       ProtectedIntExpressionParser  n = index (gem-upgrade
//                                                                       prices, card points)
//   FormulaBigDoubleList      BigDouble   BigDoubleExpressionParser     n = index as a big number
// The default constructor leaves the texts to asset data (`SetExpressions`, or
// FormulaListReader.h); the one taking texts evaluates every level before it returns.

#include <string>
#include <utility>
#include <vector>

#include "data/expressions/BigDoubleExpressionParser.h"
#include "data/expressions/FloatExpressionParser.h"
#include "data/expressions/IntExpressionParser.h"
#include "data/expressions/ProtectedIntExpressionParser.h"
#include "data/formulas/FormulaBaseList.h"

namespace Brindlewick::QVF {

template <typename TValue, typename TParser>
class FormulaList : public FormulaBaseList<TValue, TParser> {
public:
    FormulaList() : FormulaBaseList<TValue, TParser>(TParser::Instance()) {}
    explicit FormulaList(std::vector<std::string> texts)
        : FormulaBaseList<TValue, TParser>(TParser::Instance(), std::move(texts)) {
        this->EvaluateAll();
    }

protected:
    TValue Cast(int index) const override { return TValue(index); }
};

class FormulaFloatList final : public FormulaList<float, Velloran::ExpressionParser::FloatExpressionParser> {
public:
    using FormulaList::FormulaList;
};

class FormulaIntList final : public FormulaList<std::int32_t, Velloran::ExpressionParser::IntExpressionParser> {
public:
    using FormulaList::FormulaList;
};

class FormulaProtectedIntList final
    : public FormulaList<std::int32_t, Velloran::ExpressionParser::ProtectedIntExpressionParser> {
public:
    using FormulaList::FormulaList;
};

class FormulaBigDoubleList final
    : public FormulaList<Skerrow::Numeric::BigDouble, Velloran::ExpressionParser::BigDoubleExpressionParser> {
public:
    using FormulaList::FormulaList;
};

}  // namespace Brindlewick::QVF
