#pragma once
// A game-data table asset, whatever its row type: its asset name, the variant naming derived
// from that name, and the settings of the spreadsheet editing tool.
//
// Variant naming: an asset whose name holds both a "[" and a "]" is a variant; "B [Units]" is
// variant "B" of the sheet "Units". Tables are read-only data for the whole run; the mutators
// below exist for the asset loader and for tools.
//
// A table refers to other tables (its base table, its variants) without owning them: whoever
// loaded the assets (TabrelTableSet, the asset system) keeps them alive for the run.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelEnumerator.h"
#include "data/tabrel/TabrelField.h"

namespace Skerrow::TabrelEditorV2 {

class TabrelTableBase {
public:
    // A per-row field override of a variant, written and applied by the editing tool.
    struct ItemOverride {
        std::string key{};   // the row key
        std::string name{};  // the field
        std::string type{};  // the field's type name
        std::vector<std::string> value{};

        static constexpr auto TabrelFields() {
            return std::tuple{TabrelField("key", &ItemOverride::key), TabrelField("name", &ItemOverride::name),
                              TabrelField("type", &ItemOverride::type), TabrelField("value", &ItemOverride::value)};
        }
    };

    virtual ~TabrelTableBase() = default;
    TabrelTableBase& operator=(const TabrelTableBase&) = delete;

    // ---- Asset name and variant naming ----
    const std::string& name() const { return name_; }
    const std::string& DebugName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The name contains "[" and "]", anywhere and in any order.
    bool IsVariant() const;
    // Empty for a non-variant; else the text before the first "[", trimmed of white space.
    std::string VariantName() const;
    // The custom sheet name when set; else the asset name of a non-variant; else the text between
    // the first "[" and the first "]" after it. Throws ArgumentOutOfRangeException for a variant
    // name with no "]" after its "[" (only the editing tool asks for it).
    std::string SheetName() const;

    // ---- Editing-tool settings ----
    const std::string& GlobalsClassName() const { return globalsClassName_; }
    bool IsCustomSheetVariant() const { return isCustomSheetVariant_; }
    // For a variant: the table it was created from; else null.
    TabrelTableBase* BaseTable() const { return baseTable_; }
    const std::vector<ItemOverride>& EnumerateOverrides() const { return overrides_; }

    void SetGlobalsClassName(std::string value) { globalsClassName_ = std::move(value); }
    void SetCustomSheetName(bool isCustom, std::string customName) {
        isCustomSheetName_ = isCustom;
        customSheetName_ = std::move(customName);
    }
    void SetIsCustomSheetVariant(bool value) { isCustomSheetVariant_ = value; }
    void SetBaseTable(TabrelTableBase* table) { baseTable_ = table; }
    std::vector<ItemOverride>& MutableOverrides() { return overrides_; }

    // Hand this table to the editing tool's hook of the same name; nothing without the tool.
    void LoadTable();
    void UploadTable();
    void ApplyOverrides();
    // The tool's settings asset is not part of the game, so uploads are never allowed here.
    static bool IsTableUploadAllowed() { return false; }

    // ---- Rows and variants, untyped (for the editing tool) ----
    // Row keys in row order, computed one at a time.
    virtual TabrelEnumerator<std::string> EnumerateKeys() const = 0;
    // A default row (every field zero, empty or absent) as an untyped value.
    virtual std::any CreateBoxedItem() const = 0;
    // A copy of the first row with that key; an empty std::any when no row has it.
    virtual std::any GetBoxedItem(std::string_view key) const = 0;
    // Replaces the first row with that key, or appends the row when none has it. Throws
    // std::bad_any_cast when `item` is not a row of this table.
    virtual void SetBoxedItem(std::string_view key, const std::any& item) = 0;
    // A variant yields nothing; a base table its variant tables in list order, skipping entries
    // whose table is missing.
    virtual TabrelEnumerator<TabrelTableBase*> EnumerateVariants() const = 0;
    // A copy of this asset that names this table as its base and has no overrides; unnamed.
    virtual std::unique_ptr<TabrelTableBase> CreateVariant();
    // Removes every row.
    virtual void Clear() = 0;

protected:
    TabrelTableBase() = default;
    // The engine's object copy, used by CreateVariant.
    TabrelTableBase(const TabrelTableBase&) = default;
    // A copy of the whole asset, of its concrete type.
    virtual std::unique_ptr<TabrelTableBase> CopyAsset() const = 0;

private:
    std::string name_;
    std::string globalsClassName_;
    bool isCustomSheetName_ = false;
    std::string customSheetName_;
    bool isCustomSheetVariant_ = false;
    TabrelTableBase* baseTable_ = nullptr;
    std::vector<ItemOverride> overrides_;
};

}  // namespace Skerrow::TabrelEditorV2
