/*
 * Looks up parsed view templates by name, asking the source for JSON only when the cache has no
 * entry. Get and direct additions both end in Add, which parses the text and stores the result.
 */
#include "platform/ui/views/TemplateLibrary.h"

#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"

namespace hm::ui {
namespace {

// Refuses separators and dot names, so a lookup cannot name a file in another folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

TemplateLibrary::TemplateLibrary(Source source, std::string description)
    : source_(std::move(source)), description_(std::move(description)) {}

TemplateLibrary TemplateLibrary::FromFolder(std::filesystem::path folder) {
    // Built before the lambda below takes over the folder by move.
    std::string where = "'";
    where += folder.string();
    where += "'";
    return TemplateLibrary(
        [folder = std::move(folder)](std::string_view name) -> std::optional<std::string> {
            if (!IsPlainName(name)) return std::nullopt;
            std::ifstream file(folder / (std::string(name) + ".json"), std::ios::binary);
            if (!file) return std::nullopt;
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        },
        where);
}

ViewTemplatePtr TemplateLibrary::Get(std::string_view name) {
    if (auto found = cache_.find(name); found != cache_.end()) return found->second;
    std::optional<std::string> json = source_ ? source_(name) : std::nullopt;
    // Thrown before anything is cached, so a later Get asks the source again.
    if (!json) throw core::KeyNotFoundException("View template '" + std::string(name) + "' not found in " + description_);
    return Add(std::string(name), *json);
}

ViewTemplatePtr TemplateLibrary::Add(std::string name, std::string_view json) {
    // Parsing comes before the cache write, so if it throws, an existing entry under this name
    // stays in place.
    ViewTemplatePtr parsed = ViewTemplate::Parse(name, json);
    cache_[std::move(name)] = parsed;
    return parsed;
}

}  // namespace hm::ui
