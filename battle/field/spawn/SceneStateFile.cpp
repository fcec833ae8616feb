/*
 * Turns the saved units of a scene into bytes and back. Writer appends to a growing buffer; Reader
 * walks a span with one offset and checks what is left before each read, throwing through Fail.
 * WriteSceneState and ReadSceneState must handle the same fields in the same order, because the
 * format carries no field names or tags. A layout change therefore has to touch both functions,
 * the smallest record size and the version.
 */
#include "battle/field/spawn/SceneStateFile.h"

#include <bit>
#include <limits>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

namespace {

constexpr int kMaxLengthGroups = 5;  // an int32 in 7-bit groups
// The smallest record: an empty unit type's length byte, the bool, eight floats and an int.
constexpr std::size_t kMinRecordBytes = 1 + 1 + 8 * 4 + 4;

class Writer {
public:
    void Int(std::int32_t value) { Bytes(static_cast<std::uint32_t>(value)); }
    void Float(float value) { Bytes(std::bit_cast<std::uint32_t>(value)); }
    void Bool(bool value) { out_.push_back(value ? 1 : 0); }
    // Length 300 is written as 0xAC 0x02: the low seven bits (0x2C) with the high bit set, then
    // 300 >> 7 = 2. An empty string is the single byte 0.
    void String(const std::string& text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    // Shifting, rather than copying memory, gives the same low-byte-first order on any machine.
    void Bytes(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> out_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Cannot wrap below zero, because at_ moves only after a check that enough bytes remain.
    std::size_t Left() const { return bytes_.size() - at_; }

    std::int32_t Int(const char* what) { return static_cast<std::int32_t>(Word(what)); }
    float Float(const char* what) { return std::bit_cast<float>(Word(what)); }
    bool Bool(const char* what) {
        const std::uint8_t b = Byte(what);
        if (b > 1) Fail(std::string(what) + " is " + std::to_string(b) + ", not 0 or 1");
        return b == 1;
    }
    std::string String(const char* what) {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            // Stops a run of bytes that all have the high bit set before the shift would reach 35,
            // past the width of the 32-bit length.
            if (group == kMaxLengthGroups) Fail(std::string("the length of ") + what + " runs past five bytes");
            const std::uint8_t b = Byte(what);
            // Undoes the writer's split: 0xAC 0x02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(std::string("the length of ") + what + " is negative");
        // Checked before the string is built, so a damaged length neither reads past the span nor
        // allocates for bytes that are not there.
        if (length > Left())
            Fail(std::string(what) + " claims " + std::to_string(length) + " bytes, " + std::to_string(Left()) + " left");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return text;
    }
    // The offset reported is that of the next unread byte, so a bad bool is named by the position
    // just after it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw hm::core::FormatException("Scene state, byte " + std::to_string(at_) + ": " + what);
    }

private:
    std::uint8_t Byte(const char* what) {
        if (Left() < 1) Fail(std::string("the file ends inside ") + what);
        return bytes_[at_++];
    }
    std::uint32_t Word(const char* what) {
        if (Left() < 4) Fail(std::string("the file ends inside ") + what);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteSceneState(const SerializedUnitSpawnData& data) {
    Writer out;
    out.Int(UnitSpawnPointUseSystem::PERSISTENT_FILE_VERSION);
    out.String(data.Scene);
    out.Int(static_cast<std::int32_t>(data.Requests.size()));
    for (const SerializedUnitSpawnRequest& r : data.Requests) {
        out.String(r.unitType);
        out.Bool(r.hasGuid);
        // The flag decides whether a guid follows, and the reader relies on the same test to stay
        // in step.
        if (r.hasGuid) out.String(r.guid);
        for (float v : {r.position.x, r.position.y, r.position.z, r.rotation.x, r.rotation.y, r.rotation.z,
                        r.rotation.w, r.health})
            out.Float(v);
        out.Int(r.featureCount);
    }
    return out.Take();
}

SerializedUnitSpawnData ReadSceneState(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    SerializedUnitSpawnData data;
    // Tested before anything else is read, since the bytes after another version number may be
    // laid out differently.
    if (in.Int("the version") != UnitSpawnPointUseSystem::PERSISTENT_FILE_VERSION) return data;
    data.Scene = in.String("the scene name");
    const std::int32_t count = in.Int("the record count");
    if (count < 0) in.Fail("the record count is negative");
    // Bounds the count before reserve, so a damaged one cannot ask for a huge allocation. A record
    // takes at least 38 bytes, so with 100 bytes left 100 / 38 = 2 records may be claimed and 3
    // fail. Dividing also avoids the overflow that count times size could cause.
    if (static_cast<std::size_t>(count) > in.Left() / kMinRecordBytes)
        in.Fail(std::to_string(count) + " records cannot fit in the " + std::to_string(in.Left()) + " bytes left");
    data.Requests.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        SerializedUnitSpawnRequest r;
        r.unitType = in.String("a unit type");
        r.hasGuid = in.Bool("a record's hasGuid");
        if (r.hasGuid) r.guid = in.String("a unit's guid");
        r.position.x = in.Float("a position");
        r.position.y = in.Float("a position");
        r.position.z = in.Float("a position");
        r.rotation.x = in.Float("a rotation");
        r.rotation.y = in.Float("a rotation");
        r.rotation.z = in.Float("a rotation");
        r.rotation.w = in.Float("a rotation");
        r.health = in.Float("a health");
        r.featureCount = in.Int("a feature count");
        data.Requests.push_back(std::move(r));
    }
    return data;
}

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
