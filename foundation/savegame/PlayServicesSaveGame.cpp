/*
 * Keeps the saved set in memory, mirrors changes to the local preferences and exchanges the whole
 * set with the games service. A load goes through sign-in, open and read, a save through open and
 * commit, each step started by the answer to the one before. Load and save requests that must be
 * answered in time take a new attempt number and restart the wait clock; an answer with an old
 * number is dropped. A failure in these steps, or a timeout found by Poll, ends in FailLoad, which
 * reports to the owner.
 */
#include "foundation/savegame/PlayServicesSaveGame.h"

#include <ctime>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "foundation/savegame/SaveGameUtils.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

using hm::core::Log;
using hm::sdk::SavedGameRequestStatus;

// Text that is not a number counts as 0, the oldest possible stamp for a real run, so a damaged
// stamp does not win the comparison.
std::int64_t RunTimeOf(const std::string& text) { return hm::core::ParseInt64(text).value_or(0); }

// The device's local date and time in the invariant culture's default form.
std::string LocalDateTimeText() {
    const std::time_t seconds = static_cast<std::time_t>(hm::core::ToUnixSeconds(hm::core::Clocks::LocalNow()));
    std::tm parts{};
    // gmtime_r applies no time zone. The value is local time already, and localtime_r would shift
    // it a second time.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
    return text;
}

}  // namespace

PlayServicesSaveGame::PlayServicesSaveGame(hm::sdk::IGamesService& service, IPlayerPrefs& prefs,
                                           std::function<void()> quit)
    : service_(service), prefs_(prefs), quit_(std::move(quit)) {}

// Each request restarts the clock, so the timeout counts per step: sign-in, open and read may each
// take almost 10 seconds, and a slow load close to 30 in total.
void PlayServicesSaveGame::StartWaiting() { waitingSince_ = hm::core::Clocks::RealTime(); }

void PlayServicesSaveGame::Load(std::function<void()> onCompleted, std::function<void()> onFailed) {
    onLoadCompletedCallback_ = std::move(onCompleted);
    onLoadFailedCallback_ = std::move(onFailed);
    service_.Activate();
    const std::uint64_t attempt = ++attempt_;
    // Started before the request, since the service may answer inside the call. Started
    // afterwards, the clock would keep running with nothing pending, and Poll would fail a step
    // that had already succeeded.
    StartWaiting();
    service_.SignIn([this, attempt](int status) {
        // For a first load, sign-in is attempt 1, the open 2 and the read 3. A sign-in answer that
        // comes again or after a timeout still carries 1 and is ignored.
        if (attempt != attempt_) return;
        StopWaiting();
        if (status == hm::sdk::kSignInSuccess) {
            Log::Info("PLAY SERVICES: Authenticated");
            OpenSavedGame(false);
        } else {
            Log::Warning("PLAY SERVICES: Error on authentication");
            FailLoad();
        }
    });
}

void PlayServicesSaveGame::OpenSavedGame(bool forSave) {
    // One member is enough for this choice, because a newer open also raises attempt_ and the
    // older open's answer is dropped. Two quick saves thus give one commit, which holds the whole
    // set.
    willSave_ = forSave;
    const std::uint64_t attempt = ++attempt_;
    StartWaiting();
    service_.OpenWithAutomaticConflictResolution(
        SAVED_GAME_FILENAME, [this, attempt](SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata& game) {
            if (attempt != attempt_) return;
            StopWaiting();
            OnOpened(status, game);
        });
}

void PlayServicesSaveGame::OnOpened(SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata& game) {
    if (status != SavedGameRequestStatus::Success) {
        Log::Warning("PLAY SERVICES: Error opening saved game");
        // A failed open for a save takes this path too, though the load has long ended.
        FailLoad();
        return;
    }
    if (willSave_) {
        // The set is turned into bytes here and not in Save, so changes made while the open was
        // pending are included.
        Commit(game);
        return;
    }
    const std::uint64_t attempt = ++attempt_;
    StartWaiting();
    // The service may answer inside the call, and then the owner's completion callback runs within
    // this try. Once loadEnded_ is set, an exception is not a failed read and is passed on;
    // otherwise a finished load would also be reported as failed.
    try {
        service_.ReadBinaryData(
            game, [this, attempt, game](SavedGameRequestStatus s, const std::vector<std::uint8_t>& bytes) {
                if (attempt != attempt_) return;
                StopWaiting();
                OnDataRead(s, bytes, game);
            });
    } catch (const std::exception& e) {
        // A failure of the read itself, before any answer: the same path as a failed answer.
        if (loadEnded_) throw;
        Log::Warning("PLAY SERVICES: Error reading data");
        Log::Error(e.what());
        FailLoad();
    }
}

void PlayServicesSaveGame::OnDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& bytes,
                                      const hm::sdk::SavedGameMetadata& game) {
    if (status != SavedGameRequestStatus::Success) {
        Log::Warning("PLAY SERVICES: Error reading data");
        FailLoad();
        return;
    }
    if (!bytes.empty()) {
        Log::Info("PLAY SERVICES: Saved game read");
        try {
            savedData_ = SaveGameUtils::ParseByteArray(bytes);
        } catch (const std::exception& e) {
            // Not only a malformed blob: running out of memory on a huge one ends here too.
            Log::Warning("PLAY SERVICES: Error reading data");
            Log::Error(e.what());
            savedData_ = SavedGameDictionary();
            // Left in place it would fail every start; set aside, the next commit writes a fresh
            // one from the local mirror.
            service_.SetAside(game);
            FailLoad();
            return;
        }
        const std::string key = SaveGameUtils::KEY_LAST_RUN;
        const std::string* cloudRunTime = savedData_.Find(key);
        // Local data that never met the cloud (a first offline run on a new device) is never
        // taken over the cloud's, however recent its run time.
        const bool syncedBefore = prefs_.HasKey(KEY_CLOUD_SYNCED);
        if (syncedBefore && prefs_.HasKey(key) && cloudRunTime &&
            RunTimeOf(prefs_.GetString(key)) > RunTimeOf(*cloudRunTime)) {
            // With a local stamp of 1700000100 and a cloud stamp of 1700000000 the local copy
            // wins. Save puts the same stamp in both places, so equal stamps mean the last commit
            // arrived and the cloud is kept; a lost commit leaves the local one higher.
            migrateFromPlayerPrefs_ = true;
            Log::Info("PLAY SERVICES: Local save is more recent");
        }
    } else {
        // An empty saved game has nothing to lose, so the local preferences are used whether or
        // not this device has synced before.
        migrateFromPlayerPrefs_ = true;
        savedData_ = SavedGameDictionary();
        Log::Info("PLAY SERVICES: No saved game was found");
    }
    // Set only after a good read. Until then Save writes just the mirror, so a set that was not
    // loaded cannot overwrite the cloud's.
    isAuthenticated_ = true;
    prefs_.SetString(KEY_CLOUD_SYNCED, "1");
    CompleteLoad();
}

void PlayServicesSaveGame::Commit(const hm::sdk::SavedGameMetadata& game) {
    // The answer is only logged. After a failed commit the mirror on disk has the later stamp, and
    // the next load finds it.
    service_.CommitUpdate(game, "Saved game at " + LocalDateTimeText(), SaveGameUtils::DataToByteArray(savedData_),
                          [](SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata&) {
                              if (status == SavedGameRequestStatus::Success) {
                                  Log::Info("PLAY SERVICES: Saved");
                              } else {
                                  Log::Warning("PLAY SERVICES: Error saving - " + std::string(hm::sdk::ToString(status)));
                              }
                          });
}

void PlayServicesSaveGame::CompleteLoad() {
    if (loadEnded_) return;
    // Set before the callback, so that OnOpened can tell an exception thrown by the callback from
    // a failed read.
    loadEnded_ = true;
    if (onLoadCompletedCallback_) onLoadCompletedCallback_();
}

// There is no check for an ended load as in CompleteLoad, because a failed save must still be
// reported afterwards. The failure callback can therefore run after the completion callback.
void PlayServicesSaveGame::FailLoad() {
    // Also reached from a failed save open: the facade then moves to the local gateway.
    loadEnded_ = true;
    ++attempt_;  // late answers to anything pending are ignored from now on
    StopWaiting();
    if (onLoadFailedCallback_) onLoadFailedCallback_();
}

void PlayServicesSaveGame::Poll() {
    // A request started at 100.0 is given up at the first poll from 110.0 on. FailLoad stops the
    // clock, so one wait gives one failure. Opens for a save are timed as well, commits are not.
    if (waitingSince_ && hm::core::Clocks::RealTime() - *waitingSince_ >= kAnswerTimeoutSeconds) {
        Log::Warning("PLAY SERVICES: No answer from the games service in time");
        FailLoad();
    }
}

void PlayServicesSaveGame::Save() {
    // The mirror is what survives a failed cloud commit, so it goes to disk first.
    prefs_.Save();
    if (isAuthenticated_) OpenSavedGame(true);
}

void PlayServicesSaveGame::SetString(const std::string& key, const std::string& value) {
    // Both copies change together, so either can serve as the source at the next load.
    savedData_.Set(key, value);
    prefs_.SetString(key, value);
}

bool PlayServicesSaveGame::HasKey(const std::string& key) {
    // After a load that preferred the local copy, savedData_ may lack keys that the mirror has, so
    // the mirror answers.
    return migrateFromPlayerPrefs_ ? prefs_.HasKey(key) : savedData_.Contains(key);
}

std::string PlayServicesSaveGame::GetString(const std::string& key) {
    if (migrateFromPlayerPrefs_) {
        std::string value = prefs_.GetString(key);
        // The value moves into the cloud set as it is read, which is how the next commit comes to
        // hold it.
        savedData_.Set(key, value);
        return value;
    }
    const std::string* value = savedData_.Find(key);
    return value ? *value : std::string();
}

void PlayServicesSaveGame::DeleteKey(const std::string& key) {
    savedData_.Remove(key);
    // A key left in the mirror would come back at a later load that prefers the local copy.
    prefs_.DeleteKey(key);
}

void PlayServicesSaveGame::EraseAll(std::function<void(const std::string& error)> done) {
    ++attempt_;  // a load or save still waiting must not bring the erased set back
    const auto finish = [done](const std::string& error) {
        if (done) done(error);
    };
    // These requests carry no attempt number, so a load or save started meanwhile does not cause
    // their answers to be dropped.
    service_.OpenWithAutomaticConflictResolution(
        SAVED_GAME_FILENAME, [this, finish](SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata& game) {
            if (status != SavedGameRequestStatus::Success)
                return finish("the saved game could not be opened (" + std::string(hm::sdk::ToString(status)) + ")");
            service_.Delete(game);
            // The service tells nothing of a deletion that failed: what is left is read back.
            service_.OpenWithAutomaticConflictResolution(
                SAVED_GAME_FILENAME, [this, finish](SavedGameRequestStatus reopened, const hm::sdk::SavedGameMetadata& again) {
                    if (reopened != SavedGameRequestStatus::Success)
                        return finish("the saved game could not be checked (" + std::string(hm::sdk::ToString(reopened)) + ")");
                    service_.ReadBinaryData(again, [this, finish](SavedGameRequestStatus read, const std::vector<std::uint8_t>& bytes) {
                        // Success with bytes still present means the deletion did not take effect,
                        // and nothing local has been touched yet.
                        if (read != SavedGameRequestStatus::Success || !bytes.empty())
                            return finish("the saved game could not be deleted");
                        savedData_.Clear();
                        std::string error;
                        // The cloud copy is gone by now, so a local failure is reported as text
                        // and does not escape into the service's callback.
                        try {
                            prefs_.DeleteAll();
                            prefs_.Save();
                        } catch (const std::exception& failure) {
                            error = std::string("the local copy could not be erased: ") + failure.what();
                        }
                        finish(error);
                    });
                });
        });
}

void PlayServicesSaveGame::ResetData() {
    savedData_.Clear();
    prefs_.DeleteAll();
    ++attempt_;
    service_.OpenWithAutomaticConflictResolution(
        SAVED_GAME_FILENAME, [this](SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata& game) {
            if (status == SavedGameRequestStatus::Success) service_.Delete(game);
            // Quits even when the open failed and nothing was deleted in the cloud.
            if (quit_) quit_();
        });
}

}  // namespace Brindlewick::Modules::SaveGame
