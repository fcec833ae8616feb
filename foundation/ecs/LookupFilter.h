#pragma once
// Keyed access to the entities a row initializer made from a table's rows: the initializer puts
// a LookupComponent<Row> holding the key-to-entity dictionary on an entity of its own, and
// systems find rows through a LookupFilter<Row> over that entity:
//
//   LookupFilter<StoreItemDefComponent> items = LookupExtensions::FilterLookup<StoreItemDefComponent>(world);
//   StoreItemDefComponent row = items.GetData("starter_pack");
//   items.GetDataRef("starter_pack").Value().price = ...;   // in place
//
// With no lookup entity every member throws InvalidOperationException "Failed to get singleton:
// no entity found" (several: the first one's dictionary is used). A key the dictionary lacks
// throws InvalidOperationException "item of type 'Row' with key 'k' not exists".

#include <memory>
#include <string>

#include "foundation/ecs/ComponentRef.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/SingletonFilter.h"

namespace Skerrow {

template <class TComponent>
struct LookupComponent {
    // Set once, when the table's rows become entities, and never changed; null reads as empty.
    std::shared_ptr<const KeyToEntityDictionary> keyToEntity;

    const KeyToEntityDictionary& KeyToEntity() const {
        static const KeyToEntityDictionary empty;
        return keyToEntity ? *keyToEntity : empty;
    }
};

template <class TComponent>
class LookupFilter : public SingletonFilter<void> {
public:
    using SingletonFilter<void>::SingletonFilter;

    const KeyToEntityDictionary& KeyToEntity() const {
        return RequireEntity().template Get<LookupComponent<TComponent>>().KeyToEntity();
    }
    hm::ecs::Entity GetEntity(const std::string& key) const {
        hm::ecs::Entity entity;
        if (!KeyToEntity().TryGetValue(key, entity)) {
            throw hm::core::InvalidOperationException("item of type '" + hm::ecs::ShortTypeName<TComponent>() +
                                                      "' with key '" + key + "' not exists");
        }
        return entity;
    }
    // A copy of the row's component.
    TComponent GetData(const std::string& key) const { return GetEntity(key).template Get<TComponent>(); }
    ComponentRef<TComponent> GetDataRef(const std::string& key) const { return ComponentRef<TComponent>{GetEntity(key)}; }
};

}  // namespace Skerrow
