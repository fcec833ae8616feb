#pragma once
// A table model: one model object per row of a game-data table, built once by `Initialize()`
// (the model module's after-all-initialized step, once the A/B variant is fixed) and kept for
// the run. Readers never touch the rows; they ask for the model of a key or walk the models in
// row order.
//
//   class UnitsModel final : public TabrelTableModel<UnitDef, UnitModel> {
//   public:
//       const TabrelTable<UnitDef>& DataTable() const override;                  // the table asset
//       std::unique_ptr<UnitModel> CreateModel(const UnitDef& row, std::int32_t index) override;
//   };
//   UnitModel& zombie = units.Get("Zombie");       // throws for a key without a model
//   for (UnitModel* unit : units.Values()) ...     // row order; Values()[i]->Index() == i
//
// `Initialize` walks the rows of the table's selected variant (`VariantApi`) in asset order and
// builds one model per row. Keys are compared ordinally and case-sensitively. A key met twice,
// or an error of `CreateModel` or `SelectKey`, ends `Initialize`: the models built so far stay,
// but the model stays uninitialized, so every accessor throws "TabrelTableModel '<name>' not
// initialized". There is no guard against a second `Initialize`: it fails on the first key.
// Main thread only; lookups allocate nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/tabrel/TabrelTable.h"
#include "foundation/scriptablemodels/ScriptableModel.h"
#include "meta/models/BaseModel.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Lifetime.h"

namespace BWK::Hollowmere::ECS::Code::Models {

namespace detail {
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
[[noreturn]] void ThrowNotInitialized(const std::string& model);
[[noreturn]] void ThrowMissingKey(std::string_view key, const std::string& model);
[[noreturn]] void ThrowDuplicateKey(const std::string& key, std::int32_t index, const std::string& table,
                                    const std::string& model);
}  // namespace detail

template <class T, class TModel>
class TabrelTableModel : public Brindlewick::Modules::ScriptableModels::ScriptableModel,
                         public hm::reactive::ILifetimeScope {
public:
    using Row = T;
    using Model = TModel;

    void Initialize() override {
        const auto api = DataTable().VariantApi();
        std::int32_t index = 0;
        for (const T& row : api.Items()) {
            const std::string& key = api.SelectKey(row);
            std::unique_ptr<TModel> model = CreateModel(row, index);
            if (models_.contains(key)) detail::ThrowDuplicateKey(key, index, api.Table().name(), Name());
            TModel* built = model.get();
            owned_.push_back(std::move(model));
            models_.emplace(key, built);
            keys_.push_back(key);
            values_.push_back(built);
            ++index;
        }
        initialized_ = true;
    }

    // Always the eternal lifetime.
    hm::reactive::Lifetime Lifetime() const override { return hm::reactive::Lifetime::Eternal(); }

    // Every key, in row order.
    const std::vector<std::string>& Keys() const {
        EnsureInitialized();
        return keys_;
    }
    // Every model, in row order.
    const std::vector<TModel*>& Values() const {
        EnsureInitialized();
        return values_;
    }
    bool Has(std::string_view key) const {
        EnsureInitialized();
        return models_.find(key) != models_.end();
    }
    // Throws InvalidOperationException "Key '<key>' not exist in TabrelTableModel '<name>'".
    TModel& Get(std::string_view key) const {
        EnsureInitialized();
        const auto found = models_.find(key);
        if (found == models_.end()) detail::ThrowMissingKey(key, Name());
        return *found->second;
    }
    // False, and `model` null, for a key without a model.
    bool TryGet(std::string_view key, TModel*& model) const {
        EnsureInitialized();
        const auto found = models_.find(key);
        model = found == models_.end() ? nullptr : found->second;
        return model != nullptr;
    }
    void EnsureInitialized() const {
        if (!initialized_) [[unlikely]] detail::ThrowNotInitialized(Name());
    }
    bool IsInitialized() const { return initialized_; }

    // The table asset to read; a variant property resolves the A/B variant at each call.
    virtual const Skerrow::TabrelEditorV2::TabrelTable<T>& DataTable() const = 0;
    // Builds the model of one row.
    virtual std::unique_ptr<TModel> CreateModel(const T& row, std::int32_t index) = 0;

private:
    std::unordered_map<std::string, TModel*, detail::StringKeyHash, std::equal_to<>> models_;
    std::vector<std::string> keys_;
    std::vector<TModel*> values_;
    std::vector<std::unique_ptr<TModel>> owned_;
    bool initialized_ = false;
};

}  // namespace BWK::Hollowmere::ECS::Code::Models
