/*
 * Turns JSON assets into formula texts and into single float formulas. Each Load function parses a
 * file and hands the result to the matching Read function with the file's stem as the name, so
 * files and already parsed JSON pass the same checks. Wrong shapes end in `Fail`, which names the
 * asset, while unreadable or malformed files are reported by path.
 */
#include "data/formulas/FormulaListReader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace Brindlewick::QVF {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& problem) {
    throw hm::core::FormatException("Formula asset '" + name + "': " + problem);
}

// Binary mode keeps newline translation away from the bytes the parser sees. The library's parse
// exception is rethrown as `FormatException`, so callers handle one type for both file and field
// errors.
nlohmann::json ReadAssetFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw hm::core::FormatException("Formula asset file '" + file.string() + "' cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& error) {
        throw hm::core::FormatException("Formula asset file '" + file.string() + "' is not valid JSON: " + error.what());
    }
}

}  // namespace

// An empty array passes and gives no texts, which leaves a list built from it with `IsValid`
// false. One wrong element rejects the whole asset: ["250", 3] throws at the 3 and returns
// nothing.
std::vector<std::string> ReadFormulaTexts(const nlohmann::json& asset, const std::string& name) {
    if (!asset.is_object()) Fail(name, "must be a JSON object");
    const auto found = asset.find("expressions");
    if (found == asset.end()) Fail(name, "field 'expressions' is missing");
    if (!found->is_array()) Fail(name, "field 'expressions' must be an array of strings");
    std::vector<std::string> texts;
    for (const auto& text : *found) {
        if (!text.is_string()) Fail(name, "field 'expressions' must be an array of strings");
        texts.push_back(text.get<std::string>());
    }
    return texts;
}

std::string ReadFormulaText(const nlohmann::json& asset, const std::string& name) {
    if (!asset.is_object()) Fail(name, "must be a JSON object");
    const auto found = asset.find("expression");
    if (found == asset.end()) Fail(name, "field 'expression' is missing");
    if (!found->is_string()) Fail(name, "field 'expression' must be a string");
    return found->get<std::string>();
}

// The text is checked before the formula is constructed, so a bad asset yields no formula. The
// name is set here because compiling waits for the first read, whose failure must still identify
// the asset.
std::shared_ptr<SimpleFormulaFloat> ReadSimpleFormulaFloat(const nlohmann::json& asset, const std::string& name) {
    auto formula = std::make_shared<SimpleFormulaFloat>(ReadFormulaText(asset, name));
    formula->SetName(name);
    return formula;
}

std::shared_ptr<SimpleFormulaFloat> LoadSimpleFormulaFloat(const std::filesystem::path& file) {
    return ReadSimpleFormulaFloat(ReadAssetFile(file), file.stem().string());
}

std::vector<std::string> LoadFormulaTexts(const std::filesystem::path& file) {
    return ReadFormulaTexts(ReadAssetFile(file), file.stem().string());
}

}  // namespace Brindlewick::QVF
