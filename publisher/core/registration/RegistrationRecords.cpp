/*
 * Converts between registration records and their wire form, a JSON object whose "data" field is
 * Base64 of another JSON object. Outgoing records pass through RecordJson, Dump and EncodeBase64;
 * replies are unwrapped by TransmitRegData and then read by RegistrationResponse. Malformed input
 * yields empty values or nullopt instead of parse exceptions, so callers must test for those.
 */
#include "publisher/core/registration/RegistrationRecords.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/text/LogText.h"
#include "publisher/core/text/Utf8.h"

namespace Quenmark {
namespace {

// Device names come from the platform; a byte that is not UTF-8 must not stop the registration.
std::string Dump(const nlohmann::ordered_json& json) {
    // The default handler throws on invalid UTF-8; this one puts U+FFFD in place of the bad bytes.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// One builder serves both the request and the log, so their fields cannot drift apart. An empty id
// stays empty when masked, which lets the log show that it was missing.
nlohmann::ordered_json RecordJson(const RegistrationData& record, bool masked) {
    auto id = [masked](const std::string& value) {
        return masked && !value.empty() ? NativeUtils::MaskId(value) : value;
    };
    return {
        {"qmdid", id(record.qmdid)},   {"primary_id", id(record.primary_id)}, {"secondary_id", id(record.secondary_id)},
        {"platform", record.platform}, {"device_name", record.device_name},   {"device_model", record.device_model}};
}

// Handles bool and std::string only. A field of another type counts as absent: "test_device": 1
// gives the fallback, not true.
template <class T>
T FieldOr(const nlohmann::json& object, const char* name, T fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else {
        if (it->is_string()) return it->get<std::string>();
    }
    return fallback;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    // The encoded length includes a terminating zero: 3 bytes need 4 characters and 1 zero, so 5.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating zero
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    // Four characters carry at most three bytes, and the spare 3 cover a remainder. "YQ==" gets 6
    // bytes of room and is cut to the 1 actually decoded.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    // No characters are set to be ignored and no end pointer is passed, so a line break or
    // trailing text makes the whole decoding fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string RegistrationData::ToJson() const { return Dump(RecordJson(*this, false)); }
std::string RegistrationData::ToMaskedJson() const { return Dump(RecordJson(*this, true)); }

TransmitRegData TransmitRegData::Wrap(const RegistrationData& record) { return {EncodeBase64(record.ToJson())}; }

TransmitRegData TransmitRegData::FromJson(std::string_view reply) {
    // With exceptions switched off, bad input gives a discarded value, which is no object and so
    // ends in the empty result.
    const nlohmann::json json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object()) return {};
    return {FieldOr<std::string>(json, "data", "")};
}

std::string TransmitRegData::ToJson() const { return nlohmann::ordered_json{{"data", data}}.dump(); }

std::string TransmitRegData::DecodedDataAsJsonString() const {
    const std::optional<std::string> decoded = DecodeBase64(data);
    // Checked here because the decoded text is both parsed and logged by OnRegistration.
    if (!decoded || !IsValidUtf8(*decoded)) return {};
    return *decoded;
}

// Only text that is no JSON object gives nullopt; missing fields become empty text or false, so
// the caller still has to check the id.
std::optional<RegistrationResponse> RegistrationResponse::FromJson(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return RegistrationResponse{.qmdid = FieldOr<std::string>(json, "qmdid", ""),
                                .test_device = FieldOr<bool>(json, "test_device", false),
                                .message = FieldOr<std::string>(json, "message", ""),
                                .error = FieldOr<std::string>(json, "error", "")};
}

std::string RegistrationResponse::MaskedForLog(std::string_view text) {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object()) return LogText::Bounded(text);
    const auto id = json.find("qmdid");
    if (id != json.end() && id->is_string() && !id->get<std::string>().empty())
        *id = NativeUtils::MaskId(id->get<std::string>());
    // Shortening comes last: a text cut beforehand might no longer parse, and its id could not be
    // found and masked.
    return LogText::Bounded(Dump(json));
}

}  // namespace Quenmark
