#pragma once
// Leaf definitions, builders and handlers for the drop tests: a definition that yields a fixed
// drop while it is available, and a handler that records what it opened.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/IDropHandler.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/assets/AssetReader.h"

namespace Velloran::DropSystem {
// Test failures show drops as text.
inline void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.ToString(); }
}  // namespace Velloran::DropSystem

namespace Velloran::DropSystem::Testing {

// An asset kind of its own: yields `drop` while `available`.
class FixedDropDefinition : public ScriptableDropDefinition {
public:
    explicit FixedDropDefinition(Drop d = Drop::Int("hard_currency", "Gems", 1), std::string name = "Fixed")
        : drop(std::move(d)) {
        SetName(std::move(name));
    }
    Drop drop;
    mutable bool available = true;

    // {"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "hard_currency", "itemKey": "Gems",
    // "amount": 5}
    static std::shared_ptr<FixedDropDefinition> Read(const hm::engine::AssetReader& reader) {
        return std::make_shared<FixedDropDefinition>(
            Drop::Int(reader.String("itemType"), reader.String("itemKey"), reader.Int("amount")), "");
    }
};

class FixedDropBuilder : public DropBuilder<FixedDropDefinition> {
public:
    int hasDropCalls = 0;
    int buildCalls = 0;

protected:
    bool HasDrop(const FixedDropDefinition& definition) override {
        ++hasDropCalls;
        return definition.available;
    }
    Drop Build(const FixedDropDefinition& definition) override {
        ++buildCalls;
        return definition.drop;
    }
};

struct OpenedDrop {
    Drop drop;
    DropSourceType sourceType;
    std::string sourceName;
    std::optional<std::string> sourceKey;
    std::string handler;
};

// Accepts one item type and writes every drop it opens to a shared journal.
class RecordingHandler : public IDropHandler {
public:
    RecordingHandler(std::string itemType, std::vector<OpenedDrop>& journal, std::string name = "")
        : itemType_(std::move(itemType)), journal_(journal), name_(name.empty() ? itemType_ : std::move(name)) {}

    int canOpenCalls = 0;
    // The item keys it can open; empty: any.
    std::vector<std::string> knownKeys;

    bool CanOpenDrop(const Drop& drop) override {
        ++canOpenCalls;
        return drop.ItemTypeIs(itemType_);
    }
    void CheckDrop(const Drop& drop) const override {
        if (knownKeys.empty()) return;
        for (const std::string& key : knownKeys)
            if (drop.ItemKey() == key) return;
        throw hm::core::KeyNotFoundException("No " + itemType_ + " '" + drop.ItemKey() + "'");
    }
    void OpenDrop(const Drop& drop, DropSourceType sourceType, const std::string& sourceName,
                  const std::optional<std::string>& sourceKey) override {
        journal_.push_back({drop, sourceType, sourceName, sourceKey, name_});
    }

private:
    std::string itemType_;
    std::vector<OpenedDrop>& journal_;
    std::string name_;
};

// The message of the `TException` that `call` throws; "<no error>" when it throws none.
template <class TException>
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TException& e) {
        return e.what();
    }
    return "<no error>";
}

inline std::shared_ptr<FixedDropDefinition> Fixed(Drop drop, std::string name = "Fixed") {
    return std::make_shared<FixedDropDefinition>(std::move(drop), std::move(name));
}

}  // namespace Velloran::DropSystem::Testing
