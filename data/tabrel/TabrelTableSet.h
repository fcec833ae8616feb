#pragma once
// The table assets of the game, loaded together and kept for the run; the resolver their
// references use, so a table may name any other table of the set as a variant or base.
//
//   TabrelTableTypes types;
//   AddDataTableTypes(types);
//   TabrelTableSet tables(types, [&](std::string_view name) { return globals.FindString(name); });
//   tables.LoadDirectory(assetsDir / "tables");
//   const auto& products = tables.Get<ProductDataTable>("Products");
//
// Each asset is one JSON file (TabrelJson.h) whose "type" names its concrete table; the asset's
// name is the file's name without ".json". Loading is all or nothing: when one asset fails, the
// set keeps what it held before and the TabrelLoadException names the asset.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelTableBase.h"
#include "data/tabrel/TabrelTableTypes.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

class TabrelTableSet final : public ITabrelAssetResolver {
public:
    // Finds a string global variable by asset name; null when there is none.
    using GlobalResolver = std::function<const IVariantNameSource*(std::string_view assetName)>;

    // `types` must outlive the set. Without a global resolver every variant global is missing.
    explicit TabrelTableSet(const TabrelTableTypes& types, GlobalResolver globals = {});

    // Every *.json file directly in `folder`.
    void LoadDirectory(const std::filesystem::path& folder);
    // Assets given as (asset name, JSON text).
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& assets);
    // Assets given as (asset name, asset JSON). A name already in the set, twice in the list, or
    // a "type" no table class has is an error.
    void Load(const std::vector<std::pair<std::string, nlohmann::json>>& assets);

    TabrelTableBase* FindTable(std::string_view assetName) const override;
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override;

    // The table of that name when it is of type TTable; else null.
    template <typename TTable>
    TTable* Find(std::string_view assetName) const {
        return dynamic_cast<TTable*>(FindTable(assetName));
    }
    // Throws KeyNotFoundException when there is no such table of type TTable.
    template <typename TTable>
    TTable& Get(std::string_view assetName) const {
        TTable* table = Find<TTable>(assetName);
        if (table == nullptr) {
            throw hm::core::KeyNotFoundException("No table asset '" + std::string(assetName) + "' of the asked type");
        }
        return *table;
    }

    size_t Count() const { return tables_.size(); }
    // The asset names, sorted.
    std::vector<std::string> Names() const;

private:
    class PendingResolver;
    struct Pending;

    // Creates the tables (named, empty) of the given names and types, then fills each.
    void LoadPending(std::vector<Pending>& pending);
    Pending MakePending(const std::string& name, const std::string& typeName) const;

    const TabrelTableTypes& types_;
    GlobalResolver globals_;
    std::map<std::string, std::unique_ptr<TabrelTableBase>, std::less<>> tables_;
};

}  // namespace Skerrow::TabrelEditorV2
