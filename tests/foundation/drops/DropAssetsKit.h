#pragma once
// Drop definition assets written to a fresh folder and read back through the engine's asset
// cache, as the game loads them.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/drops/ScriptableDropDefinition.h"
#include "platform/engine/assets/AssetException.h"
#include "platform/engine/assets/Assets.h"
#include "tests/support/TempDir.h"

namespace Velloran::DropSystem::Testing {

class DropAssets {
public:
    void Write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / (name + ".json")) << json;
    }
    std::shared_ptr<const ScriptableDropDefinition> Load(const std::string& name) {
        return assets.Load<ScriptableDropDefinition>(name);
    }
    // The load's error message; "<loaded>" when it loads.
    std::string LoadError(const std::string& name) {
        try {
            Load(name);
        } catch (const hm::engine::AssetException& e) {
            return e.what();
        }
        return "<loaded>";
    }

    hm::test::TempDir dir;
    hm::engine::Assets assets{dir.Path()};
};

}  // namespace Velloran::DropSystem::Testing
