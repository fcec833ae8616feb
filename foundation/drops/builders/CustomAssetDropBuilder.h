#pragma once
// Builds `CustomAssetDropDefinition`s: the controller's answer for the referenced asset. A missing
// one is the controller's ArgumentNullException "definition".

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/CustomAssetDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

class CustomAssetDropBuilder : public DropBuilder<CustomAssetDropDefinition> {
public:
    explicit CustomAssetDropBuilder(DropController& controller) : controller_(controller) {}

protected:
    bool HasDrop(const CustomAssetDropDefinition& definition) override {
        return controller_.HasDrop(definition.drop.get());
    }
    Drop Build(const CustomAssetDropDefinition& definition) override {
        return controller_.BuildDrop(definition.drop.get());
    }

private:
    DropController& controller_;
};

}  // namespace Velloran::DropSystem::DropBuilders
