#pragma once
// Unit groups: named sets of unit keys, so that one upgrade row can raise a whole group through
// a unit key of the form "GROUP:<group key>".
//
//   assets/tables/UnitGroups.json: {"type": "UnitGroupsDataTable",
//                                   "items": [{"key": "Horde", "units": ["Zombie", "Zombie_Toxic"]}]}
//   for (const std::string& unit : groups.EnumerateUnitsFromFormattedString("GROUP:Horde")) ...
//
// The sequence is lazy: nothing is looked up until it is iterated, and every `begin()` starts
// afresh. A text beginning with "GROUP:" (case-sensitive) yields the group's units in list order
// (a missing group throws the table model's missing-key error at `begin()`); any other text
// yields itself, once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelField.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/VariantTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Units {

struct UnitGroupDef {
    std::string key{};
    std::vector<std::string> units{};  // unit keys, in the designer's order

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &UnitGroupDef::key), TabrelField("units", &UnitGroupDef::units)};
    }
};

class UnitGroupsDataTable final : public Models::KeyedTabrelTable<UnitGroupDef, UnitGroupsDataTable> {};

class UnitGroupModel final : public Models::BaseModel {
public:
    UnitGroupModel(hm::reactive::Lifetime lifetime, const UnitGroupDef& row, std::int32_t index)
        : BaseModel(std::move(lifetime), row.key, index), def_(row) {}
    // The row's list itself.
    const std::vector<std::string>& Units() const { return def_.units; }

private:
    const UnitGroupDef def_;
};

class UnitGroupsModel final : public Models::VariantTableModel<UnitGroupsDataTable, UnitGroupModel> {
public:
    static constexpr std::string_view kGroupPrefix = "GROUP:";

    // The unit keys a formatted unit key names; see the header.
    class UnitKeys {
    public:
        struct Sentinel {};
        class Iterator {
        public:
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const std::string* at, const std::string* end) : at_(at), end_(end) {}
            const std::string& operator*() const { return *at_; }
            const std::string* operator->() const { return at_; }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            void operator++(int) { ++at_; }
            friend bool operator==(const Iterator& it, Sentinel) { return it.at_ == it.end_; }

        private:
            const std::string* at_ = nullptr;
            const std::string* end_ = nullptr;
        };

        UnitKeys(const UnitGroupsModel& groups, std::string formattedString)
            : groups_(&groups), text_(std::move(formattedString)) {}
        Iterator begin() const;
        Sentinel end() const { return {}; }

    private:
        const UnitGroupsModel* groups_;
        std::string text_;
    };

    using VariantTableModel::VariantTableModel;

    // Lazy: see the header. The sequence refers to this model, which lives for the run.
    UnitKeys EnumerateUnitsFromFormattedString(std::string formattedString) const {
        return UnitKeys(*this, std::move(formattedString));
    }
};

inline UnitGroupsModel::UnitKeys::Iterator UnitGroupsModel::UnitKeys::begin() const {
    if (std::string_view(text_).starts_with(kGroupPrefix)) {
        const std::vector<std::string>& units = groups_->Get(std::string_view(text_).substr(kGroupPrefix.size())).Units();
        return Iterator(units.data(), units.data() + units.size());
    }
    return Iterator(&text_, &text_ + 1);
}

}  // namespace BWK::Hollowmere::ECS::Code::Units
