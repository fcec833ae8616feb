#pragma once
// Where view templates come from: a source that yields a template's JSON text by asset name,
// parsed once and cached. `FromFolder` reads "<folder>/<name>.json"; the asset system can supply
// its own source instead. Names are plain file names (no folders, no "..").

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {

class TemplateLibrary {
public:
    // JSON text of the named template, or none when there is no such asset.
    using Source = std::function<std::optional<std::string>(std::string_view name)>;

    explicit TemplateLibrary(Source source, std::string description = "templates");
    static TemplateLibrary FromFolder(std::filesystem::path folder);

    // The parsed template. Throws hm::core::KeyNotFoundException "View template 'X' not found in
    // <where>" for a missing asset, hm::core::FormatException for a bad one.
    ViewTemplatePtr Get(std::string_view name);
    // Adds (or replaces) a template from JSON text, bypassing the source.
    ViewTemplatePtr Add(std::string name, std::string_view json);

private:
    Source source_;
    std::string description_;
    std::map<std::string, ViewTemplatePtr, std::less<>> cache_;
};

}  // namespace hm::ui
