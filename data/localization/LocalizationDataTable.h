#pragma once
// The localization table: every player-facing text by key. Always read as the table itself
// (variants ignored), so texts never vary by A/B variant.

#include <memory>
#include <string>
#include <string_view>

#include "data/localization/LocalizationDefComponent.h"
#include "data/tabrel/TabrelTable.h"

namespace BWK::Foundation::Scripts::Styles {

class LocalizationDataTable final : public Skerrow::TabrelEditorV2::TabrelTable<LocalizationDefComponent> {
public:
    const std::string& SelectKey(const LocalizationDefComponent& row) const override { return row.key; }

    // True and a copy of the first row of this table whose key equals `key` exactly (a row
    // without key matches only the empty key); false and an empty row otherwise.
    bool TryGetValue(std::string_view key, LocalizationDefComponent& row) const {
        return SelfApi().TryGetValue(key, row);
    }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override {
        return std::make_unique<LocalizationDataTable>(*this);
    }
};

}  // namespace BWK::Foundation::Scripts::Styles
