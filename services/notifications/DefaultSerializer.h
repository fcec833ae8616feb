#pragma once
// The pending-notifications file ("notifications2.bin" in the data folder), little-endian:
//
//   version     byte   1 (files of version 0 have no data string)
//   count       int32
//   count records of:
//     has id bool, [id int32], title, body, subtitle, group (strings), should auto-cancel bool,
//     [data string: version != 0], has badge bool, [badge int32], delivery time int64 (ticks of
//     the local time), small icon, large icon (strings; empty reads back as unset)
//
// A string is its UTF-8 byte count as a 7-bit-group varint, then the bytes; a bool is one byte,
// 0 or 1. An unset text is written as the empty string, an unset delivery time as tick 0.
//
// The file is outside input: it is read strictly and as far as it is valid. A truncated or
// damaged file gives the records before the damage (logged as a warning), never more records
// than its bytes can hold, and never throws. Writes replace the file atomically.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/notifications/IPendingNotificationsSerializer.h"

namespace Brindlewick::Modules::Notifications {

class DefaultSerializer final : public IPendingNotificationsSerializer {
public:
    static constexpr uint8_t kVersion = 1;
    // Bytes read at most: far beyond what the game writes.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // One record as stored.
    struct Record {
        std::optional<int32_t> id{};
        std::string title{}, body{}, subtitle{}, group{};
        bool shouldAutoCancel = false;
        std::optional<std::string> data{};  // none in version 0 files
        std::optional<int32_t> badgeNumber{};
        int64_t deliveryTicks = 0;  // local time; within the calendar
        std::string smallIcon{}, largeIcon{};
    };

    struct ParseResult {
        uint8_t version = 0;
        int32_t declaredCount = 0;
        std::vector<Record> records;  // the valid records before any damage
        bool damaged = false;         // short, negative count, or a record that does not read
        std::string problem;          // what was wrong, for the log
    };

    explicit DefaultSerializer(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }

    // Logs an error and leaves the old file when it cannot be written.
    void Serialize(const std::vector<PendingNotification>& notifications) override;
    // None when the file is missing or empty, or cannot be opened (logged).
    std::optional<std::vector<std::shared_ptr<IGameNotification>>> Deserialize(
        IGameNotificationsPlatform& platform) override;

    static std::string Encode(const std::vector<PendingNotification>& notifications);
    // Reads non-empty file content; never throws.
    static ParseResult Parse(std::string_view bytes);
    // Sets the record's fields on `notification`, in file order; empty icons as unset.
    static void Apply(Record record, IGameNotification& notification);

private:
    std::filesystem::path path_;
};

}  // namespace Brindlewick::Modules::Notifications
