#pragma once
// The error of a missing or malformed asset. The message names the asset and, where one is at
// fault, the field (a path such as "objects[2].components[0].size"), so a content author can
// find the mistake: "Asset 'scenes/Battle', field 'objects[2].name': expected a string".

#include <string>

#include "platform/core/Exceptions.h"

namespace hm::engine {

class AssetException : public core::Exception {
public:
    AssetException(std::string asset, std::string field, const std::string& message)
        : core::Exception(Compose(asset, field, message)), asset_(std::move(asset)), field_(std::move(field)) {}

    const std::string& Asset() const { return asset_; }
    const std::string& Field() const { return field_; }  // empty when the asset as a whole is at fault

private:
    static std::string Compose(const std::string& asset, const std::string& field, const std::string& message) {
        return "Asset '" + asset + "'" + (field.empty() ? "" : ", field '" + field + "'") + ": " + message;
    }

    std::string asset_;
    std::string field_;
};

}  // namespace hm::engine
