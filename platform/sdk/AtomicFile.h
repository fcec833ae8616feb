#pragma once
// Small files of the outside-service stand-ins, written so that a crash leaves either the old
// or the new content, never a torn file, and read with a size bound (they are outside input:
// a user or another program may have changed them).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hm::sdk {

// Writes "<path>.tmp", flushes it to the disk, renames it over `path` and flushes the folder.
// Returns false and fills `error` (when given) on any failure; the old file is then untouched.
// `mode` is the new file's permission bits (0600 for what only the user may read).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                         unsigned mode = 0644);

struct FileText {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string text;   // when Read
    std::string error;  // when Failed: what went wrong, for the log
};

// Reads the whole file. A file larger than `maxBytes` is Failed, not read in part.
FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes);

}  // namespace hm::sdk
