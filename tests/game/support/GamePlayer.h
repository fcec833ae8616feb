#pragma once
// A simple greedy player of the whole headless game (HeadlessGame), acting only as a player can:
// clicks on shown buttons by node name and taps on the battlefield. At the main menu it opens the
// level map and plays; in battle it taps, whenever the energy pays a zombie, on the allowed ground
// nearest a living human (projected to the screen through the main camera); it closes the result
// screen, the chest's reward popups, the rate-us prompt (unvoted) and the other popups on the way
// back to the city. In the city
// it can begin the cheapest construction it can pay, finish a build for gems and buy the cheapest
// upgrade of the shop.
//
//   GamePlayer player(dataDir);
//   player.Boot();                              // answers the consent screen of a first run
//   LevelReport level = player.PlayLevel();     // from the city to the city again
//   std::optional<std::string> built = player.BeginCheapestConstruction();
//   std::optional<std::string> bought = player.BuyCheapestUpgrade();
//   player.Save();
//   player.ShutDown();
//
// Every wait has a frame limit; a screen that never comes, or a button that is not there, throws
// GamePlayerError naming the step, what was awaited and the views shown. Amounts of currencies
// are followed every frame the player runs: what rose was earned, what fell was spent.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "tests/boot/HeadlessGame.h"

namespace BWK::Hollowmere::Scripts::Legacy::Testing {

class GamePlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What went in and out of one currency; the gems are "Gems".
struct CurrencyFlow {
    double earned = 0;
    double spent = 0;
};
using CurrencyFlows = std::map<std::string, CurrencyFlow>;

struct LevelReport {
    int locationIndex = 0;         // the level played, from 0
    bool won = false;
    bool lost = false;             // timed out, given up
    double gameSeconds = 0;        // scaled game time from the level running to its end
    int frames = 0;                // from the play button to the city again
    int zombiesSpawned = 0;        // the level's count of zombies raised by taps
    int taps = 0;                  // taps the player made
    int tapsRefused = 0;           // of them, refused by the game (any reason)
    int chestPopups = 0;           // reward popups of a chest closed on the way
    CurrencyFlows currencies;      // from the play button to the city again (energy left out)
};

// The order in which the player looks for ground next to the humans: the fewest zombies within
// `crowdRadius` (on the ground plane) first, `enough` zombies counting as many as more, the listed
// order among equals. The horde spreads over the town in small packs; taking the humans as
// listed piled every zombie on whichever human the world's storage happened to list first.
std::vector<std::size_t> TapOrder(const std::vector<glm::vec3>& humans, const std::vector<glm::vec3>& zombies,
                                  float crowdRadius, int enough);

class GamePlayer {
public:
    static constexpr int kDefaultLevelFrames = 60 * 60 * 8;  // eight minutes of 60 fps frames
    static constexpr int kDefaultStepFrames = 600;           // a screen or flow to come
    static constexpr float kTapCrowdRadius = 3.0f;           // world units: the zombies already on a human
    // A pack this big on a human sends the next zombies elsewhere; spread one to a human, the
    // horde ran out of time on level 7 again and again.
    static constexpr int kTapCrowdEnough = 3;

    struct Options {
        std::string assetsDir = HM_ASSETS_DIR;
        double realStep = 1.0 / 60.0;  // seconds of real time per frame
        int tapInterval = 6;           // frames between two taps at least
        // With every builder busy, take the offer to finish the cheapest build for gems so that
        // a new one begins; else decline it and begin nothing.
        bool finishBuildsForGems = false;
        bool tapInBattle = true;  // false: the player leaves the battle to the game (its bot)
        // Asset documents in place of the files (HeadlessGame::BootOptions::assetDocuments).
        std::map<std::string, nlohmann::json> assetDocuments{};
    };

    explicit GamePlayer(std::filesystem::path dataDir) : GamePlayer(std::move(dataDir), Options{}) {}
    GamePlayer(std::filesystem::path dataDir, Options options);
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

    // Boots the game over the data folder and answers the consent screen when it asks (age 13,
    // the policy accepted), until the main menu shows the city.
    void Boot(int timeoutFrames = 1200);
    // From the city: the level map, "Play", the battle, the result screen and every popup after
    // it, until the city's menu is back. A lost level is reported, not thrown.
    LevelReport PlayLevel(int timeoutFrames = kDefaultLevelFrames);

    // The construction of the city not built yet whose build button shows, the player can pay
    // and is cheapest, begun through its screen; none when nothing can be paid (or every builder
    // is busy and the offer to finish a build for gems is declined). Its screen stays
    // open (the next step closes it). Returns its key.
    std::optional<std::string> BeginCheapestConstruction(int timeoutFrames = kDefaultStepFrames);
    // The construction's screen: already open, or through its build button, or a tap on it.
    void OpenConstructionScreen(const std::string& key, int timeoutFrames = kDefaultStepFrames);
    // Finishes the build of `key` for gems through its screen. False when the gems do not suffice.
    bool FinishConstructionForGems(const std::string& key, int timeoutFrames = kDefaultStepFrames);
    // The cheapest upgrade of the shop's currency tabs whose purchase button shows, bought, the
    // shop closed again; none when nothing can be paid. Returns the upgrade's name.
    std::optional<std::string> BuyCheapestUpgrade(int timeoutFrames = kDefaultStepFrames);

    // Closes the construction screens left open.
    void CloseConstructionScreen();
    // Writes the game now, as the application's pause does.
    void Save();
    void ShutDown() { game_.ShutDown(); }

    // ---- Reading the game ----
    int LocationIndex() const;
    double Amount(const std::string& currency) const;  // a currency's amount, or the gems' ("Gems")
    int ConstructionRank(const std::string& key) const;
    bool ConstructionBuilding(const std::string& key) const;
    int UpgradeRank(const std::string& name) const;  // throws for an unknown upgrade
    // Every currency's amount but energy's, and the gems' ("Gems").
    std::map<std::string, double> Amounts() const;
    // Every construction's rank and every upgrade's, by key.
    std::map<std::string, int> ConstructionRanks() const;
    std::map<std::string, int> UpgradeRanks() const;
    // Everything earned and spent since the boot (energy left out).
    const CurrencyFlows& Totals() const { return totals_; }
    long long Frames() const { return frames_; }
    // A flag among the game's globals ("LevelRunning", "LevelCompleted", "CityLoaded" ...).
    static bool GlobalFlag(const std::string& name);

    // One frame, the amounts followed.
    void Frame();
    // Frames until `done`; throws naming `what` after `limit` frames.
    void WaitFor(const std::string& what, const std::function<bool()>& done, int limit = kDefaultStepFrames);
    // The views shown, one template name a line, for failure messages.
    std::string ShownViews() const;

    HeadlessGame& Game() { return game_; }

private:
    void AnswerConsent(int timeoutFrames);
    bool InCity() const;
    // InCity, after closing a popup that came up on its own (a limited offer's reveal, say).
    bool InCityAfterPopups();
    bool TapNearestHuman(LevelReport& report);
    std::optional<glm::vec2> TapPointNearHumans() const;
    void Click(const std::string& step, const std::string& templateName, const std::string& node);
    // Clicks the first popup button of the list that is shown; the popup's template, or "".
    std::string CloseAPopup();
    void SampleAmounts();

    Options options_;
    HeadlessGame game_;
    long long frames_ = 0;
    int framesSinceTap_ = 0;
    std::map<std::string, double> lastAmounts_;
    CurrencyFlows totals_;
    CurrencyFlows* levelFlows_ = nullptr;  // while a level plays
};

}  // namespace BWK::Hollowmere::Scripts::Legacy::Testing
