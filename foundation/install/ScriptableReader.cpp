/*
 * Reads typed fields from the JSON document of one asset and turns missing or wrong values into
 * exceptions that carry the asset name and field path. A reader is a light handle on one JSON
 * object; the readers made by `Object` and `Objects` share one `State` with their parent. The
 * value getters go through `Find`, which marks the field as read, and `CheckAllFieldsRead` must
 * come last, since it rejects whatever is still unmarked. References are handed to the asset set,
 * which may load further assets before the call returns.
 */
#include "foundation/install/ScriptableReader.h"

#include <cmath>
#include <limits>
#include <set>

#include "foundation/install/ScriptableAssetException.h"
#include "foundation/install/ScriptableAssetSet.h"

namespace Velloran::Install {

using nlohmann::json;

// Shared by a document's readers, so marks made through a child are seen by a check on the parent.
// `nodes` has one entry for each object handed out, with the document itself at 0. The values
// point into the caller's JSON, which must outlive the readers.
struct ScriptableReader::State {
    struct Node {
        const json* value;
        std::string path;
        std::set<std::string, std::less<>> read;
    };
    std::string asset;
    // May be null; a field that names an asset then fails in `Resolve`.
    ScriptableAssetSet* assets;
    std::vector<Node> nodes;
};

void ScriptableAsset::ReadFields(ScriptableReader&) {}

ScriptableReader::ScriptableReader(std::string assetName, const json& document, ScriptableAssetSet* assets)
    : state_(std::make_shared<State>(State{std::move(assetName), assets, {}})), node_(0) {
    // The node goes in before the type check because `FailHere` takes its path from it. The empty
    // path makes top-level errors show the bare key.
    state_->nodes.push_back({&document, "", {}});
    if (!document.is_object()) FailHere("expected a JSON object");
}

// Holds an index, not a pointer, because `nodes` may move its entries as it grows.
ScriptableReader::ScriptableReader(std::shared_ptr<State> state, size_t node) : state_(std::move(state)), node_(node) {}

const std::string& ScriptableReader::AssetName() const { return state_->asset; }
// The reference points into `nodes`, so creating a child reader can invalidate it.
const std::string& ScriptableReader::Path() const { return state_->nodes[node_].path; }
const json& ScriptableReader::Json() const { return *state_->nodes[node_].value; }

// Looking does not mark the field as read.
bool ScriptableReader::Has(std::string_view key) const { return Json().contains(key); }

void ScriptableReader::Skip(std::string_view key) const { state_->nodes[node_].read.emplace(key); }

// Null means the key is absent; a JSON null is returned as a value and counts as read.
const json* ScriptableReader::Find(std::string_view key) const {
    const json& node = Json();
    auto it = node.find(key);
    if (it == node.end()) return nullptr;
    Skip(key);
    return &*it;
}

const json& ScriptableReader::Field(std::string_view key) const {
    const json* value = Find(key);
    if (value == nullptr) Fail(key, "is missing");
    return *value;
}

// Key "count" in the node "items[2]" gives "items[2].count"; in the document itself it stays
// "count".
std::string ScriptableReader::FieldPath(std::string_view key) const {
    const std::string& path = Path();
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void ScriptableReader::Fail(std::string_view key, const std::string& message) const {
    throw ScriptableAssetException(AssetName(), FieldPath(key), message);
}

void ScriptableReader::FailHere(const std::string& message) const {
    throw ScriptableAssetException(AssetName(), Path(), message);
}

std::string ScriptableReader::String(std::string_view key) const {
    const json& value = Field(key);
    if (!value.is_string()) Fail(key, "expected a string");
    return value.get<std::string>();
}

// The fallback covers only an absent field. One that is present with a wrong type, null included,
// still fails; the other getters with a fallback do the same.
std::string ScriptableReader::String(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : std::move(fallback);
}

bool ScriptableReader::Bool(std::string_view key) const {
    const json& value = Field(key);
    if (!value.is_boolean()) Fail(key, "expected true or false");
    return value.get<bool>();
}

bool ScriptableReader::Bool(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

int ScriptableReader::Int(std::string_view key) const {
    const json& value = Field(key);
    // The library stores parsed non-negative integers as unsigned, so the two kinds are
    // range-checked apart. 3000000000 exceeds 2147483647 and falls through to the error at the
    // end, as does 1.0, which is stored as floating point.
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        if (v <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    Fail(key, "expected a 32-bit integer");
}

int ScriptableReader::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

float ScriptableReader::Float(std::string_view key) const {
    const json& value = Field(key);
    if (!value.is_number()) Fail(key, "expected a number");
    const double v = value.get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but lies beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail(key, "is out of float range");
    return static_cast<float>(v);
}

float ScriptableReader::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

double ScriptableReader::Double(std::string_view key, double fallback) const {
    if (!Has(key)) return fallback;
    const json& value = Field(key);
    if (!value.is_number()) Fail(key, "expected a number");
    return value.get<double>();
}

// An absent field gives an empty list, but a JSON null is not an array and fails.
std::vector<std::string> ScriptableReader::Strings(std::string_view key) const {
    const json* value = Find(key);
    std::vector<std::string> result;
    if (value == nullptr) return result;
    if (!value->is_array()) Fail(key, "expected an array of strings");
    for (size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_string()) Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a string");
        result.push_back((*value)[i].get<std::string>());
    }
    return result;
}

// Marks only the field itself. Unread keys inside the returned value are not reported, since no
// node is made for it.
const json& ScriptableReader::Raw(std::string_view key) const { return Field(key); }

// Each call adds a node with no marks, and the final check visits it even if the returned reader
// is dropped. Asking twice for the same object therefore means reading its fields through both
// readers.
ScriptableReader ScriptableReader::Child(const json& value, std::string path) const {
    state_->nodes.push_back({&value, std::move(path), {}});
    return ScriptableReader(state_, state_->nodes.size() - 1);
}

ScriptableReader ScriptableReader::Object(std::string_view key) const {
    const json& value = Field(key);
    if (!value.is_object()) Fail(key, "expected an object");
    return Child(value, FieldPath(key));
}

std::vector<ScriptableReader> ScriptableReader::Objects(std::string_view key) const {
    const json* value = Find(key);
    std::vector<ScriptableReader> result;
    if (value == nullptr) return result;
    if (!value->is_array()) Fail(key, "expected an array of objects");
    for (size_t i = 0; i < value->size(); ++i) {
        // The index becomes part of the key, so element 1 of "items" inside "shop" gets the path
        // "shop.items[1]".
        const std::string element = std::string(key) + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) Fail(element, "expected an object");
        result.push_back(Child((*value)[i], FieldPath(element)));
    }
    return result;
}

// A JSON null is a deliberately empty reference and gives a null pointer, while a name without a
// document is an error.
ScriptableAsset* ScriptableReader::Resolve(std::string_view fieldPath, const json& value) const {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) Fail(fieldPath, "expected an asset name or null");
    if (state_->assets == nullptr) Fail(fieldPath, "asset references cannot be read here");
    const std::string name = value.get<std::string>();
    try {
        // This can load the named asset and those it refers to in turn. Inside a cycle the result
        // may still be reading its own fields, so callers should keep the pointer and not use its
        // settings yet.
        ScriptableAsset* asset = state_->assets->Resolve(name);
        if (asset == nullptr) Fail(fieldPath, "no asset '" + name + "'");
        return asset;
    } catch (const ScriptableAssetException& error) {
        // An error that already names this asset, such as the `Fail` above, passes unchanged. One
        // from a referenced asset is wrapped, so the message leads from this field down to the
        // cause.
        if (error.Asset() == AssetName()) throw;
        Fail(fieldPath, "cannot load '" + name + "': " + error.what());
    }
}

// The field must be present, though its value may be null.
ScriptableAsset* ScriptableReader::ResolveField(std::string_view key) const { return Resolve(key, Field(key)); }

// Null elements stay as null entries, so positions match the document and a caller can report the
// index of an empty slot.
std::vector<ScriptableAsset*> ScriptableReader::ResolveArray(std::string_view key) const {
    const json* value = Find(key);
    std::vector<ScriptableAsset*> result;
    if (value == nullptr) return result;
    if (!value->is_array()) Fail(key, "expected an array of asset names");
    for (size_t i = 0; i < value->size(); ++i)
        result.push_back(Resolve(std::string(key) + "[" + std::to_string(i) + "]", (*value)[i]));
    return result;
}

// Covers the document and the child objects handed out, in the order they were created, and throws
// at the first unread key.
void ScriptableReader::CheckAllFieldsRead() const {
    for (const State::Node& node : state_->nodes) {
        for (auto it = node.value->begin(); it != node.value->end(); ++it) {
            const std::string& key = it.key();
            // Keys that start with an underscore are exempt at each level, so a document can carry
            // notes such as "_comment".
            if (key.starts_with('_') || node.read.contains(key)) continue;
            throw ScriptableAssetException(AssetName(), node.path.empty() ? key : node.path + "." + key,
                                           "unknown field (misspelt, or not used by this type)");
        }
    }
}

}  // namespace Velloran::Install
