#pragma once
// The base of every drop builder: checks the definition's type and hands it on typed.
//
//   class HardCurrencyDropBuilder : public DropBuilder<HardCurrencyDropDefinition> {
//   protected:
//       bool HasDrop(const HardCurrencyDropDefinition&) override { return true; }
//       Drop Build(const HardCurrencyDropDefinition& d) override { return Drop::Int("hard_currency", d.key, d.amount);
//       }
//   };
//
// A null definition throws ArgumentNullException "definition"; one that is not a
// `TDropDefinition` (nor derived from it) throws InvalidOperationException
// "Cannot call '<builder>' handler with '<definition>' definition" (simple type names).

#include <typeindex>

#include "foundation/drops/DropTypeName.h"
#include "foundation/drops/IDropBuilder.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

template <class TDropDefinition>
class DropBuilder : public IDropBuilder {
public:
    std::type_index DropDefinitionType() const override { return typeid(TDropDefinition); }
    bool HasDrop(const IDropDefinition* definition) override { return HasDrop(Typed(definition)); }
    Drop Build(const IDropDefinition* definition) override { return Build(Typed(definition)); }

protected:
    virtual bool HasDrop(const TDropDefinition& definition) = 0;
    virtual Drop Build(const TDropDefinition& definition) = 0;

private:
    const TDropDefinition& Typed(const IDropDefinition* definition) const {
        if (definition == nullptr) throw hm::core::ArgumentNullException("definition");
        const auto* typed = dynamic_cast<const TDropDefinition*>(definition);
        if (typed == nullptr)
            throw hm::core::InvalidOperationException("Cannot call '" + SimpleTypeName(typeid(*this)) +
                                                      "' handler with '" + SimpleTypeName(typeid(*definition)) +
                                                      "' definition");
        return *typed;
    }
};

}  // namespace Velloran::DropSystem
