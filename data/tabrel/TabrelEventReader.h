#pragma once
// Drives the field readers (TabrelValueReader.h) from JSON: from text through the JSON library's
// event parser, without building a document, or from a JSON value already in memory. Both give
// the same results and the same errors.
//
// The elements of the top-level "items" list are rows: messages name a row by its "key" member
// (or "#" + its index when it has none) and the field path inside it, whatever the order of the
// row's members.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

// Reads one JSON document into the value behind `root`. Throws TabrelLoadException, also for
// text that is not valid JSON.
void ReadTabrelText(std::string_view text, const TabrelSlot& root, TabrelReadContext& context);
void ReadTabrelJson(const nlohmann::json& json, const TabrelSlot& root, TabrelReadContext& context);

// The asset's top-level "type" member, reading no further than needed; empty when there is none
// or it is not a string. Throws TabrelLoadException naming `assetName` for text that is not JSON.
std::string FindTabrelAssetType(std::string_view text, const std::string& assetName);

}  // namespace Skerrow::TabrelEditorV2
