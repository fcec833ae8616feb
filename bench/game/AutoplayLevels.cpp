// The autoplay measurement of the campaign's content: the greedy game player (tests/game/support)
// starts from a fresh data folder and plays the levels one after the other in the headless game,
// tapping next to the villagers whenever the energy pays a zombie. After each level, back in the
// city, it begins every construction it can pay while a builder is free (cheapest first), then
// buys upgrades, cheapest first, while any can be paid, through the same model operations the
// city's build buttons and the shop's purchase buttons call. It never spends gems or watches an
// advert, so a level whose time runs out is given up and played again (at most --tries times).
// Per level played it prints the game seconds the battle took, the zombies raised, what each
// currency earned (the chest included) and what the purchases spent, won or lost, and what was
// bought.
//
//   bench/game/autoplay                     the ten levels
//   bench/game/autoplay --levels 3          only the first three
//   bench/game/autoplay --data-dir DIR      keep the data folder (else a temporary one, removed)
//   HM_AUTOPLAY_LOG=info bench/game/autoplay   the game's log too (info, warning; default errors)
//
// It measures the content; it is no test and passes at no figure. It exits with 1 only when the
// game itself could not be played (a screen that never came), naming the step and the views
// shown (HM_AUTOPLAY_DUMP=1: the whole recorded screen).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "platform/core/Log.h"
#include "tests/game/support/GamePlayer.h"

namespace {

using BWK::Hollowmere::Scripts::Legacy::Testing::CurrencyFlows;
using BWK::Hollowmere::Scripts::Legacy::Testing::GamePlayer;
using BWK::Hollowmere::Scripts::Legacy::Testing::LevelReport;

constexpr const char* kCurrencies[] = {"Blood", "Brains", "Bones", "Gems"};
constexpr int kMaxPurchasesPerVisit = 60;  // a visit that buys more than this is a pricing fault

struct Options {
    int levels = 10;
    int tries = 3;
    std::optional<std::filesystem::path> dataDir;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "autoplay: " << problem << "\nusage: autoplay [--levels N] [--tries N] [--data-dir DIR]\n";
    std::exit(2);
}

int Count(const char* text, const char* option) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100) Usage(std::string(option) + " takes a count of 1 to 100");
    return static_cast<int>(value);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--levels") {
            options.levels = Count(value(), "--levels");
        } else if (arg == "--tries") {
            options.tries = Count(value(), "--tries");
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else {
            Usage("unknown option " + arg);
        }
    }
    return options;
}

CurrencyFlows Difference(const CurrencyFlows& after, const CurrencyFlows& before) {
    CurrencyFlows flows;
    for (const char* key : kCurrencies) {
        const auto a = after.find(key);
        const auto b = before.find(key);
        flows[key].earned = (a == after.end() ? 0 : a->second.earned) - (b == before.end() ? 0 : b->second.earned);
        flows[key].spent = (a == after.end() ? 0 : a->second.spent) - (b == before.end() ? 0 : b->second.spent);
    }
    return flows;
}

std::string Amounts(const CurrencyFlows& flows, bool earned) {
    std::ostringstream text;
    const char* sep = "";
    for (const char* key : kCurrencies) {
        const auto found = flows.find(key);
        const double value = found == flows.end() ? 0 : (earned ? found->second.earned : found->second.spent);
        text << sep << static_cast<long long>(value + 0.5);
        sep = "/";
    }
    return text.str();
}

struct Visit {
    std::vector<std::string> bought;
    CurrencyFlows flows;
};

// The cheapest construction the purse pays while a builder is free (its price summed over the
// four currencies), begun as its screen's build button begins it; none when nothing can begin.
std::optional<std::string> BeginCheapestConstruction(GamePlayer& player) {
    using BWK::Hollowmere::ECS::Code::Construction::ConstructionModel;
    using BWK::Hollowmere::ECS::Code::Construction::ConstructionsModel;
    const auto constructions =
        Velloran::Install::MainInstallerPreload::AssetSet().TryLoad<ConstructionsModel>("models/Constructions");
    if (!constructions) throw std::runtime_error("the game has no construction model");
    ConstructionModel* best = nullptr;
    double bestPrice = 0;
    for (ConstructionModel* construction : constructions->Values()) {
        if (construction->IsBuilding() || !construction->IsVisible() || !construction->CanBeginConstruction(true)) continue;
        const double price = (construction->PriceEnergy() + construction->PriceBlood() + construction->PriceBrains() +
                              construction->PriceBones())
                                 .ToDoubleUnsafe();
        if (best == nullptr || price < bestPrice) best = construction, bestPrice = price;
    }
    if (best == nullptr) return std::nullopt;
    best->BeginConstruction();
    player.Frame();
    player.Frame();
    return best->Def().key;
}

// The upgrades' keys, in table order.
std::vector<std::string> UpgradeKeys() {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/tables/Upgrades.json");
    const nlohmann::json table = nlohmann::json::parse(file);
    std::vector<std::string> keys;
    for (const nlohmann::json& row : table.at("items")) keys.push_back(row.at("key"));
    return keys;
}

// The cheapest upgrade the purse pays, bought as the shop's purchase button buys it (the shop's
// rows offer the same purchase system); none when nothing can be paid.
std::optional<std::string> BuyCheapestUpgrade(GamePlayer& player) {
    using BWK::Hollowmere::ECS::Code::Upgrades::UpgradePurchaseSystem;
    static const std::vector<std::string> keys = UpgradeKeys();
    const auto purchase =
        Velloran::Install::MainInstallerPreload::AssetSet().TryLoad<UpgradePurchaseSystem>("systems/UpgradePurchaseSystem");
    if (!purchase) throw std::runtime_error("the game has no upgrade purchase system");
    const std::string* best = nullptr;
    double bestPrice = 0;
    for (const std::string& key : keys) {
        if (!purchase->CanPurchase(key)) continue;
        const double price = purchase->GetUpgrade(key).currentPrice.Value().ToDoubleUnsafe();
        if (best == nullptr || price < bestPrice) best = &key, bestPrice = price;
    }
    if (best == nullptr) return std::nullopt;
    purchase->Purchase(*best);
    player.Frame();  // the ranks' boosts and prices follow
    player.Frame();
    return *best;
}

// The city between two levels: constructions first (they take time), then upgrades.
Visit Shop(GamePlayer& player) {
    Visit visit;
    const CurrencyFlows before = player.Totals();
    for (int i = 0; i < kMaxPurchasesPerVisit; ++i) {
        const std::optional<std::string> built = BeginCheapestConstruction(player);
        if (!built) break;
        visit.bought.push_back(*built + " " + std::to_string(player.ConstructionRank(*built) + 1));
    }
    std::map<std::string, int> upgrades;  // name -> ranks bought in this visit
    std::vector<std::string> order;
    for (int i = 0; i < kMaxPurchasesPerVisit; ++i) {
        const std::optional<std::string> bought = BuyCheapestUpgrade(player);
        if (!bought) break;
        if (upgrades[*bought]++ == 0) order.push_back(*bought);
    }
    for (const std::string& name : order)
        visit.bought.push_back(name + (upgrades[name] > 1 ? " x" + std::to_string(upgrades[name]) : ""));
    player.Save();
    visit.flows = Difference(player.Totals(), before);
    return visit;
}

std::string Join(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

void PrintHeader() {
    std::printf("currencies are blood/brains/bones/gems; earned in the level (its chest included), spent in the city after it\n");
    std::printf("%-5s %-3s %-4s %7s %7s %5s %-18s %-18s %-18s %s\n", "level", "try", "end", "game_s", "zombies",
                "taps", "earned", "spent", "held_after", "bought");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // The game's own log on standard error: errors only, unless HM_AUTOPLAY_LOG names a level.
    const char* logLevel = std::getenv("HM_AUTOPLAY_LOG");
    hm::core::Log::SetMinimumLevel(logLevel && std::string(logLevel) == "info"      ? hm::core::LogLevel::Info
                                   : logLevel && std::string(logLevel) == "warning" ? hm::core::LogLevel::Warning
                                                                                    : hm::core::LogLevel::Error);
    const bool temporary = !options.dataDir;
    const std::filesystem::path dataDir =
        options.dataDir.value_or(std::filesystem::temp_directory_path() / ("hm-autoplay-" + std::to_string(::getpid())));
    if (temporary) std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    int status = 0;
    std::optional<GamePlayer> game;
    try {
        GamePlayer& player = game.emplace(dataDir);
        player.Boot();
        PrintHeader();
        double totalSeconds = 0;
        int won = 0, visits = 0, visitsWithPurchase = 0;
        for (int level = 1; level <= options.levels; ++level) {
            bool levelWon = false;
            for (int attempt = 1; attempt <= options.tries && !levelWon; ++attempt) {
                const LevelReport report = player.PlayLevel();
                levelWon = report.won;
                totalSeconds += report.gameSeconds;
                const Visit visit = Shop(player);
                ++visits;
                if (!visit.bought.empty()) ++visitsWithPurchase;
                CurrencyFlows held;
                for (const char* key : kCurrencies) held[key].earned = player.Amount(key);
                std::printf("%-5d %-3d %-4s %7.1f %7d %5d %-18s %-18s %-18s %s\n", report.locationIndex + 1, attempt,
                            report.won ? "won" : "lost", report.gameSeconds, report.zombiesSpawned, report.taps,
                            Amounts(report.currencies, true).c_str(), Amounts(visit.flows, false).c_str(),
                            Amounts(held, true).c_str(), Join(visit.bought).c_str());
                std::fflush(stdout);
            }
            if (!levelWon) {
                std::printf("level %d was not won in %d tries: the autoplay stops here\n", level, options.tries);
                break;
            }
            ++won;
        }
        std::printf("won %d of %d levels in %.0f game seconds of battle; something was bought after %d of %d levels played\n",
                    won, options.levels, totalSeconds, visitsWithPurchase, visits);
        player.ShutDown();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "autoplay: " << error.what() << "\n";
        if (game) std::cerr << "autoplay: the screen shows:\n" << game->ShownViews();
        if (game && std::getenv("HM_AUTOPLAY_DUMP")) std::cerr << game->Game().screen->Dump().substr(0, 20000);
        status = 1;
    }
    game.reset();
    if (temporary) std::filesystem::remove_all(dataDir);
    return status;
}
