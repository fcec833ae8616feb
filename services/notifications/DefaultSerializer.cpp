/*
 * Turns pending notifications into one byte string and back. Encode appends fields through the Put
 * functions; Parse walks the bytes with a Reader whose position only moves forward, and ReadRecord
 * takes the fields in the order Encode wrote them, so the two must change together. Serialize
 * passes the encoded bytes to an atomic file write. Deserialize loads a limited number of bytes,
 * parses them into plain records, and only then asks the platform for objects, which Apply fills.
 */
#include "services/notifications/DefaultSerializer.h"

#include <fstream>
#include <iterator>

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/sdk/AtomicFile.h"

namespace Brindlewick::Modules::Notifications {
namespace {

constexpr const char* kTag = "GameNotificationsManager";

// ---- writing

void PutInt32(std::string& out, int32_t value) {
    // Converting to unsigned keeps the shifts free of sign handling, and writing byte by byte
    // makes the layout independent of the machine's byte order: 0x12345678 is written as 78 56 34
    // 12, and -2 as FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutInt64(std::string& out, int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutBool(std::string& out, bool value) { out.push_back(value ? 1 : 0); }

void PutString(std::string& out, const std::optional<std::string>& text) {
    // The conditional produces a temporary string in both cases, and binding it to a const
    // reference keeps it alive to the end of the function.
    const std::string& value = text ? *text : std::string();
    auto length = static_cast<uint32_t>(value.size());
    // Low groups go first, and the high bit says that another follows. Length 300 is 2 * 128 + 44,
    // so it is written as AC 02. The do-while makes length 0 still write one zero byte.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    out += value;
}

// ---- reading: every read checks the bytes left, so nothing is ever read past the end

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction can't wrap. A character cut off by the end
        // of the text is rejected before its missing bytes are read.
        if (extra > text.size() - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of continuation bytes and holds the smallest code
        // that needs that many. C0 80 decodes to 0, below 0x80, so it is refused as overlong.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// A forward-only cursor over bytes it does not own, so the buffer must outlive it. Each read
// returns false on failure and leaves the reason in Problem; callers stop at the first failure, as
// the position may already have moved into the bad field.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    size_t Left() const { return bytes_.size() - at_; }

    bool Byte(uint8_t& value) {
        if (Left() < 1) return Fail("ends early");
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Bool(bool& value) {
        uint8_t byte = 0;
        if (!Byte(byte)) return false;
        // Accepting only 0 and 1 makes a misaligned read likely to be noticed here instead of
        // passing as true.
        if (byte > 1) return Fail("holds a flag that is neither 0 nor 1");
        value = byte == 1;
        return true;
    }
    bool Int32(int32_t& value) {
        if (Left() < 4) return Fail("ends early");
        uint32_t bits = 0;
        // The inner cast to uint8_t matters where char is signed: a byte such as 0xFE would
        // otherwise widen to 0xFFFFFFFE and overwrite the higher bits.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Int64(int64_t& value) {
        if (Left() < 8) return Fail("ends early");
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        value = static_cast<int64_t>(bits);
        return true;
    }
    bool OptionalInt32(std::optional<int32_t>& value) {
        bool has = false;
        if (!Bool(has)) return false;
        // Clearing first means a value left from earlier use can't survive an absent flag or a
        // failed number.
        value.reset();
        if (!has) return true;
        int32_t number = 0;
        if (!Int32(number)) return false;
        value = number;
        return true;
    }
    // A length of at most five 7-bit groups that fits a non-negative 32-bit integer.
    bool String(std::string& value) {
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            uint8_t byte = 0;
            if (!Byte(byte)) return false;
            // The fifth group is shifted by 28, so only three bits fit below the sign bit, giving
            // at most 0x7FFFFFFF. A set continuation bit also exceeds 0x07, which ends the loop by
            // the fifth byte.
            if (group == 4 && byte > 0x07) return Fail("holds a text length beyond 32 bits");
            length |= static_cast<uint32_t>(byte & 0x7F) << (7 * group);
            if ((byte & 0x80) == 0) break;
        }
        // Checked before the copy, so a false length can't cause a large allocation.
        if (length > Left()) return Fail("holds a text longer than the file");
        value.assign(bytes_.substr(at_, length));
        at_ += length;
        // The position is already past the text and value already holds it when this check fails,
        // so the caller must discard the value.
        if (!IsValidUtf8(value)) return Fail("holds a text that is not UTF-8");
        return true;
    }

    const std::string& Problem() const { return problem_; }

private:
    bool Fail(const char* problem) {
        problem_ = problem;
        return false;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    std::string problem_;
};

// Reads fields in file order, with || stopping at the first failure. It can fail without the
// Reader noting a problem, when the ticks are out of range, and Parse relies on that empty Problem
// to choose its message.
bool ReadRecord(Reader& in, uint8_t version, DefaultSerializer::Record& record) {
    if (!in.OptionalInt32(record.id) || !in.String(record.title) || !in.String(record.body) ||
        !in.String(record.subtitle) || !in.String(record.group) || !in.Bool(record.shouldAutoCancel))
        return false;
    // Any version other than 0 is read with the data string, so a number above kVersion is treated
    // like the current layout.
    if (version != 0) {
        std::string data;
        if (!in.String(data)) return false;
        // An empty data string is still stored as present, which keeps it distinct from version 0,
        // where the field stays unset.
        record.data = std::move(data);
    }
    if (!in.OptionalInt32(record.badgeNumber) || !in.Int64(record.deliveryTicks)) return false;
    // Both ends of the range are accepted, including the 0 that Encode writes for an unset time.
    if (record.deliveryTicks < 0 || record.deliveryTicks > hm::core::DateTime::MaxTicks) return false;
    return in.String(record.smallIcon) && in.String(record.largeIcon);
}

std::optional<std::string> UnsetWhenEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string DefaultSerializer::Encode(const std::vector<PendingNotification>& notifications) {
    std::string out;
    out.push_back(static_cast<char>(kVersion));
    PutInt32(out, static_cast<int32_t>(notifications.size()));
    for (const PendingNotification& entry : notifications) {
        const IGameNotification& n = entry.Notification();
        // The flag precedes the number so the reader knows whether four more bytes follow. An
        // absent id therefore takes one byte and a present one five.
        PutBool(out, n.Id().has_value());
        if (n.Id()) PutInt32(out, *n.Id());
        PutString(out, n.Title());
        PutString(out, n.Body());
        PutString(out, n.Subtitle());
        PutString(out, n.Group());
        PutBool(out, n.ShouldAutoCancel());
        PutString(out, n.Data());
        PutBool(out, n.BadgeNumber().has_value());
        if (n.BadgeNumber()) PutInt32(out, *n.BadgeNumber());
        // Only the tick count is stored, not its kind; Apply marks it as local time when reading
        // back.
        PutInt64(out, n.DeliveryTime() ? n.DeliveryTime()->Ticks() : 0);
        PutString(out, n.SmallIcon());
        PutString(out, n.LargeIcon());
    }
    return out;
}

DefaultSerializer::ParseResult DefaultSerializer::Parse(std::string_view bytes) {
    ParseResult result;
    Reader in(bytes);
    // The header needs five bytes, one for the version and four for the count. Anything shorter is
    // damaged and yields no records.
    if (!in.Byte(result.version) || !in.Int32(result.declaredCount)) {
        result.damaged = true;
        result.problem = "ends before its record count";
        return result;
    }
    if (result.declaredCount < 0) {
        result.damaged = true;
        result.problem = "holds a negative record count";
        return result;
    }
    // The count is not trusted for memory: records are added only as they read.
    for (int32_t i = 0; i < result.declaredCount; ++i) {
        Record record;
        // After a bad field the start of the next record is unknown, so reading stops. With a
        // declared count of 3 and the second record cut short, the result holds one record and is
        // marked damaged.
        if (!ReadRecord(in, result.version, record)) {
            result.damaged = true;
            result.problem = in.Problem().empty() ? "holds a delivery time outside the calendar" : in.Problem();
            break;
        }
        result.records.push_back(std::move(record));
    }
    // Bytes after the last declared record are not examined, so they don't mark the result as
    // damaged.
    return result;
}

void DefaultSerializer::Serialize(const std::vector<PendingNotification>& notifications) {
    std::string error;
    if (!hm::sdk::WriteFileAtomically(path_, Encode(notifications), &error))
        hm::core::Log::Error(kTag, "Cannot write " + path_.filename().string() + ": " + error);
}

std::optional<std::vector<std::shared_ptr<IGameNotification>>> DefaultSerializer::Deserialize(
    IGameNotificationsPlatform& platform) {
    std::error_code ec;
    // The error_code overload doesn't throw; a failed lookup gives false and is handled like a
    // missing file, without a log entry.
    if (!std::filesystem::exists(path_, ec)) return std::nullopt;
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        hm::core::Log::Warning(kTag, "Cannot open " + path_.filename().string() + "; no saved notifications");
        return std::nullopt;
    }
    std::string bytes(kMaxFileBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount gives the bytes actually read, since a file shorter than the buffer ends the read
    // early and leaves zero padding behind.
    bytes.resize(static_cast<size_t>(file.gcount()));
    if (bytes.empty()) return std::nullopt;
    if (bytes.size() > kMaxFileBytes) bytes.resize(kMaxFileBytes);  // read what fits; the rest counts as cut off

    ParseResult parsed = Parse(bytes);
    // Damage is only logged, and the records before it are still returned. A damaged header
    // therefore gives an empty list, not nullopt.
    if (parsed.damaged) {
        hm::core::Log::Warning(kTag, path_.filename().string() + " " + parsed.problem + "; read " +
                                         std::to_string(parsed.records.size()) + " of " +
                                         std::to_string(parsed.declaredCount) + " notifications");
    }
    std::vector<std::shared_ptr<IGameNotification>> notifications;
    notifications.reserve(parsed.records.size());
    for (Record& record : parsed.records) {
        std::shared_ptr<IGameNotification> n = platform.CreateNotification();
        // If the platform supplies no object, the loop ends and the notifications built so far are
        // returned.
        if (!n) break;
        Apply(std::move(record), *n);
        notifications.push_back(std::move(n));
    }
    return notifications;
}

// The record is taken by value so its strings can be moved into the notification; the caller's
// record is given up with std::move.
void DefaultSerializer::Apply(Record record, IGameNotification& n) {
    n.SetId(record.id);
    n.SetTitle(std::move(record.title));
    n.SetBody(std::move(record.body));
    n.SetSubtitle(std::move(record.subtitle));
    n.SetGroup(std::move(record.group));
    n.SetShouldAutoCancel(record.shouldAutoCancel);
    // Version 0 records carry no data, so whatever the platform's new notification holds there is
    // left alone.
    if (record.data) n.SetData(std::move(record.data));
    n.SetBadgeNumber(record.badgeNumber);
    n.SetDeliveryTime(hm::core::DateTime(record.deliveryTicks, hm::core::DateTimeKind::Local));
    n.SetSmallIcon(UnsetWhenEmpty(record.smallIcon));
    n.SetLargeIcon(UnsetWhenEmpty(record.largeIcon));
}

}  // namespace Brindlewick::Modules::Notifications
