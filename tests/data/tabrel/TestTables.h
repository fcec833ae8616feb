/*
 * Provides the row types, tables and variant global that the table tests share. A row lists its
 * members in TabrelFields, and its table names the member that serves as key and knows how to copy
 * itself. The names table exists next to the units table so that tests can mix two row types. The
 * settable global stands in for a variant source and is read by a table whenever it chooses a
 * variant.
 */
#pragma once
// Small row types and tables for the table tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/tabrel/IVariantNameSource.h"
#include "data/tabrel/TabrelTable.h"

namespace Skerrow::TabrelEditorV2::test {

struct Reward {
    std::string currency{};
    int32_t amount = 0;
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("currency", &Reward::currency), TabrelField("amount", &Reward::amount)};
    }
    bool operator==(const Reward&) const = default;
};

struct UnitRow {
    std::string key{};
    int32_t cost = 0;
    float speed = 0;  // world units per second
    bool flying = false;
    std::vector<Reward> rewards{};
    // The strings are the field names used in documents. A name that is not in this tuple is
    // rejected as an unknown field, so a new member has to be added here too.
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("key", &UnitRow::key), TabrelField("cost", &UnitRow::cost),
                          TabrelField("speed", &UnitRow::speed), TabrelField("flying", &UnitRow::flying),
                          TabrelField("rewards", &UnitRow::rewards)};
    }
    // Lets tests compare whole rows and lists of rows; speed is compared exactly, without a
    // tolerance.
    bool operator==(const UnitRow&) const = default;
};

class UnitTable final : public TabrelTable<UnitRow> {
public:
    explicit UnitTable(std::string name = "Units", std::vector<UnitRow> rows = {}) {
        SetName(std::move(name));
        MutableItems() = std::move(rows);
    }
    const std::string& SelectKey(const UnitRow& row) const override { return row.key; }

protected:
    // Only the concrete class can copy itself without losing its type, which is what lets
    // CreateVariant on a base pointer return a UnitTable.
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<UnitTable>(*this); }
};

struct NameRow {
    std::string key{};
    static constexpr auto TabrelFields() { return std::tuple{TabrelField("key", &NameRow::key)}; }
};

class NameTable final : public TabrelTable<NameRow> {
public:
    explicit NameTable(std::string name = "Names") { SetName(std::move(name)); }
    const std::string& SelectKey(const NameRow& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<NameTable>(*this); }
};

// A variant global whose value the test sets.
class TestVariantGlobal final : public IVariantNameSource {
public:
    // Without an argument the global has no value, which is not the same as an empty name.
    explicit TestVariantGlobal(std::optional<std::string> value = std::nullopt) : value_(std::move(value)) {}
    std::optional<std::string> CurrentVariantName() const override { return value_; }
    void Set(std::optional<std::string> value) { value_ = std::move(value); }

private:
    std::optional<std::string> value_;
};

// Sets key and cost only; the remaining members keep their defaults. The designated initializers
// need the row to stay an aggregate, so it must not get a constructor.
inline UnitRow Unit(std::string key, int32_t cost) { return UnitRow{.key = std::move(key), .cost = cost}; }

}  // namespace Skerrow::TabrelEditorV2::test
