/*
 * Turns asset names into parsed JSON documents and keeps them in a map that files and in-memory
 * documents share. Load<T> misses its own cache first, then goes through LoadJson and CheckKind
 * before a reader sees the document.
 */
#include "platform/engine/assets/Assets.h"

#include <fstream>
#include <sstream>

namespace hm::engine {
namespace {

// "line L, column C" of a byte offset, for parse errors a person can find.
std::string Position(const std::string& text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

// Appends to the name instead of replacing an extension, so "ui.v2" becomes "ui.v2.json".
std::filesystem::path Assets::PathOf(std::string_view name) const { return root_ / (std::string(name) + ".json"); }

bool Assets::Exists(std::string_view name) const {
    if (documents_.contains(std::string(name))) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(std::string_view name) {
    const std::string key(name);
    if (auto it = documents_.find(key); it != documents_.end()) return it->second;
    // Names are paths below the root; anything that could climb out of it is refused.
    if (key.empty() || key.find("..") != std::string::npos || key.front() == '/' || key.find('\\') != std::string::npos)
        throw AssetException(key, "", "is not a valid asset name");
    const std::filesystem::path path = PathOf(key);
    // Binary mode leaves line endings untranslated, so the parser's offsets match the file's
    // bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AssetException(key, "", "not found (no file " + path.string() + ")");
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw AssetException(key, "", "malformed JSON at " + Position(text, error.byte));
    }
    // Stored only after parsing succeeded, so an exception above leaves no entry behind.
    documents_[key] = document;
    return document;
}

void Assets::AddDocument(std::string name, nlohmann::json document) {
    documents_.insert_or_assign(std::move(name), std::make_shared<const nlohmann::json>(std::move(document)));
}

void Assets::CheckKind(const std::string& name, const nlohmann::json& document, std::string_view kind) const {
    if (!document.is_object()) throw AssetException(name, "", "expected a JSON object at the top");
    auto it = document.find("kind");
    if (it == document.end()) throw AssetException(name, "kind", "missing (expected \"" + std::string(kind) + "\")");
    // dump() can print a value of any type: a kind of 3 reads "is 3".
    if (!it->is_string() || it->get<std::string>() != kind)
        throw AssetException(name, "kind", "is " + it->dump() + ", expected \"" + std::string(kind) + "\"");
}

void Assets::Clear() {
    // Both maps go together; with the documents alone dropped, Load would keep returning the old
    // typed objects.
    documents_.clear();
    typed_.clear();
}

}  // namespace hm::engine
