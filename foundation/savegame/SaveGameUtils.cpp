/*
 * Converts the saved set to and from the byte stream that .NET binary serialization uses for a
 * dictionary of strings. Writer and Reader handle the basic values; DataToByteArray and
 * ParseByteArray lay out the same records in the same order: header, dictionary, comparer, pair
 * array, end. The parser accepts just this layout and throws a FormatException on a departure from
 * it. A change on one side therefore needs the same change on the other, and bytes already stored
 * must stay readable.
 */
#include "foundation/savegame/SaveGameUtils.h"

#include <chrono>
#include <cstring>
#include <unordered_map>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

// Record kinds of the stream.
enum Record : std::uint8_t {
    // These numbers are stored in the saved game, so they must keep their values.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
};
// Member types in a class record. After the list of types, a Primitive adds a type code and a
// SystemClass a class name, while a String adds nothing.
enum BinaryType : std::uint8_t { Primitive = 0, String = 1, SystemClass = 3 };
constexpr std::uint8_t kPrimitiveInt32 = 8;
constexpr std::uint8_t kArraySingle = 0;

constexpr const char* kStringType =
    "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Written to the stream and compared letter for letter on reading, so a changed name would make
// existing saved games fail to parse.
const std::string& DictionaryName() {
    static const std::string name = std::string("System.Collections.Generic.Dictionary`2[[") + kStringType + "],[" +
                                    kStringType + "]]";
    return name;
}
const std::string& ComparerName() {
    static const std::string name =
        std::string("System.Collections.Generic.GenericEqualityComparer`1[[") + kStringType + "]]";
    return name;
}
const std::string& PairName() {
    static const std::string name = std::string("System.Collections.Generic.KeyValuePair`2[[") + kStringType +
                                    "],[" + kStringType + "]]";
    return name;
}
const std::string& PairArrayName() {
    static const std::string name = PairName() + "[]";
    return name;
}

// The dictionary record refers to the comparer and the array before their records appear, so their
// ids are fixed in advance. Pairs and strings are numbered from 4 on.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kComparerId = 2;
constexpr std::int32_t kArrayId = 3;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        // Lowest byte first: 258 becomes 02 01 00 00. The unsigned copy keeps the shifts well
        // defined for negative values, and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void Text(const std::string& s) {
        // 7-bit encoded length, then the UTF-8 bytes.
        auto length = static_cast<std::uint32_t>(s.size());
        // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
        // AC 02. The loop runs at least once, so an empty string still writes its zero length.
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            out_.push_back(b);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Moves the buffer out, so it is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// ---------------------------------------------------------------------------------------------
// Reading

class Reader {
public:
    // The reader looks at the caller's bytes without copying them, so they must outlive it.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The noreturn mark lets ReadStringMember end in a call to Fail without returning a value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw hm::core::FormatException("Saved game data is not a string dictionary: " + what + " at byte " +
                                        std::to_string(pos_));
    }
    // Reads check the remaining size before they advance, so pos_ never passes the end and this
    // subtraction cannot wrap.
    size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::uint8_t Byte() {
        if (Remaining() < 1) Fail("unexpected end");
        return bytes_[pos_++];
    }
    std::int32_t Int32() {
        if (Remaining() < 4) Fail("unexpected end");
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::string Text() {
        std::uint32_t length = 0;
        // Undoes Writer::Text: AC 02 gives 44 + (2 << 7) = 300. Shifts of 0 to 28 allow five
        // bytes; a sixth would shift beyond 32 bits and is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("string length too long");
            const std::uint8_t b = Byte();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a damaged length cannot ask for gigabytes of
        // memory.
        if (length > Remaining()) Fail("string longer than the data");
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }
    void Expect(std::uint8_t expected, const char* what) {
        // The byte is consumed before the comparison, so the position in the message is just past
        // the rejected value.
        if (Byte() != expected) Fail(std::string("expected ") + what);
    }
    void ExpectInt32(std::int32_t expected, const char* what) {
        if (Int32() != expected) Fail(std::string("unexpected ") + what);
    }
    void ExpectText(const std::string& expected, const char* what) {
        if (Text() != expected) Fail(std::string("unexpected ") + what);
    }

private:
    std::span<const std::uint8_t> bytes_;
    size_t pos_ = 0;
};

// One key or value: a new string, a reference to an earlier one, or (values only) null.
std::string ReadStringMember(Reader& r, std::unordered_map<std::int32_t, std::string>& strings, bool allowNull) {
    const std::uint8_t kind = r.Byte();
    if (kind == BinaryObjectString) {
        const std::int32_t id = r.Int32();
        // Ids must be positive and new, so that a later reference has exactly one meaning.
        if (id <= 0 || strings.count(id)) r.Fail("bad string id");
        std::string s = r.Text();
        strings.emplace(id, s);
        return s;
    }
    if (kind == MemberReference) {
        // Strings are registered as they are read, so a reference can only point backwards.
        const auto it = strings.find(r.Int32());
        if (it == strings.end()) r.Fail("reference to an unknown string");
        return it->second;
    }
    // A null value is read as an empty string, and the next write stores it as one.
    if (kind == ObjectNull && allowNull) return {};
    r.Fail("expected a string");
}

}  // namespace

std::int64_t SaveGameUtils::GetUnixEpochTime() {
    // Whole seconds, rounded down, so two stamps within the same second are equal.
    return std::chrono::floor<std::chrono::seconds>(hm::core::Clocks::UtcNow().time_since_epoch()).count();
}

std::vector<std::uint8_t> SaveGameUtils::DataToByteArray(const SavedGameDictionary& data) {
    // Without buckets the dictionary has no pair member: the record lists 3 members instead of 4,
    // and the array record is left out.
    const bool hasBuckets = data.HashSize() != 0;
    Writer w;
    w.Byte(SerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(-1);
    w.Int32(1);
    w.Int32(0);

    w.Byte(SystemClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.Text(DictionaryName());
    // A class record gives the member count, the names, the types, the extra type details and then
    // the values, each group in the same member order.
    w.Int32(hasBuckets ? 4 : 3);
    w.Text("Version");
    w.Text("Comparer");
    w.Text("HashSize");
    if (hasBuckets) w.Text("KeyValuePairs");
    w.Byte(Primitive);
    w.Byte(SystemClass);
    w.Byte(Primitive);
    if (hasBuckets) w.Byte(SystemClass);
    w.Byte(kPrimitiveInt32);
    w.Text(ComparerName());
    w.Byte(kPrimitiveInt32);
    if (hasBuckets) w.Text(PairArrayName());
    w.Int32(data.Version());
    // The comparer is an object, so its place holds a reference to the record that follows the
    // dictionary.
    w.Byte(MemberReference);
    w.Int32(kComparerId);
    w.Int32(data.HashSize());
    if (hasBuckets) {
        w.Byte(MemberReference);
        w.Int32(kArrayId);
    }

    w.Byte(SystemClassWithMembersAndTypes);
    w.Int32(kComparerId);
    w.Text(ComparerName());
    w.Int32(0);

    if (hasBuckets) {
        w.Byte(BinaryArray);
        w.Int32(kArrayId);
        w.Byte(kArraySingle);
        w.Int32(1);
        // This can be 0 even with buckets; the array is then written with no pairs.
        w.Int32(static_cast<std::int32_t>(data.Count()));
        w.Byte(SystemClass);
        w.Text(PairName());

        // Every object written or referenced takes the next number; a pair (a value type) is
        // numbered with the negative of its number.
        std::int32_t counter = kArrayId;
        std::int32_t pairMetadataId = 0;
        std::int32_t emptyStringId = 0;
        auto writeString = [&](const std::string& s) {
            // The number is used up even when only a reference is written. If value 6 is the first
            // empty string and the second pair's value is empty too, that value is written as a
            // reference to 6, yet the third pair is still -10.
            ++counter;
            // Only empty strings are shared; other equal strings are written out in full each
            // time.
            if (s.empty() && emptyStringId != 0) {
                w.Byte(MemberReference);
                w.Int32(emptyStringId);
                return;
            }
            if (s.empty()) emptyStringId = counter;
            w.Byte(BinaryObjectString);
            w.Int32(counter);
            w.Text(s);
        };
        data.ForEach([&](const std::string& key, const std::string& value) {
            ++counter;
            // The first pair carries the type name and member table, and later pairs point to it
            // by id, which saves repeating the long name.
            if (pairMetadataId == 0) {
                pairMetadataId = -counter;
                w.Byte(SystemClassWithMembersAndTypes);
                w.Int32(pairMetadataId);
                w.Text(PairName());
                w.Int32(2);
                w.Text("key");
                w.Text("value");
                w.Byte(String);
                w.Byte(String);
            } else {
                w.Byte(ClassWithId);
                w.Int32(-counter);
                w.Int32(pairMetadataId);
            }
            writeString(key);
            writeString(value);
        });
    }
    w.Byte(MessageEnd);
    return w.Take();
}

SavedGameDictionary SaveGameUtils::ParseByteArray(std::span<const std::uint8_t> bytes) {
    // No bytes means an empty set, not an error.
    if (bytes.empty()) return {};
    Reader r(bytes);
    r.Expect(SerializedStreamHeader, "the stream header");
    r.ExpectInt32(kRootId, "root id");
    r.ExpectInt32(-1, "header id");
    r.ExpectInt32(1, "major version");
    r.ExpectInt32(0, "minor version");

    r.Expect(SystemClassWithMembersAndTypes, "the dictionary record");
    r.ExpectInt32(kRootId, "dictionary id");
    r.ExpectText(DictionaryName(), "dictionary type");
    const std::int32_t members = r.Int32();
    if (members != 3 && members != 4) r.Fail("unexpected member count");
    const bool hasPairs = members == 4;
    r.ExpectText("Version", "member name");
    r.ExpectText("Comparer", "member name");
    r.ExpectText("HashSize", "member name");
    if (hasPairs) r.ExpectText("KeyValuePairs", "member name");
    r.Expect(Primitive, "member type");
    r.Expect(SystemClass, "member type");
    r.Expect(Primitive, "member type");
    if (hasPairs) r.Expect(SystemClass, "member type");
    r.Expect(kPrimitiveInt32, "Int32 member");
    r.ExpectText(ComparerName(), "comparer type");
    r.Expect(kPrimitiveInt32, "Int32 member");
    if (hasPairs) r.ExpectText(PairArrayName(), "pair array type");
    const std::int32_t version = r.Int32();
    r.Expect(MemberReference, "comparer reference");
    r.ExpectInt32(kComparerId, "comparer id");
    const std::int32_t hashSize = r.Int32();
    // The bucket count is known only now, after the member table, and must agree with it: 3
    // members need a count of 0, 4 members a different one.
    if (hasPairs != (hashSize != 0)) r.Fail("pairs and bucket count disagree");
    if (hasPairs) {
        r.Expect(MemberReference, "pair array reference");
        r.ExpectInt32(kArrayId, "pair array id");
    }

    r.Expect(SystemClassWithMembersAndTypes, "the comparer record");
    r.ExpectInt32(kComparerId, "comparer id");
    r.ExpectText(ComparerName(), "comparer type");
    r.ExpectInt32(0, "comparer member count");

    std::vector<std::pair<std::string, std::string>> pairs;
    if (hasPairs) {
        r.Expect(BinaryArray, "the pair array");
        r.ExpectInt32(kArrayId, "pair array id");
        r.Expect(kArraySingle, "a single-dimension array");
        r.ExpectInt32(1, "array rank");
        // With 100 bytes left, a count of up to 6 passes the check below.
        const std::int32_t length = r.Int32();
        // A pair takes at least 15 bytes (its record, a key reference, a null value): a count the
        // data cannot hold is rejected before anything is reserved.
        if (length < 0 || static_cast<size_t>(length) > r.Remaining() / 15) r.Fail("bad pair count");
        r.Expect(SystemClass, "pair element type");
        r.ExpectText(PairName(), "pair type");
        pairs.reserve(static_cast<size_t>(length));
        std::unordered_map<std::int32_t, std::string> strings;
        std::int32_t pairMetadataId = 0;
        for (std::int32_t i = 0; i < length; ++i) {
            const std::uint8_t kind = r.Byte();
            // The full description is accepted for the first pair only, and the short form only
            // after it, so pairMetadataId is set before it is compared.
            if (i == 0 && kind == SystemClassWithMembersAndTypes) {
                pairMetadataId = r.Int32();
                if (pairMetadataId >= 0) r.Fail("bad pair id");
                r.ExpectText(PairName(), "pair type");
                r.ExpectInt32(2, "pair member count");
                r.ExpectText("key", "pair member");
                r.ExpectText("value", "pair member");
                r.Expect(String, "string member");
                r.Expect(String, "string member");
            } else if (i > 0 && kind == ClassWithId) {
                // The pair's own number needs only the right sign, since string references are
                // looked up among positive ids.
                if (r.Int32() >= 0) r.Fail("bad pair id");
                r.ExpectInt32(pairMetadataId, "pair metadata id");
            } else {
                r.Fail("expected a key-value pair");
            }
            // The key is read before the value, because the value may be a reference to that very
            // string.
            std::string key = ReadStringMember(r, strings, false);
            std::string value = ReadStringMember(r, strings, true);
            pairs.emplace_back(std::move(key), std::move(value));
        }
    }
    r.Expect(MessageEnd, "the message end");
    // Bytes after the end record are refused, so a valid set with something appended counts as
    // damaged.
    if (!r.AtEnd()) r.Fail("data after the message end");
    // The stored version and bucket count go back into the dictionary because DataToByteArray
    // writes both from there. Repeated keys are not looked for in the loop above; Restore reports
    // them by giving no result.
    auto restored = SavedGameDictionary::Restore(version, hashSize, std::move(pairs));
    if (!restored) r.Fail("repeated key or impossible bucket count");
    return std::move(*restored);
}

}  // namespace Brindlewick::Modules::SaveGame
