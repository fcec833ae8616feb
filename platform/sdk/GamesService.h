#pragma once
// The platform games service as the saved-game store uses it: sign-in, saved games opened by
// name, read, committed and deleted. Answers arrive through callbacks on the main thread.
//
// `FileGamesService` keeps each saved game as one file in a folder of the data directory; a
// commit writes a temporary file, flushes it and renames it over the old one, so a crash leaves
// either the old or the new saved game, never a torn one. A saved game that cannot be read (not
// a file, larger than `kMaxSavedGameBytes`, a read error) is refused before it is read whole,
// kept as "<name>.savedgame.corrupt" and the read fails; the next commit writes a fresh one.
// `FakeGamesService` (tests) can fail, answer later or never answer, per operation.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hm::sdk {

// Sign-in answers with 0 for success.
constexpr int kSignInSuccess = 0;
constexpr int kSignInFailed = 1;

enum class SavedGameRequestStatus : int {
    Success = 1,
    TimeoutError = -1,
    InternalError = -2,
    AuthenticationError = -3,
    BadInputError = -4,
};

std::string_view ToString(SavedGameRequestStatus status);

struct SavedGameMetadata {
    std::string name;
    std::string description;
    bool isOpen = false;
};

using SignInCallback = std::function<void(int status)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)>;
using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
// A one-time code the game's back end exchanges for the player's identity; empty on failure.
using ServerAuthCodeCallback = std::function<void(const std::string& authCode)>;

class IGamesService {
public:
    virtual ~IGamesService() = default;
    virtual void Activate() = 0;
    virtual void SignIn(SignInCallback callback) = 0;
    // Opens (creating when missing) from cache or network; conflicting versions resolve to the
    // unmerged copy without asking.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const std::string& description,
                              std::vector<std::uint8_t> data, CommitCallback callback) = 0;
    virtual void Delete(const SavedGameMetadata& game) = 0;
    // Keeps the saved game's present data under another name, out of the way of the next commit,
    // for data the game cannot read: a later read finds no saved game.
    virtual void SetAside(const SavedGameMetadata& game) = 0;
    // Whether a sign-in has succeeded in this run.
    virtual bool IsAuthenticated() const = 0;
    // Asks for server-side access for the signed-in player; answers with an empty code when the
    // player is not signed in.
    virtual void RequestServerSideAccess(bool forceRefreshToken, ServerAuthCodeCallback callback) = 0;
};

// Saved games as files "<folder>/<name>.savedgame". Names are limited to letters, digits, '_',
// '-' and '.', without a leading '.', so a name can never reach outside the folder; other names
// answer BadInputError.
class FileGamesService final : public IGamesService {
public:
    // A saved game holds a few hundred keys; anything this large is not one of ours.
    static constexpr std::uintmax_t kMaxSavedGameBytes = 64u << 20;

    explicit FileGamesService(std::filesystem::path folder);

    void Activate() override {}
    void SignIn(SignInCallback callback) override;
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) override;
    void CommitUpdate(const SavedGameMetadata& game, const std::string& description, std::vector<std::uint8_t> data,
                      CommitCallback callback) override;
    void Delete(const SavedGameMetadata& game) override;
    void SetAside(const SavedGameMetadata& game) override;
    bool IsAuthenticated() const override { return authenticated_; }
    // The local service has one player per data folder: its code is always kLocalPlayerAuthCode,
    // so the local back end logs the same player in at every run.
    void RequestServerSideAccess(bool forceRefreshToken, ServerAuthCodeCallback callback) override;

    static constexpr const char* kLocalPlayerAuthCode = "local-player";

    static bool IsValidName(std::string_view name);
    std::filesystem::path PathOf(const std::string& name) const;

private:
    std::filesystem::path folder_;
    bool authenticated_ = false;
};

// Scriptable stand-in for tests. Each operation answers according to its `Answer`: at once with
// the given status, held until `DeliverHeld()`, never, or not at all because the call throws
// (InvalidOperationException "<operation> failed"). Saved games live in memory.
// `authenticated` becomes true when a sign-in answers success (tests may set it directly);
// server-side access answers through `serverAccess` with `authCode` (empty when not signed in).
class FakeGamesService final : public IGamesService {
public:
    enum class Mode { Immediate, Held, Never, Throws };
    struct Answer {
        Mode mode = Mode::Immediate;
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        int signInStatus = kSignInSuccess;
    };

    Answer signIn, open, read, commit, serverAccess;
    bool authenticated = false;
    std::string authCode = "fake-auth-code";
    std::vector<std::uint8_t> stored;  // the one saved game's bytes
    bool hasStored = false;
    std::vector<std::uint8_t> setAside;  // the bytes last set aside
    int commits = 0, deletes = 0, activations = 0, setAsides = 0;
    std::string lastDescription;

    void Activate() override { ++activations; }
    void SignIn(SignInCallback callback) override;
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) override;
    void CommitUpdate(const SavedGameMetadata& game, const std::string& description, std::vector<std::uint8_t> data,
                      CommitCallback callback) override;
    void Delete(const SavedGameMetadata& game) override;
    void SetAside(const SavedGameMetadata& game) override;
    bool IsAuthenticated() const override { return authenticated; }
    void RequestServerSideAccess(bool forceRefreshToken, ServerAuthCodeCallback callback) override;

    // Runs the answers held so far, in order; returns how many ran.
    int DeliverHeld();
    size_t HeldCount() const { return held_.size(); }

private:
    void Answer_(const Answer& answer, const char* operation, std::function<void()> deliver);
    std::deque<std::function<void()>> held_;
};

}  // namespace hm::sdk
