// A game process killed at random moments while it buys: no purchase the store was told is
// finished may be missing from the saved progress after the restart.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <random>
#include <string>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/LocalInAppStore.h"
#include "platform/sdk/PurchaseConfirmer.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/SDK.h"
#include "publisher/purchasing/qmsdk/QmSdkPurchasingProvider.h"
#include "services/analytics/Analytics.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Purchasing::QmSdkProvider {
namespace {

namespace fs = std::filesystem;

int ReadCount(const fs::path& file) {
    std::ifstream in(file);
    int count = 0;
    in >> count;
    return count;
}

int CountLines(const fs::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Kills the process at the given moment: frame ends and both sides of every confirmation count.
class Moments {
public:
    explicit Moments(int killAt) : killAt_(killAt) {}
    void Pass() {
        if (++passed_ == killAt_) std::raise(SIGKILL);
    }

private:
    int killAt_;
    int passed_ = 0;
};

// The platform's store, with every confirmation written to a log as it is made.
class ConfirmLoggingStore final : public hm::sdk::IInAppStore {
public:
    ConfirmLoggingStore(hm::sdk::IInAppStore& inner, fs::path log, Moments& moments)
        : inner_(inner), log_(std::move(log)), moments_(moments) {}
    void Initialize(std::vector<hm::sdk::CatalogueProduct> catalogue, hm::sdk::IStoreListener& listener) override {
        inner_.Initialize(std::move(catalogue), listener);
    }
    bool IsInitialized() const override { return inner_.IsInitialized(); }
    const hm::sdk::StoreProduct* WithId(const std::string& id) const override { return inner_.WithId(id); }
    std::vector<hm::sdk::StoreProduct> All() const override { return inner_.All(); }
    void InitiatePurchase(const std::string& productId) override { inner_.InitiatePurchase(productId); }
    void ConfirmPendingPurchase(const std::string& productId) override {
        moments_.Pass();
        const hm::sdk::StoreProduct* product = inner_.WithId(productId);
        const std::string transaction = product ? product->transactionId : "";
        inner_.ConfirmPendingPurchase(productId);
        std::ofstream(log_, std::ios::app) << transaction << "\n";
        moments_.Pass();
    }
    void RestoreTransactions(std::function<void(bool, const std::string&)> done) override {
        inner_.RestoreTransactions(std::move(done));
    }
    hm::sdk::SubscriptionState GetSubscriptionState(const std::string& productId) const override {
        return inner_.GetSubscriptionState(productId);
    }
    std::optional<hm::sdk::PurchaseFailure> LastPurchaseFailure() const override {
        return inner_.LastPurchaseFailure();
    }

private:
    hm::sdk::IInAppStore& inner_;
    fs::path log_;
    Moments& moments_;
};

// One run of the game: grants what it buys (and what the store delivers again) into progress
// saved the game's way, buys until `purchases` are done, then ends; dies at `killAt`.
[[noreturn]] void RunGame(const fs::path& dir, int killAt, int purchases) {
    hm::core::Log::SetErrorsOnly(true);
    Moments moments(killAt);
    hm::engine::Preferences prefs(dir / "prefs.sqlite");
    Quenmark::SDK::UsePreferencesForTests(&prefs);
    Quenmark::SDK::CompleteStarted();
    hm::sdk::FakeGamesService cloud;
    SaveGame::MemoryPlayerPrefs savedPrefs;
    SaveGame::GameSaver::Configure({&cloud, &savedPrefs, {}});
    SaveGame::GameSaver::Load();

    const fs::path grantsFile = dir / "granted.txt";
    int granted = ReadCount(grantsFile);
    Skerrow::Globals::GlobalsSaveControl::SaveRequested().Subscribe([&] {
        const fs::path next = dir / "granted.next";
        std::ofstream(next) << granted;
        fs::rename(next, grantsFile);
    });
    auto grant = [&granted] {
        ++granted;
        Skerrow::Globals::GlobalsSaveControl::Save();  // a second later, as the game saves
    };

    hm::sdk::ScriptedPurchaseConfirmer confirmer;
    hm::sdk::LocalInAppStore local(dir / "store_purchases.json", confirmer,
                                   {.listing = {{"android.gems", {.price = hm::sdk::Decimal(199, 2)}}}});
    ConfirmLoggingStore store(local, dir / "confirmed.log", moments);
    PlatformInAppStore::Configure(&store);
    ProductDataTable products;
    products.MutableItems() = {ProductDef{.key = "gems", .androidID = "android.gems", .type = ProductType::Consumable}};
    Analytics::Analytics hub;
    QmSdkPurchasingProvider provider(products, hub);
    provider.PurchaseRestored().Subscribe([&](const std::string&) { grant(); });
    provider.Initialize();

    hm::tasks::FrameTime frame;
    frame.deltaTime = frame.unscaledDeltaTime = 1.0f / 60.0f;
    std::optional<hm::tasks::Task<PurchaseResultPtr>> buying;
    int bought = 0;
    while (bought < purchases) {
        if (!buying) buying.emplace(provider.Purchase("gems"));
        frame.frameCount += 1;
        hm::tasks::Scheduler::Update(frame);
        if (buying->IsCompleted()) {
            if (buying->Result()->ToString() == "Succeed(gems)") grant();
            buying.reset();
            ++bought;
        }
        moments.Pass();
    }
    // The last purchase's confirmation and the delayed save come within these frames.
    for (int i = 0; i < 120; ++i) {
        frame.frameCount += 1;
        hm::tasks::Scheduler::Update(frame);
    }
    _exit(0);
}

// The game's progress never lags behind what the store was told: each confirmed purchase was
// granted and saved first.
TEST(PurchaseKill, EveryConfirmedPurchaseIsGrantedAfterARestart) {
    hm::test::TempDir dir("hm-purchase-kill");
    std::mt19937 random(20261227);
    constexpr int kPurchases = 50;
    int runs = 0;
    while (CountLines(dir.Path() / "confirmed.log") < kPurchases && runs < 200) {
        ++runs;
        const int killAt = std::uniform_int_distribution<int>(1, 30)(random);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunGame(dir.Path(), killAt, 5);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "run " << runs;
        ASSERT_GE(ReadCount(dir.Path() / "granted.txt"), CountLines(dir.Path() / "confirmed.log"))
            << "run " << runs << " killed at moment " << killAt;
    }
    EXPECT_GE(CountLines(dir.Path() / "confirmed.log"), kPurchases);

    // The last start delivers what a kill left unconfirmed; it is granted too.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunGame(dir.Path(), -1, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GE(ReadCount(dir.Path() / "granted.txt"), CountLines(dir.Path() / "confirmed.log"));
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing::QmSdkProvider
