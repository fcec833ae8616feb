#pragma once
// The concrete table classes a table asset's "type" may name, each with how to make and fill one.
// Each layer adds its own tables (see data/DataTableTypes.h):
//
//   TabrelTableTypes types;
//   types.Add<ProductDataTable>("ProductDataTable");

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "data/tabrel/TabrelJson.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

class TabrelTableTypes {
public:
    struct Type {
        std::function<std::unique_ptr<TabrelTableBase>()> create;
        std::function<void(TabrelTableBase&, const nlohmann::json&, const ITabrelAssetResolver&)> read;
        std::function<void(TabrelTableBase&, std::string_view, const ITabrelAssetResolver&)> readText;
    };

    // Throws ArgumentException when the name is taken.
    template <typename TTable>
    void Add(const std::string& typeName) {
        Type type{[] { return std::unique_ptr<TabrelTableBase>(std::make_unique<TTable>()); },
                  [](TabrelTableBase& table, const nlohmann::json& asset, const ITabrelAssetResolver& resolver) {
                      ReadTabrelTable(static_cast<TTable&>(table), asset, resolver);
                  },
                  [](TabrelTableBase& table, std::string_view text, const ITabrelAssetResolver& resolver) {
                      ReadTabrelTableText(static_cast<TTable&>(table), text, resolver);
                  }};
        if (!types_.emplace(typeName, std::move(type)).second) {
            throw hm::core::ArgumentException("Table type '" + typeName + "' is already registered");
        }
    }

    // Null when no table class has that name.
    const Type* Find(std::string_view typeName) const {
        const auto found = types_.find(typeName);
        return found == types_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Type, std::less<>> types_;
};

}  // namespace Skerrow::TabrelEditorV2
