/*
 * Pins down the binary form of saved notifications and how the reader copes with damage.
 * Notifications are encoded to bytes, some tests cut or alter those bytes, and the result is read
 * back through a fake desktop platform that creates new objects. A version byte and a four-byte
 * count come first, then the records with no marker between them, so a bad field leaves no way to
 * find the next record and the read stops there.
 */
#include "services/notifications/DefaultSerializer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/LocalNotificationService.h"
#include "services/notifications/desktop/DesktopGameNotification.h"
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Notifications {
namespace {

using Desktop::DesktopGameNotification;
using hm::core::DateTime;

const DateTime kTime = DateTime::FromParts(2024, 5, 17, 9, 30, 0, 0, hm::core::DateTimeKind::Local);

// Leaves subtitle, badge and large icon unset, so one record covers both filled and absent fields.
// The channel given to the constructor is what reads back as the group.
std::shared_ptr<IGameNotification> Notification(std::optional<int32_t> id, std::string title, DateTime time) {
    auto n = std::make_shared<DesktopGameNotification>("rewards");
    n->SetId(id);
    n->SetTitle(std::move(title));
    n->SetBody("Come back");
    n->SetData("store");
    n->SetShouldAutoCancel(true);
    n->SetDeliveryTime(time);
    n->SetSmallIcon("icon_small");
    return n;
}

struct Serializer : ::testing::Test {
    hm::test::TempDir dir;
    std::filesystem::path path = dir / "notifications2.bin";
    DefaultSerializer serializer{path};
    std::shared_ptr<hm::sdk::FakeNotificationService> service = std::make_shared<hm::sdk::FakeNotificationService>();
    Desktop::DesktopNotificationsPlatform platform{service, {{.Id = "rewards"}}};

    void Write(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // No result and a result without records both come out as an empty list; a test that must tell
    // them apart has to call Deserialize itself.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        if (auto read = serializer.Deserialize(platform))
            for (const auto& n : *read) titles.push_back(n->Title().value_or("<none>"));
        return titles;
    }
    std::string TwoRecords() {
        return DefaultSerializer::Encode({PendingNotification(Notification(7, "First", kTime)),
                                          PendingNotification(Notification(std::nullopt, "Second", kTime))});
    }
};

TEST_F(Serializer, WritesTheDocumentedLayout) {
    auto n = std::make_shared<DesktopGameNotification>("c");
    // 258 is 0x0102, so the expected bytes 02 01 show that integers are written low byte first.
    n->SetId(258);
    n->SetTitle("T");
    n->SetShouldAutoCancel(false);
    n->SetBadgeNumber(3);
    n->SetDeliveryTime(DateTime(0x08DC7A5B3C2D1E00));                      // in 2025
    // The lengths are spelled out because the literals hold zero bytes, at which a plain C string
    // would end. The group's c has a literal of its own since it is also a hex digit and would be
    // drawn into the escape before it.
    const std::string expected = std::string("\x01\x01\x00\x00\x00", 5)    // version, count
                                 + std::string("\x01\x02\x01\x00\x00", 5)  // has id, id 258
                                 + std::string(
                                       "\x01T\x00\x00\x01"
                                       "c",
                                       6)                                  // title, body, subtitle, group
                                 + std::string("\x00\x00", 2)              // auto-cancel, data
                                 + std::string("\x01\x03\x00\x00\x00", 5)  // has badge, badge 3
                                 + std::string("\x00\x1E\x2D\x3C\x5B\x7A\xDC\x08", 8) + std::string("\x00\x00", 2);
    EXPECT_EQ(DefaultSerializer::Encode({PendingNotification(n)}), expected);
}

TEST_F(Serializer, ReadsBackEveryFieldAsNewNotificationsOfThePlatform) {
    auto badged = Notification(7, "First", kTime);
    badged->SetBadgeNumber(2);
    serializer.Serialize(
        {PendingNotification(badged), PendingNotification(Notification(std::nullopt, "Second", kTime))});
    const auto read = serializer.Deserialize(platform);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    const IGameNotification& first = *(*read)[0];
    EXPECT_EQ(first.Id(), 7);
    EXPECT_EQ(first.Title(), "First");
    EXPECT_EQ(first.Body(), "Come back");
    EXPECT_EQ(first.Data(), "store");
    EXPECT_EQ(first.Group(), "rewards");
    EXPECT_TRUE(first.ShouldAutoCancel());
    EXPECT_EQ(first.BadgeNumber(), 2);
    EXPECT_EQ(first.DeliveryTime(), kTime);
    // The record holds eight bytes of ticks and no kind, so the reader has to supply Local.
    EXPECT_EQ(first.DeliveryTime()->Kind(), hm::core::DateTimeKind::Local);
    EXPECT_EQ(first.SmallIcon(), "icon_small");
    // An unset text is written with length zero and comes back as absent, not as an empty string.
    EXPECT_EQ(first.LargeIcon(), std::nullopt);
    EXPECT_FALSE(first.Scheduled());
    EXPECT_EQ((*read)[1]->Id(), std::nullopt);
    EXPECT_EQ((*read)[1]->BadgeNumber(), std::nullopt);
}

TEST_F(Serializer, MissingOrEmptyFileReadsAsNoSavedNotifications) {
    EXPECT_FALSE(serializer.Deserialize(platform));
    Write("");
    EXPECT_FALSE(serializer.Deserialize(platform));
}

TEST_F(Serializer, VersionZeroRecordsHaveNoDataString) {
    std::string bytes = DefaultSerializer::Encode({PendingNotification(Notification(7, "First", kTime))});
    // Same file without the data string ("store", length-prefixed) and with version 0.
    const std::string data = std::string("\x05", 1) + "store";
    // Searching with the length byte in front removes exactly these six bytes. The later fields
    // move up, and the small icon checked below shows that the reader stays in step.
    bytes.erase(bytes.find(data), data.size());
    bytes[0] = 0;
    Write(bytes);
    const auto read = serializer.Deserialize(platform);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0]->Data(), std::nullopt);
    EXPECT_EQ((*read)[0]->Title(), "First");
    EXPECT_EQ((*read)[0]->SmallIcon(), "icon_small");
}

TEST_F(Serializer, ATruncatedFileIsReadAsFarAsItsRecordsAreWhole) {
    const std::string whole = TwoRecords();
    // The header has the same size for any count, so a file of one record ends where the first
    // record of the longer file ends.
    const size_t firstEnd = DefaultSerializer::Encode({PendingNotification(Notification(7, "First", kTime))}).size();
    struct Case {
        size_t length;
        std::vector<std::string> titles;
    };
    // Lengths 1 and 4 cut the header and 5 leaves it without records. Length 12 ends inside the
    // first title: 5 header bytes, 1 flag, 4 for the id, 1 for the length and 1 letter. A cut at
    // firstEnd still warns, since the count promises two records.
    for (const Case& c :
         {Case{1, {}}, Case{4, {}}, Case{5, {}}, Case{12, {}}, Case{firstEnd - 1, {}}, Case{firstEnd, {"First"}},
          Case{whole.size() - 1, {"First"}}, Case{whole.size(), {"First", "Second"}}}) {
        hm::core::ScopedLogCapture capture;
        Write(whole.substr(0, c.length));
        EXPECT_EQ(Titles(), c.titles) << c.length << " bytes";
        EXPECT_EQ(capture->Count(hm::core::LogLevel::Warning), c.length == whole.size() ? 0u : 1u) << c.length;
    }
}

TEST_F(Serializer, DamageStopsTheReadAtTheRecordItHits) {
    const std::string whole = TwoRecords();
    // Without an id the flag is followed directly by the one-byte title length, which puts it two
    // bytes before the text.
    const size_t second = whole.find("Second") - 2;  // the second record's has-id flag
    ASSERT_EQ(whole[second], 0);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> titles;
    };
    std::string badFlag = whole, hugeLength = whole, longVarint = whole, badText = whole, badTime = whole;
    badFlag[second] = 2;
    hugeLength[second + 1] = '\x7F';  // title length 127, past the end of the file
    // Each byte carries seven bits of the length, and its top bit says that another follows, so
    // five groups can reach 35 bits.
    longVarint.replace(second + 1, 1, std::string("\xFF\xFF\xFF\xFF\x7F", 5));
    badText[whole.find("Second")] = '\xC3';
    badText[whole.find("Second") + 1] = '(';  // a lead byte without its continuation
    std::string tickBytes(8, '\0');
    for (int i = 0; i < 8; ++i) tickBytes[i] = static_cast<char>((kTime.Ticks() >> (8 * i)) & 0xFF);
    // Both records have the same time, so the last match is the one in the second record.
    const size_t ticks = whole.rfind(tickBytes);
    badTime.replace(ticks, 8, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8));
    std::string negativeCount = whole;
    // The count fills bytes 1 to 4. All ones read as -1 and yield no records, while the 2147483647
    // set below lets both through before the data runs out, so memory must not be reserved by this
    // number.
    negativeCount.replace(1, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    std::string hugeCount = whole;
    hugeCount.replace(1, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    for (const Case& c :
         {Case{"flag neither 0 nor 1", badFlag, {"First"}}, Case{"text longer than the file", hugeLength, {"First"}},
          Case{"length of five groups beyond 32 bits", longVarint, {"First"}},
          Case{"text that is not UTF-8", badText, {"First"}}, Case{"time beyond the calendar", badTime, {"First"}},
          Case{"negative count", negativeCount, {}},
          Case{"count beyond the records", hugeCount, {"First", "Second"}}}) {
        hm::core::ScopedLogCapture capture;
        Write(c.bytes);
        EXPECT_EQ(Titles(), c.titles) << c.what;
        EXPECT_EQ(capture->Count(hm::core::LogLevel::Warning), 1u) << c.what;
    }
}

TEST_F(Serializer, ParseNamesTheDamage) {
    std::string bytes = TwoRecords();
    // Drops the length byte of the absent large icon, the last field, which is enough to make the
    // second record incomplete.
    bytes.resize(bytes.size() - 1);
    const auto parsed = DefaultSerializer::Parse(bytes);
    EXPECT_TRUE(parsed.damaged);
    EXPECT_EQ(parsed.declaredCount, 2);
    EXPECT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.problem, "ends early");
    EXPECT_FALSE(DefaultSerializer::Parse(TwoRecords()).damaged);
}

TEST_F(Serializer, SerializeReplacesTheFile) {
    serializer.Serialize({PendingNotification(Notification(1, "Old", kTime))});
    serializer.Serialize({});
    // An empty list still writes the five header bytes, and nothing of the longer earlier file
    // remains behind them.
    EXPECT_EQ(Bytes(), std::string("\x01\x00\x00\x00\x00", 5));
    EXPECT_TRUE(Titles().empty());
}

}  // namespace
}  // namespace Brindlewick::Modules::Notifications
