#pragma once
// Formula lists and single formulas as JSON assets, loaded by name:
//   list:    {"expressions": ["100 * 1.15^n", "250"]}     (the texts, one per level)
//   formula: {"expression": "5 + 2 * n"}
// The reader takes the asset's name (a file's stem), which failures of the list then carry.
// Texts are not compiled here; a bad one fails when its level is first read.
// Data errors throw `hm::core::FormatException` naming the asset and the field; a file that
// cannot be read or is not JSON throws the same, naming the file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/SimpleFormulaFloat.h"

namespace Brindlewick::QVF {

std::vector<std::string> ReadFormulaTexts(const nlohmann::json& asset, const std::string& name);
std::vector<std::string> LoadFormulaTexts(const std::filesystem::path& file);
std::string ReadFormulaText(const nlohmann::json& asset, const std::string& name);

template <typename TList>
std::shared_ptr<TList> ReadFormulaList(const nlohmann::json& asset, const std::string& name) {
    auto list = std::make_shared<TList>();
    list->SetName(name);
    list->SetExpressions(ReadFormulaTexts(asset, name));
    return list;
}

template <typename TList>
std::shared_ptr<TList> LoadFormulaList(const std::filesystem::path& file) {
    auto list = std::make_shared<TList>();
    list->SetName(file.stem().string());
    list->SetExpressions(LoadFormulaTexts(file));
    return list;
}

std::shared_ptr<SimpleFormulaFloat> ReadSimpleFormulaFloat(const nlohmann::json& asset, const std::string& name);
std::shared_ptr<SimpleFormulaFloat> LoadSimpleFormulaFloat(const std::filesystem::path& file);

}  // namespace Brindlewick::QVF
