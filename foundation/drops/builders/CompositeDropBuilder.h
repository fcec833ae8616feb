#pragma once
// Builds `CompositeDropDefinition`s: the controller's answer for the wrapped definition. A missing
// one is the controller's ArgumentNullException "definition".

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/CompositeDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

class CompositeDropBuilder : public DropBuilder<CompositeDropDefinition> {
public:
    explicit CompositeDropBuilder(DropController& controller) : controller_(controller) {}

protected:
    bool HasDrop(const CompositeDropDefinition& definition) override {
        return controller_.HasDrop(definition.drop.get());
    }
    Drop Build(const CompositeDropDefinition& definition) override {
        return controller_.BuildDrop(definition.drop.get());
    }

private:
    DropController& controller_;
};

}  // namespace Velloran::DropSystem::DropBuilders
