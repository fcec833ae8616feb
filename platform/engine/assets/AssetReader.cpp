/*
 * Reads typed values out of a JSON tree and reports missing or mistyped ones as an AssetException
 * with the full field path. A reader is an index into a list of visited objects, which the root
 * reader and its children share; Object and Objects add to that list. The getters look a key up
 * through Find, which records it as read, and then check its type. CheckAllFieldsRead walks the
 * list and rejects the keys nobody recorded, so it has to come after all other reading.
 */
#include "platform/engine/assets/AssetReader.h"

#include <cmath>
#include <limits>
#include <set>

#include "platform/engine/scene/Transform.h"

namespace hm::engine {

// One visited JSON object. `json` points into the caller's document, which must outlive the
// readers over it; `read` holds the keys recorded so far.
struct AssetReader::Node {
    const nlohmann::json* json;
    std::string path;
    std::set<std::string, std::less<>> read;
};

// Shared by the root reader and its descendants, so a key marked through a child is seen by the
// final check at the root. Readers hold it by pointer, which lets const getters record keys.
struct AssetReader::State {
    std::string asset;
    Assets* assets = nullptr;
    IAssetReferenceLoader* references = nullptr;
    std::vector<Node> nodes;
};

namespace {

// Words a value's type for error messages. Whatever the tests leave over is called an object,
// which holds for parsed JSON.
std::string TypeName(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// Gives 0 to 15 for a hex digit of either case, so 'b' and 'B' are both 11, and -1 for any other
// character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

AssetReader::AssetReader(std::string assetName, const nlohmann::json& document, Assets* assets,
                         IAssetReferenceLoader* references)
    : state_(std::make_shared<State>()), node_(0) {
    state_->asset = std::move(assetName);
    state_->assets = assets;
    state_->references = references;
    // The node is added before the type check because FailHere takes its path from nodes[node_].
    state_->nodes.push_back(Node{&document, "", {}});
    if (!document.is_object()) FailHere("expected a JSON object at the top, found " + TypeName(document));
}

// Takes an index rather than a pointer to the node, because the vector may move its elements when
// a child is added.
AssetReader::AssetReader(std::shared_ptr<State> state, size_t node) : state_(std::move(state)), node_(node) {}

const std::string& AssetReader::AssetName() const { return state_->asset; }
const std::string& AssetReader::Path() const { return state_->nodes[node_].path; }
const nlohmann::json& AssetReader::Json() const { return *state_->nodes[node_].json; }
Assets* AssetReader::GetAssets() const { return state_->assets; }
IAssetReferenceLoader* AssetReader::ReferenceLoader() const { return state_->references; }

// Puts a dot only below the root: "size" under "objects[2]" gives "objects[2].size", while at the
// root it stays "size". An empty key gives the node's own path.
std::string AssetReader::FieldPath(std::string_view key) const {
    const std::string& path = Path();
    if (key.empty()) return path;
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void AssetReader::Fail(std::string_view key, const std::string& message) const {
    throw AssetException(state_->asset, FieldPath(key), message);
}

void AssetReader::FailHere(const std::string& message) const { throw AssetException(state_->asset, Path(), message); }

// Appends the inner error's text, so a failure down a chain of references reads from the outer
// asset to the inner one.
void AssetReader::LoadFailed(std::string_view key, const std::exception& error) const {
    Fail(key, std::string("cannot load the referenced asset: ") + error.what());
}

// Looks without marking: a field that is only tested here still counts as unknown in the final
// check. A field holding null counts as present.
bool AssetReader::Has(std::string_view key) const { return Json().contains(key); }

void AssetReader::Skip(std::string_view key) const { state_->nodes[node_].read.emplace(key); }

// Marks the key as soon as it is found, before the caller checks its type. Null for a missing key
// leaves the choice between a default and an error to the caller.
const nlohmann::json* AssetReader::Find(std::string_view key) const {
    const nlohmann::json& j = Json();
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    state_->nodes[node_].read.emplace(key);
    return &*it;
}

const nlohmann::json& AssetReader::Field(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (!j) Fail(key, "missing");
    return *j;
}

std::string AssetReader::String(std::string_view key) const {
    const nlohmann::json& j = Field(key);
    if (!j.is_string()) Fail(key, "expected a string, found " + TypeName(j));
    return j.get<std::string>();
}

// The fallback stands in for a missing field only. One that is present with the wrong type, null
// included, still fails, and the other getters with a fallback keep the same rule.
std::string AssetReader::String(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : (Skip(key), fallback);
}

bool AssetReader::Bool(std::string_view key) const {
    const nlohmann::json& j = Field(key);
    if (!j.is_boolean()) Fail(key, "expected true or false, found " + TypeName(j));
    return j.get<bool>();
}

bool AssetReader::Bool(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

int AssetReader::Int(std::string_view key) const {
    const nlohmann::json& j = Field(key);
    // Goes by how the number is written: 3 is accepted, while 3.0 is parsed as a float and refused
    // below.
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail(key, "whole number out of range");
        return static_cast<int>(v);
    }
    if (j.is_number_float()) Fail(key, "expected a whole number, found " + j.dump());
    Fail(key, "expected a whole number, found " + TypeName(j));
}

int AssetReader::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

float AssetReader::Float(std::string_view key) const {
    const nlohmann::json& j = Field(key);
    if (!j.is_number()) Fail(key, "expected a number, found " + TypeName(j));
    const double v = j.get<double>();
    // Tested after narrowing, since 1e39 is finite as a double but beyond the range of a float.
    if (!std::isfinite(static_cast<float>(v))) Fail(key, "number out of range");
    return static_cast<float>(v);
}

float AssetReader::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

double AssetReader::Double(std::string_view key, double fallback) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& j = Field(key);
    if (!j.is_number()) Fail(key, "expected a number, found " + TypeName(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(key, "number out of range");
    return v;
}

const nlohmann::json& AssetReader::Raw(std::string_view key) const { return Field(key); }

// Accepts an array of any length, so callers that need a fixed size check it themselves. A bad
// element is reported with its index, such as "size[1]".
std::vector<float> AssetReader::Floats(std::string_view key) const {
    std::vector<float> out;
    const nlohmann::json* j = Find(key);
    if (!j) return out;
    if (!j->is_array()) Fail(key, "expected an array of numbers, found " + TypeName(*j));
    for (size_t i = 0; i < j->size(); ++i) {
        const nlohmann::json& e = (*j)[i];
        if (!e.is_number()) Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a number, found " + TypeName(e));
        const float v = static_cast<float>(e.get<double>());
        if (!std::isfinite(v)) Fail(std::string(key) + "[" + std::to_string(i) + "]", "number out of range");
        out.push_back(v);
    }
    return out;
}

glm::vec2 AssetReader::Vec2(std::string_view key, glm::vec2 fallback) const {
    // Has to come first: Floats gives an empty list for a missing key, which would fail the size
    // test instead of yielding the fallback.
    if (!Has(key)) return fallback;
    const auto v = Floats(key);
    if (v.size() != 2) Fail(key, "expected [x, y]");
    return {v[0], v[1]};
}

glm::vec3 AssetReader::Vec3(std::string_view key) const {
    // Called for its error alone. Without it a missing key would reach the size test as an empty
    // list and be reported as "expected [x, y, z]" rather than "missing".
    Field(key);
    const auto v = Floats(key);
    if (v.size() != 3) Fail(key, "expected [x, y, z]");
    return {v[0], v[1], v[2]};
}

glm::vec3 AssetReader::Vec3(std::string_view key, glm::vec3 fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}

glm::quat AssetReader::Rotation(std::string_view key, glm::quat fallback) const {
    if (!Has(key)) return fallback;
    const auto v = Floats(key);
    if (v.size() == 3) return QuatFromEuler({v[0], v[1], v[2]});
    if (v.size() == 4) {
        // The quat constructor takes w first, while the JSON has it last. [0, 0, 0, 2] becomes w =
        // 2 with length 2 and is normalised to w = 1, which is no rotation.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        if (glm::length(q) < 1e-6f) Fail(key, "a rotation quaternion cannot be zero");
        return glm::normalize(q);
    }
    Fail(key, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

glm::vec4 AssetReader::Color(std::string_view key, glm::vec4 fallback) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& j = Field(key);
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step reads the two digits after position i into channel i / 2. For "#ff8000"
            // the steps i = 0, 2 and 4 give 255, 128 and 0, stored as 1, about 0.502 and 0, and
            // alpha keeps its initial 1. Nine characters add the step i = 6, which fills alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]);
                const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {c[0], c[1], c[2], c[3]};
        }
        Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    const auto v = Floats(key);
    if (v.size() == 3) return {v[0], v[1], v[2], 1.0f};
    if (v.size() == 4) return {v[0], v[1], v[2], v[3]};
    Fail(key, "expected a colour [r, g, b] or [r, g, b, a]");
}

std::vector<std::string> AssetReader::Strings(std::string_view key) const {
    std::vector<std::string> out;
    const nlohmann::json* j = Find(key);
    if (!j) return out;
    if (!j->is_array()) Fail(key, "expected an array of strings, found " + TypeName(*j));
    for (size_t i = 0; i < j->size(); ++i) {
        const nlohmann::json& e = (*j)[i];
        if (!e.is_string())
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a string, found " + TypeName(e));
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Each call adds a fresh node with no keys read. Opening the same object twice therefore makes two
// nodes, and the final check wants the fields read through both.
AssetReader AssetReader::Child(const nlohmann::json& json, std::string path) const {
    state_->nodes.push_back(Node{&json, std::move(path), {}});
    return AssetReader(state_, state_->nodes.size() - 1);
}

AssetReader AssetReader::Object(std::string_view key) const {
    const nlohmann::json& j = Field(key);
    if (!j.is_object()) Fail(key, "expected an object, found " + TypeName(j));
    return Child(j, FieldPath(key));
}

std::optional<AssetReader> AssetReader::OptionalObject(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

std::vector<AssetReader> AssetReader::Objects(std::string_view key) const {
    std::vector<AssetReader> out;
    const nlohmann::json* j = Find(key);
    if (!j) return out;
    if (!j->is_array()) Fail(key, "expected an array of objects, found " + TypeName(*j));
    for (size_t i = 0; i < j->size(); ++i) {
        const std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
        const nlohmann::json& e = (*j)[i];
        // Thrown directly because `path` already starts with this node's path, which Fail would
        // put in front a second time.
        if (!e.is_object()) throw AssetException(state_->asset, path, "expected an object, found " + TypeName(e));
        out.push_back(Child(e, path));
    }
    return out;
}

// Visits the nodes in the order they were opened. An object taken through Raw or passed over with
// Skip has no node, so the fields inside it are not checked here.
void AssetReader::CheckAllFieldsRead() const {
    for (const Node& node : state_->nodes) {
        for (auto it = node.json->begin(); it != node.json->end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;
            if (!node.read.contains(key)) {
                const std::string path = node.path.empty() ? key : node.path + "." + key;
                throw AssetException(state_->asset, path, "unknown field");
            }
        }
    }
}

}  // namespace hm::engine
