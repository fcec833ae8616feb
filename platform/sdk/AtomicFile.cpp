#include "platform/sdk/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace hm::sdk {
namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string Errno() { return std::strerror(errno); }

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error, unsigned mode) {
    const std::filesystem::path temp = path.string() + ".tmp";
    // A stale temporary file would keep its old permissions: start afresh.
    std::error_code stale;
    std::filesystem::remove(temp, stale);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return Fail(error, "cannot create " + temp.string() + ": " + Errno());
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = Errno();
            ::close(fd);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Fail(error, "cannot write " + temp.string() + ": " + reason);
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const std::string syncReason = synced ? "" : Errno();
    if (::close(fd) != 0 || !synced) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Fail(error, "cannot flush " + temp.string() + ": " + (synced ? Errno() : syncReason));
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Fail(error, "cannot replace " + path.string() + ": " + ec.message());
    }
    // The rename itself is durable only once the folder is flushed.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes) {
    FileText result;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (ec) {
            result.status = FileText::Status::Failed;
            result.error = "cannot look for " + path.string() + ": " + ec.message();
        }
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.status = FileText::Status::Failed;
        result.error = "cannot read " + path.string() + ": " + ec.message();
        return result;
    }
    if (size > maxBytes) {
        result.status = FileText::Status::Failed;
        result.error = path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " allowed";
        return result;
    }
    std::string text;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(std::strerror(errno));
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("read error");
    } catch (const std::exception& e) {
        // The stream reports some read errors (EIO, EISDIR) by throwing, whatever its mask says.
        result.status = FileText::Status::Failed;
        result.error = "cannot read " + path.string() + ": " + e.what();
        return result;
    }
    if (text.size() > maxBytes) {
        result.status = FileText::Status::Failed;
        result.error = path.string() + " grew past the " + std::to_string(maxBytes) + " bytes allowed while being read";
        return result;
    }
    result.status = FileText::Status::Read;
    result.text = std::move(text);
    return result;
}

}  // namespace hm::sdk
