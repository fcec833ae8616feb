#pragma once
// The messages of device registration, JSON with fixed field names and order.
//
//   RegistrationData record{.qmdid = "", .primary_id = gaid, ...};
//   std::string body = TransmitRegData::Wrap(record).ToJson();    // {"data": "<Base64 of the record's JSON>"}
//   std::string text = TransmitRegData::FromJson(reply).DecodedDataAsJsonString();   // "" when undecodable
//   std::optional<RegistrationResponse> answer = RegistrationResponse::FromJson(text);
//
// Replies are outside input: the envelope must be a JSON object whose "data" is strict Base64
// (standard alphabet, padded) of valid UTF-8; anything else decodes to "". The response is read
// leniently (a missing or mistyped field keeps its empty value), as the engine's serializer does.

#include <optional>
#include <string>
#include <string_view>

namespace Quenmark {

// What describes the device.
struct RegistrationData {
    std::string qmdid{};         // the stored publisher device id; "" on a first run
    std::string primary_id{};    // the advertising id, else the install id
    std::string secondary_id{};  // the native device id
    std::string platform = "android";
    std::string device_name{};
    std::string device_model{};

    std::string ToJson() const;
    // The JSON with the identifiers masked, for the log.
    std::string ToMaskedJson() const;
};

// The envelope on the wire, both ways.
struct TransmitRegData {
    std::string data{};  // Base64 of the UTF-8 JSON text of the record

    static TransmitRegData Wrap(const RegistrationData& record);
    // The envelope of a reply; `data` is "" when the reply is no JSON object with a text "data".
    static TransmitRegData FromJson(std::string_view reply);
    std::string ToJson() const;
    // `data` decoded; "" when it is missing or not Base64 of UTF-8.
    std::string DecodedDataAsJsonString() const;
};

// The JSON inside a reply's data.
struct RegistrationResponse {
    std::string qmdid{};
    bool test_device = false;
    std::string message{};
    std::string error{};

    // None when `text` is no JSON object.
    static std::optional<RegistrationResponse> FromJson(std::string_view text);
    // `text` for the log: the qmdid of a response masked; other text bounded.
    static std::string MaskedForLog(std::string_view text);
};

std::string EncodeBase64(std::string_view bytes);
// None unless `text` is strict, padded standard Base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace Quenmark
