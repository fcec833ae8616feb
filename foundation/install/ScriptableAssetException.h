#pragma once
// The error of a missing or malformed scriptable asset. The message names the asset and, where one
// is at fault, the field path, so a content author can find the mistake:
// "Asset 'modules/Ads', field 'dependencies[1]': no asset 'modules/Analytic'".

#include <string>

#include "platform/core/Exceptions.h"

namespace Velloran::Install {

class ScriptableAssetException : public hm::core::Exception {
public:
    ScriptableAssetException(std::string asset, std::string field, const std::string& message)
        : hm::core::Exception(Compose(asset, field, message)), asset_(std::move(asset)), field_(std::move(field)) {}

    const std::string& Asset() const { return asset_; }
    const std::string& Field() const { return field_; }  // empty when the asset as a whole is at fault

private:
    static std::string Compose(const std::string& asset, const std::string& field, const std::string& message) {
        return "Asset '" + asset + "'" + (field.empty() ? "" : ", field '" + field + "'") + ": " + message;
    }

    std::string asset_;
    std::string field_;
};

}  // namespace Velloran::Install
