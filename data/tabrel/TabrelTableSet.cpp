/*
 * Loads table assets in two passes and then answers lookups by asset name. The first pass creates
 * a named, empty table per asset; the second fills each from its JSON. By then the whole batch
 * exists, so a reference resolves whichever of the two assets comes first. LoadDirectory feeds
 * LoadTexts, and LoadTexts and Load differ only in the source their fill step reads before both
 * hand over to LoadPending.
 */
#include "data/tabrel/TabrelTableSet.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "data/tabrel/TabrelEventReader.h"
#include "data/tabrel/TabrelJson.h"

namespace Skerrow::TabrelEditorV2 {

// A table created but not yet owned by the set. `fill` refers to the caller's text or JSON instead
// of copying it, so a Pending must not outlive the list it was made from.
struct TabrelTableSet::Pending {
    const TabrelTableTypes::Type* type = nullptr;
    std::unique_ptr<TabrelTableBase> table;
    std::function<void(const Pending&, const ITabrelAssetResolver&)> fill;
};

// Answers from the assets being loaded first, then from the set.
class TabrelTableSet::PendingResolver final : public ITabrelAssetResolver {
public:
    // Needs unique names: emplace keeps the first of two equal ones, so LoadPending rejects
    // duplicates beforehand. The raw pointers stay good because the tables are not moved into the
    // set until every fill is done.
    PendingResolver(const TabrelTableSet& set, const std::vector<Pending>& pending) : set_(set) {
        for (const Pending& entry : pending) byName_.emplace(entry.table->name(), entry.table.get());
    }

    TabrelTableBase* FindTable(std::string_view assetName) const override {
        const auto found = byName_.find(assetName);
        return found != byName_.end() ? found->second : set_.FindTable(assetName);
    }
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override {
        return set_.FindVariantGlobal(assetName);
    }

private:
    const TabrelTableSet& set_;
    std::map<std::string, TabrelTableBase*, std::less<>> byName_;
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
    // Directory order is unspecified; sorting fixes the load order, and so which asset's error is
    // thrown first when several are bad.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> assets;
    assets.reserve(files.size());
    for (const auto& file : files) assets.emplace_back(file.stem().string(), ReadTabrelAssetText(file));
    LoadTexts(assets);
}

TabrelTableSet::Pending TabrelTableSet::MakePending(const std::string& name, const std::string& typeName) const {
    if (name.empty()) throw TabrelLoadException(name, "", "", "a table asset needs a name");
    // Sees only tables already in the set; two equal names within one batch are caught in
    // LoadPending.
    if (tables_.contains(name)) throw TabrelLoadException(name, "", "", "a table asset of this name is already loaded");
    if (typeName.empty()) throw TabrelLoadException(name, "", "type", "expected the name of a table type");
    const TabrelTableTypes::Type* type = types_.Find(typeName);
    if (type == nullptr) throw TabrelLoadException(name, "", "type", "no table type '" + typeName + "' is registered");
    Pending pending{.type = type, .table = type->create(), .fill = {}};
    pending.table->SetName(name);
    return pending;
}

void TabrelTableSet::LoadTexts(const std::vector<std::pair<std::string, std::string>>& assets) {
    std::vector<Pending> pending;
    pending.reserve(assets.size());
    for (const auto& [name, text] : assets) {
        pending.push_back(MakePending(name, FindTabrelAssetType(text, name)));
        // The init-capture binds a reference to the caller's string, which stays valid because
        // LoadPending runs every fill before this function returns.
        pending.back().fill = [&text = text](const Pending& entry, const ITabrelAssetResolver& resolver) {
            entry.type->readText(*entry.table, text, resolver);
        };
    }
    LoadPending(pending);
}

void TabrelTableSet::Load(const std::vector<std::pair<std::string, nlohmann::json>>& assets) {
    std::vector<Pending> pending;
    pending.reserve(assets.size());
    for (const auto& [name, asset] : assets) {
        // An asset that is not an object gets end(), just like an object without "type". Both, and
        // a "type" that is not a string, then pass an empty type name, which MakePending rejects
        // with one message.
        const auto type = asset.is_object() ? asset.find("type") : asset.end();
        const bool named = type != asset.end() && type->is_string();
        pending.push_back(MakePending(name, named ? type->get<std::string>() : std::string()));
        pending.back().fill = [&asset = asset](const Pending& entry, const ITabrelAssetResolver& resolver) {
            entry.type->read(*entry.table, asset, resolver);
        };
    }
    LoadPending(pending);
}

void TabrelTableSet::LoadPending(std::vector<Pending>& pending) {
    // The views point into the tables' own names, so no table may be renamed while this set is in
    // use.
    std::set<std::string_view> names;
    for (const Pending& entry : pending) {
        if (!names.insert(entry.table->name()).second) {
            throw TabrelLoadException(entry.table->name(), "", "", "a table asset of this name is already loaded");
        }
    }
    const PendingResolver resolver(*this, pending);
    for (const Pending& entry : pending) entry.fill(entry, resolver);
    // A separate loop, so that a throwing fill leaves tables_ untouched and the batch's tables are
    // destroyed with `pending`. No emplace here meets a taken name, since both duplicate checks
    // have passed.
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
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    return globals_ ? globals_(assetName) : nullptr;
}

std::vector<std::string> TabrelTableSet::Names() const {
    std::vector<std::string> names;
    names.reserve(tables_.size());
    for (const auto& [name, table] : tables_) names.push_back(name);
    return names;
}

}  // namespace Skerrow::TabrelEditorV2
