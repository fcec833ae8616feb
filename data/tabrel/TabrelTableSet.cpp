#include "data/tabrel/TabrelTableSet.h"

#include <algorithm>
#include <system_error>

#include "data/tabrel/TabrelJson.h"

namespace Skerrow::TabrelEditorV2 {

// Answers from the assets being loaded first, then from the set.
class TabrelTableSet::PendingResolver final : public ITabrelAssetResolver {
public:
    PendingResolver(const TabrelTableSet& set, const std::map<std::string, TabrelTableBase*, std::less<>>& pending)
        : set_(set), pending_(pending) {}

    TabrelTableBase* FindTable(std::string_view assetName) const override {
        const auto found = pending_.find(assetName);
        return found != pending_.end() ? found->second : set_.FindTable(assetName);
    }
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override {
        return set_.FindVariantGlobal(assetName);
    }

private:
    const TabrelTableSet& set_;
    const std::map<std::string, TabrelTableBase*, std::less<>>& pending_;
};

TabrelTableSet::TabrelTableSet(const TabrelTableTypes& types, GlobalResolver globals)
    : types_(types), globals_(std::move(globals)) {}

void TabrelTableSet::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) {
        throw hm::core::ArgumentException("Cannot list the table folder " + folder.string() + ": " + error.message());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, nlohmann::json>> assets;
    assets.reserve(files.size());
    for (const auto& file : files) assets.emplace_back(file.stem().string(), ReadTabrelAssetFile(file));
    Load(std::move(assets));
}

void TabrelTableSet::Load(std::vector<std::pair<std::string, nlohmann::json>> assets) {
    struct Pending {
        const TabrelTableTypes::Type* type;
        std::unique_ptr<TabrelTableBase> table;
        const nlohmann::json* asset;
    };
    std::vector<Pending> pending;
    std::map<std::string, TabrelTableBase*, std::less<>> byName;
    pending.reserve(assets.size());
    for (auto& [name, asset] : assets) {
        if (name.empty()) throw TabrelLoadException(name, "", "", "a table asset needs a name");
        if (tables_.contains(name) || byName.contains(name)) {
            throw TabrelLoadException(name, "", "", "a table asset of this name is already loaded");
        }
        const auto typeName = asset.is_object() ? asset.find("type") : asset.end();
        if (!asset.is_object() || typeName == asset.end() || !typeName->is_string()) {
            throw TabrelLoadException(name, "", "type", "expected the name of a table type");
        }
        const TabrelTableTypes::Type* type = types_.Find(typeName->get_ref<const std::string&>());
        if (type == nullptr) {
            throw TabrelLoadException(name, "", "type",
                                      "no table type '" + typeName->get<std::string>() + "' is registered");
        }
        auto table = type->create();
        table->SetName(name);
        byName.emplace(name, table.get());
        pending.push_back({type, std::move(table), &asset});
    }

    const PendingResolver resolver(*this, byName);
    for (Pending& entry : pending) entry.type->read(*entry.table, *entry.asset, resolver);

    for (Pending& entry : pending) {
        std::string name = entry.table->name();
        tables_.emplace(std::move(name), std::move(entry.table));
    }
}

TabrelTableBase* TabrelTableSet::FindTable(std::string_view assetName) const {
    const auto found = tables_.find(assetName);
    return found == tables_.end() ? nullptr : found->second.get();
}

const IVariantNameSource* TabrelTableSet::FindVariantGlobal(std::string_view assetName) const {
    return globals_ ? globals_(assetName) : nullptr;
}

std::vector<std::string> TabrelTableSet::Names() const {
    std::vector<std::string> names;
    names.reserve(tables_.size());
    for (const auto& [name, table] : tables_) names.push_back(name);
    return names;
}

}  // namespace Skerrow::TabrelEditorV2
