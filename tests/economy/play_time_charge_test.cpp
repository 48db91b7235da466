// The level timer's starts and stops and what its ticks charge, on a manual
// clock over a real main record in a scratch folder.
#include "economy/play_time_charge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "economy/balances.h"
#include "time/step_clock.h"

namespace pelverine::economy {
namespace {

constexpr int kLevel = 3;

struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "charge-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<Balances>(*main);
    ChargeView view;
    view.levelLoaded = [this] { return loaded; };
    view.level = [] { return kLevel; };
    view.levelLabel = [this] { return label; };
    view.pauseShown = [this] { return pauseShown; };
    view.showOutOfCoins = [this](bool shown) { outOfCoins = shown; };
    view.showLevelCoins = [this](std::int32_t coins) { hudCoins = coins; };
    charge = std::make_unique<PlayTimeCharge>(scheduler, *balances, std::move(view));
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Moves the clock a millisecond at a time, as the main loop would.
  void pass(std::int64_t ms) { time::stepClock(clock, scheduler, ms); }
  int spent() const { return balances->playSpent(kLevel); }

  std::filesystem::path dir;
  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<PlayTimeCharge> charge;
  bool loaded = true;
  std::string label = "main1";
  bool pauseShown = false;
  bool outOfCoins = false;
  std::int32_t hudCoins = -1;
};

TEST(PlayTimeCharge, ChargesOneCoinASecondOnlyWhileTheLevelIsPlayed) {
  struct Case {
    const char* label;
    bool charged;
  };
  for (const Case c :
       {Case{"main1", true}, Case{"zoom4", true}, Case{"object2", true}, Case{"start", false},
        Case{"inst", false}, Case{"game", false}, Case{"end", false}}) {
    Fixture f;
    f.label = c.label;
    f.charge->start();
    f.pass(3000);
    EXPECT_EQ(f.balances->coins(), c.charged ? 1997 : 2000) << c.label;
    EXPECT_EQ(f.spent(), c.charged ? 3 : 0) << c.label;
    EXPECT_TRUE(f.charge->running()) << c.label;  // a tick outside play keeps the timer
  }
}

TEST(PlayTimeCharge, ThePausePopupSkipsTicksAndEveryStartBeginsAFullSecond) {
  Fixture f;
  f.charge->start();
  f.pass(900);
  f.pauseShown = true;
  f.pass(5000);
  EXPECT_EQ(f.balances->coins(), 2000);
  EXPECT_TRUE(f.charge->running());  // the popup only makes the ticks idle

  // Continue restarts the period: nothing at 900 ms after it, one at 1000.
  f.pauseShown = false;
  f.charge->start();
  f.pass(900);
  EXPECT_EQ(f.balances->coins(), 2000);
  f.pass(100);
  EXPECT_EQ(f.balances->coins(), 1999);
  EXPECT_EQ(f.hudCoins, 1999);

  // A stop (leaving, the background) stops it for good; starts never stack.
  f.charge->stop();
  EXPECT_TRUE(f.charge->pausevar());
  f.pass(5000);
  EXPECT_EQ(f.balances->coins(), 1999);
  f.charge->start();
  f.charge->start();
  f.pass(1000);
  EXPECT_EQ(f.balances->coins(), 1998);
}

TEST(PlayTimeCharge, TheLastCoinGoesAndTheOutOfCoinsPopupShowsAtTheNextTick) {
  Fixture f;
  f.main->fields().totalCoins = 1;
  f.charge->start();
  f.pass(1000);
  EXPECT_EQ(f.balances->coins(), 0);
  EXPECT_FALSE(f.outOfCoins);
  f.pass(1000);
  EXPECT_TRUE(f.outOfCoins);
  f.pass(3000);
  EXPECT_EQ(f.balances->coins(), 0);
  EXPECT_EQ(f.spent(), 1);

  // Coins from elsewhere take the popup away at the next tick.
  f.balances->addCoins(5);
  f.pass(1000);
  EXPECT_FALSE(f.outOfCoins);
  EXPECT_EQ(f.balances->coins(), 4);
}

TEST(PlayTimeCharge, ABalanceBelowZeroShowsTheOutOfCoinsPopupAndIsNotChargedFurther) {
  Fixture f;
  f.main->fields().totalCoins = -3;
  f.charge->start();
  f.pass(1000);
  EXPECT_TRUE(f.outOfCoins);
  f.pass(2000);
  EXPECT_EQ(f.balances->coins(), -3);
  EXPECT_EQ(f.spent(), 0);
}

TEST(PlayTimeCharge, ATickWithNoLevelStopsTheTimer) {
  Fixture f;
  f.loaded = false;
  f.charge->start();
  f.pass(1000);
  EXPECT_FALSE(f.charge->running());
  EXPECT_EQ(f.balances->coins(), 2000);
}

TEST(PlayTimeCharge, TheChargeWritesTheRecordButNotTheFileUntilTheNextRefresh) {
  Fixture f;
  f.charge->start();
  f.pass(2000);
  EXPECT_EQ(f.main->record().get("energySpentCount").at(kLevel), storage::Value::integer(2));
  EXPECT_EQ(host::MainStorage(f.dir).fields().totalCoins, host::kStartingCoins);

  f.balances->updateCoins();
  const host::MainStorage reread(f.dir);
  EXPECT_EQ(reread.fields().totalCoins, 1998);
  EXPECT_EQ(reread.record().get("energySpentCount").at(kLevel), storage::Value::integer(2));
}

}  // namespace
}  // namespace pelverine::economy
