/*
 * Stores saved games in two ways: `FileGamesService` keeps one file per name in a folder, while
 * `FakeGamesService` keeps a single save in memory and answers as scripted. Both follow the same
 * path: sign in, open a name to get metadata, then read or commit with that metadata. The file
 * service runs each callback before the method returns and reports file trouble as a status. The
 * fake can also hold an answer, drop it or throw.
 */
#include "platform/sdk/GamesService.h"

#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/MoveAside.h"
#include "platform/sdk/AtomicFile.h"

namespace hm::sdk {
std::string_view ToString(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success: return "Success";
        case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
        case SavedGameRequestStatus::InternalError: return "InternalError";
        case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError: return "BadInputError";
    }
    return "Unknown";
}

// -------------------------------------------------------------------------------------------
// FileGamesService

FileGamesService::FileGamesService(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Names become file names, so separators are refused, and a leading dot rules out "." and "..".
// "slot-1.a" passes; "a/b", ".a" and an empty name do not. The ranges are spelled out so the
// result does not depend on the locale.
bool FileGamesService::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// "slot1" becomes "slot1.savedgame" in the folder. Callers check the name with `IsValidName`
// first.
std::filesystem::path FileGamesService::PathOf(const std::string& name) const { return folder_ / (name + ".savedgame"); }

void FileGamesService::SignIn(SignInCallback callback) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The error code is tested, not the return value, because `create_directories` returns false
    // for a folder that already exists.
    if (!ec) authenticated_ = true;
    callback(ec ? kSignInFailed : kSignInSuccess);
}

void FileGamesService::RequestServerSideAccess(bool, ServerAuthCodeCallback callback) {
    // Without a successful sign-in the caller still gets an answer, with an empty code.
    callback(authenticated_ ? kLocalPlayerAuthCode : "");
}

void FileGamesService::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) {
    if (!IsValidName(name)) {
        callback(SavedGameRequestStatus::BadInputError, {});
        return;
    }
    std::error_code ec;
    // Repeated from `SignIn`, so opening works without an earlier sign-in.
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        callback(SavedGameRequestStatus::InternalError, {});
        return;
    }
    // A temporary file left by a commit that never finished is stale: the rename never happened.
    std::filesystem::remove(PathOf(name).string() + ".tmp", ec);
    // No file is created here, so a new name opens with success too. The description is empty
    // because commits write just the data bytes to the file.
    callback(SavedGameRequestStatus::Success, SavedGameMetadata{name, "", true});
}

void FileGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
    if (!game.isOpen || !IsValidName(game.name)) {
        callback(SavedGameRequestStatus::BadInputError, {});
        return;
    }
    const auto path = PathOf(game.name);
    const FileText file = ReadFileText(path, kMaxSavedGameBytes);
    // A game opened but never committed has no file; that counts as success with no data, the same
    // answer an empty save gives.
    if (file.status == FileText::Status::Missing) {
        callback(SavedGameRequestStatus::Success, {});
        return;
    }
    if (file.status == FileText::Status::Failed) {
        // Left in place it would fail every start, and no commit could replace a folder.
        std::string error;
        const auto aside = core::CorruptCopyPath(path);
        const bool kept = core::MoveAside(path, aside, error);
        core::Log::Error("GamesService", "Cannot read saved game '" + game.name + "': " + file.error +
                                             (kept ? " (kept as " + aside.string() + ")" : " (" + error + ")"));
        // Reported as an error even when the file was moved away. After a successful move the next
        // read finds no file and answers success with no data.
        callback(SavedGameRequestStatus::InternalError, {});
        return;
    }
    // Copies by length, so zero bytes inside the save are kept.
    const std::vector<std::uint8_t> data(file.text.begin(), file.text.end());
    callback(SavedGameRequestStatus::Success, data);
}

void FileGamesService::CommitUpdate(const SavedGameMetadata& game, const std::string& description,
                                    std::vector<std::uint8_t> data, CommitCallback callback) {
    if (!game.isOpen || !IsValidName(game.name)) {
        callback(SavedGameRequestStatus::BadInputError, game);
        return;
    }
    // A view, not a copy: `data` has to stay alive and unchanged until the write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;
    if (!WriteFileAtomically(PathOf(game.name), bytes, &error)) {
        core::Log::Warning("GamesService", "Cannot commit saved game '" + game.name + "': " + error);
        // The caller gets its own metadata back unchanged, so the new description shows up only
        // after a successful write.
        callback(SavedGameRequestStatus::InternalError, game);
        return;
    }
    // The metadata stays open, so it can be used for the next commit without opening again.
    callback(SavedGameRequestStatus::Success, SavedGameMetadata{game.name, description, true});
}

void FileGamesService::Delete(const SavedGameMetadata& game) {
    if (!IsValidName(game.name)) return;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so deleting twice logs nothing.
    std::filesystem::remove(PathOf(game.name), ec);
    if (ec) core::Log::Warning("GamesService", "Cannot delete saved game '" + game.name + "': " + ec.message());
}

void FileGamesService::SetAside(const SavedGameMetadata& game) {
    if (!IsValidName(game.name)) return;
    const auto path = PathOf(game.name);
    std::error_code ec;
    // `symlink_status` looks at the entry itself, so a link with a missing target is still moved
    // aside. An absent entry ends here quietly, and other status errors go on to `MoveAside`,
    // whose failure is logged.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return;
    std::string error;
    const auto aside = core::CorruptCopyPath(path);
    if (core::MoveAside(path, aside, error))
        core::Log::Error("GamesService", "Saved game '" + game.name + "' kept as " + aside.string());
    else
        core::Log::Error("GamesService", "Cannot set saved game '" + game.name + "' aside: " + error);
}

// -------------------------------------------------------------------------------------------
// FakeGamesService

void FakeGamesService::Answer_(const Answer& answer, const char* operation, std::function<void()> deliver) {
    // `Throws` leaves through the service method itself and the callback never runs; `Never` drops
    // the callback without a sign.
    switch (answer.mode) {
        case Mode::Immediate: deliver(); break;
        case Mode::Held: held_.push_back(std::move(deliver)); break;
        case Mode::Never: break;
        case Mode::Throws: throw core::InvalidOperationException(std::string(operation) + " failed");
    }
}

void FakeGamesService::SignIn(SignInCallback callback) {
    // The scripted status is fixed at the call, but `authenticated` changes when the answer is
    // delivered. A held sign-in therefore leaves the player signed out until `DeliverHeld`.
    const int status = signIn.signInStatus;
    Answer_(signIn, "SignIn", [this, callback = std::move(callback), status] {
        if (status == kSignInSuccess) authenticated = true;
        callback(status);
    });
}

void FakeGamesService::RequestServerSideAccess(bool, ServerAuthCodeCallback callback) {
    // `authenticated` and the code are read on delivery. If a sign-in and this request are both
    // held in that order, the sign-in runs first and the code is given.
    Answer_(serverAccess, "RequestServerSideAccess",
            [this, callback = std::move(callback)] { callback(authenticated ? authCode : ""); });
}

void FakeGamesService::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) {
    const auto status = open.status;
    Answer_(open, "Open", [callback = std::move(callback), status, name] {
        // The metadata is marked open for a success and not for any other status.
        callback(status, SavedGameMetadata{name, "", status == SavedGameRequestStatus::Success});
    });
}

void FakeGamesService::ReadBinaryData(const SavedGameMetadata&, ReadCallback callback) {
    const auto status = read.status;
    Answer_(read, "ReadBinaryData", [this, callback = std::move(callback), status] {
        // The save is read on delivery, so a held read sees a commit delivered before it. The
        // metadata is ignored: every name shares the one save.
        callback(status, status == SavedGameRequestStatus::Success && hasStored ? stored : std::vector<std::uint8_t>{});
    });
}

void FakeGamesService::CommitUpdate(const SavedGameMetadata& game, const std::string& description,
                                    std::vector<std::uint8_t> data, CommitCallback callback) {
    const auto status = commit.status;
    Answer_(commit, "CommitUpdate",
            [this, game, description, data = std::move(data), callback = std::move(callback), status] {
                // The fake's state changes on delivery and for a success alone; a held, dropped or
                // failed commit leaves the old save and the count as they were.
                if (status == SavedGameRequestStatus::Success) {
                    stored = data;
                    hasStored = true;
                    lastDescription = description;
                    ++commits;
                }
                callback(status, SavedGameMetadata{game.name, description, true});
            });
}

void FakeGamesService::Delete(const SavedGameMetadata&) {
    // Takes effect at once, without a scripted answer, and counts even when nothing was stored.
    stored.clear();
    hasStored = false;
    ++deletes;
}

void FakeGamesService::SetAside(const SavedGameMetadata&) {
    setAside = std::move(stored);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. A second call
    // with no commit between replaces `setAside` with empty data.
    stored.clear();
    hasStored = false;
    ++setAsides;
}

int FakeGamesService::DeliverHeld() {
    int ran = 0;
    // Answers that hold more answers run in a later call, as a real service would answer them.
    std::deque<std::function<void()>> now;
    // Swapping also keeps the loop valid, since adding to a deque invalidates its iterators. With
    // two answers held and the first holding a third, this call returns 2 and the third waits.
    now.swap(held_);
    for (auto& deliver : now) {
        deliver();
        ++ran;
    }
    return ran;
}

}  // namespace hm::sdk
