#pragma once
// A game-data table of rows of type T, with its variants and its read view.
//
// Each row type has one concrete table that derives from this and returns the row's `key` in
// `SelectKey`, and copies itself in `CopyAsset`:
//
//   class ProductDataTable final : public TabrelTable<ProductDef> {
//   public:
//       const std::string& SelectKey(const ProductDef& row) const override { return row.key; }
//   protected:
//       std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<ProductDataTable>(*this);
//       }
//   };
//
// Readers go through `Api`: `SelfApi()` views this table, `VariantApi()` the variant that the
// variant global names right now. Key lookups are linear scans that take the first match; readers
// that look up often build their own dictionary. Rows are handed out as copies.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/tabrel/IVariantNameSource.h"
#include "data/tabrel/TabrelTableBase.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

template <typename T>
class TabrelTable : public TabrelTableBase {
public:
    using Row = T;

    // One entry of the variant list. `variant` is null when the reference is missing.
    struct TableVariant {
        TabrelTableBase* variant = nullptr;
        bool IsCustomSheetVariant = false;
    };

    // The read view: cheap to copy, holds only the table it reads.
    class Api {
    public:
        explicit Api(const TabrelTable* table) : table_(table) {}

        // The viewed table's rows in asset order: the live list, not a copy.
        const std::vector<T>& Items() const { return table_->items_; }
        const std::string& SelectKey(const T& row) const { return table_->SelectKey(row); }
        // True and a copy of the first row whose key equals `key` exactly; false and the default
        // row when none has it.
        bool TryGetValue(std::string_view key, T& row) const {
            for (const T& item : table_->items_) {
                if (table_->SelectKey(item) == key) {
                    row = item;
                    return true;
                }
            }
            row = T{};
            return false;
        }
        const TabrelTable& Table() const { return *table_; }

    private:
        const TabrelTable* table_;
    };

    // A view of this table, ignoring variants.
    Api SelfApi() const { return Api(this); }

    // A view of the variant the variant global names, or of this table. Evaluated afresh on every
    // call: with no variant global, or a global that holds no value, or no entry whose variant
    // name equals the value exactly, this table; otherwise the first matching entry's table. Only
    // this table's list is consulted. Throws InvalidOperationException when the matching table
    // holds rows of another type.
    Api VariantApi() const {
        if (variantName_ == nullptr) return Api(this);
        const std::optional<std::string> value = variantName_->CurrentVariantName();
        if (!value) return Api(this);
        for (const TableVariant& entry : variants_) {
            if (entry.variant == nullptr || entry.variant->VariantName() != *value) continue;
            const auto* table = dynamic_cast<const TabrelTable*>(entry.variant);
            if (table == nullptr) {
                throw hm::core::InvalidOperationException("Variant '" + entry.variant->name() + "' of table '" +
                                                          name() + "' holds rows of another type");
            }
            return Api(table);
        }
        return Api(this);
    }

    // The row's key; the concrete table returns its `key` field.
    virtual const std::string& SelectKey(const T& row) const = 0;
    // The default row: every field zero, empty or absent.
    virtual T CreateItem() const { return T{}; }

    // ---- Variant list ----
    const IVariantNameSource* VariantGlobal() const { return variantName_; }
    void SetVariantGlobal(const IVariantNameSource* global) { variantName_ = global; }
    const std::vector<TableVariant>& Variants() const { return variants_; }
    std::vector<TableVariant>& MutableVariants() { return variants_; }
    // Some entry's table is missing.
    bool HasInvalidVariants() const {
        for (const TableVariant& entry : variants_) {
            if (entry.variant == nullptr) return true;
        }
        return false;
    }
    // Valid when this is a variant, or `global` is set, or there are no variants; otherwise false
    // with the error "Variant Value is required".
    bool ValidateVariantName(const IVariantNameSource* global, std::string& error) const {
        if (IsVariant() || global != nullptr || variants_.empty()) {
            error.clear();
            return true;
        }
        error = "Variant Value is required";
        return false;
    }

    // ---- Rows ----
    const std::vector<T>& Items() const { return items_; }
    std::vector<T>& MutableItems() { return items_; }

    TabrelEnumerator<std::string> EnumerateKeys() const override {
        return TabrelEnumerator<std::string>([this, index = size_t{0}](std::string& key) mutable {
            if (index >= items_.size()) return false;
            key = SelectKey(items_[index++]);
            return true;
        });
    }
    std::any CreateBoxedItem() const override { return std::any(CreateItem()); }
    std::any GetBoxedItem(std::string_view key) const override {
        for (const T& item : items_) {
            if (SelectKey(item) == key) return std::any(item);
        }
        return {};
    }
    void SetBoxedItem(std::string_view key, const std::any& item) override {
        const T& row = std::any_cast<const T&>(item);
        for (T& existing : items_) {
            if (SelectKey(existing) == key) {
                existing = row;
                return;
            }
        }
        items_.push_back(row);
    }
    TabrelEnumerator<TabrelTableBase*> EnumerateVariants() const override {
        const bool isVariant = IsVariant();
        return TabrelEnumerator<TabrelTableBase*>(
            [this, isVariant, index = size_t{0}](TabrelTableBase*& table) mutable {
                if (isVariant) return false;
                while (index < variants_.size()) {
                    TabrelTableBase* next = variants_[index++].variant;
                    if (next != nullptr) {
                        table = next;
                        return true;
                    }
                }
                return false;
            });
    }
    // The base copy, then with no variant global, no variants and no rows.
    std::unique_ptr<TabrelTableBase> CreateVariant() override {
        std::unique_ptr<TabrelTableBase> copy = TabrelTableBase::CreateVariant();
        auto& table = static_cast<TabrelTable&>(*copy);
        table.variantName_ = nullptr;
        table.variants_.clear();
        table.items_.clear();
        return copy;
    }
    void Clear() override { items_.clear(); }

protected:
    TabrelTable() = default;
    TabrelTable(const TabrelTable&) = default;

private:
    const IVariantNameSource* variantName_ = nullptr;
    std::vector<TableVariant> variants_;
    std::vector<T> items_;
};

}  // namespace Skerrow::TabrelEditorV2
