#pragma once
// Engine assets for tests: documents served from memory, over a folder's files when one is given.
//
//   auto assets = hm::test::MemoryAssets({{"CompositionRoot", {{"type", "ScriptableCompositionRoot"}}}});
//   MainInstallerPreload::SetAssets(assets.get());
//   auto game = hm::test::MemoryAssets({{"modules/A", ...}}, HM_ASSETS_DIR);   // the game's, A replaced

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Assets.h"

namespace hm::test {

inline std::unique_ptr<engine::Assets> MemoryAssets(std::map<std::string, nlohmann::json> documents,
                                                    std::filesystem::path folder = "/nonexistent/hm-test-assets") {
    auto assets = std::make_unique<engine::Assets>(std::move(folder));
    for (auto& [name, document] : documents) assets->AddDocument(name, std::move(document));
    return assets;
}

}  // namespace hm::test
