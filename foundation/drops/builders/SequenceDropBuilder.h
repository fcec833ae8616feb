#pragma once
// Builds `SequenceDropDefinition`s: builds every element that has a drop now (each with its side
// effects, such as bag counters moving) and returns them in turn. The turn is one in-memory index
// shared by every sequence definition, from 0 at every start of the game.

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/SequenceDropDefinition.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

class SequenceDropBuilder : public Velloran::DropSystem::DropBuilder<SequenceDropDefinition> {
public:
    explicit SequenceDropBuilder(Velloran::DropSystem::DropController& controller) : controller_(controller) {}

    int DropIndex() const { return dropIndex_; }

protected:
    bool HasDrop(const SequenceDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const SequenceDropDefinition& definition) override;

private:
    Velloran::DropSystem::DropController& controller_;
    int dropIndex_ = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
