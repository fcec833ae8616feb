#pragma once
// Builds `IntVariableSelectorDropDefinition`s: the band the variable's current value falls in
// decides the nested definition. No band: no drop (BuildDrop throws NoDropException).

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/IntVariableSelectorDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

class IntVariableSelectorDropBuilder : public DropBuilder<IntVariableSelectorDropDefinition> {
public:
    explicit IntVariableSelectorDropBuilder(DropController& controller) : controller_(controller) {}

protected:
    bool HasDrop(const IntVariableSelectorDropDefinition& definition) override;
    Drop Build(const IntVariableSelectorDropDefinition& definition) override;

private:
    // The last entry whose fromValue is at most the value (the scan never stops early); null for none.
    static const IntVariableSelectorDropDefinition::Entry* Select(const IntVariableSelectorDropDefinition& definition);

    DropController& controller_;
};

}  // namespace Velloran::DropSystem::DropBuilders
