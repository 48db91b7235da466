// The store's daily box played on the real game by taps, with no server set
// (the device's clock answers): its lamp, its notice for a player with plenty
// of coins, the daily panel it opens below 900 coins, and the wait it tells
// once the reward was taken.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string_view>

#include "playtest/game_fixture.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

// The clock's answer comes a turn later; the claims' flights are over in this.
constexpr std::int64_t kAnswerMs = 100;
constexpr std::int64_t kFlightsMs = 1500;

class DailyBox : public GameFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start(options()));
    ASSERT_NO_FATAL_FAILURE(toTitle());
    answerBeginner();
    ASSERT_NE(shell().daily(), nullptr);
  }
  int lamp() {
    const auto* drbox = dynamic_cast<const display::Clip*>(driver->findShown("drbox"));
    return drbox == nullptr ? 0 : drbox->currentStep();
  }
  std::int32_t coins() { return driver->game().balances().coins(); }
  host::MainFields& fields() { return driver->game().mainStorage().fields(); }
};

TEST_F(DailyBox, OpensThePanelBelowNineHundredCoinsAndThenTellsTheWait) {
  // A new game: the gate is known open and the lamp lit, but 2,000 coins
  // are plenty.
  tap("earncoin_mc");
  EXPECT_EQ(lamp(), shell().daily()->drboxStep());
  EXPECT_EQ(lamp(), 2);
  tap("dailybtn");
  driver->advance(kAnswerMs);
  ASSERT_TRUE(shown("drpopup1"));
  EXPECT_TRUE(fields().gift_Timer_checked);
  tapInside("drpopup1", "btnclose");
  EXPECT_FALSE(shown("drpopup1"));

  // With 899 coins the box opens the panel over the store, where its chests
  // take the taps.
  driver->game().balances().addCoins(899 - coins());
  tap("dailybtn");
  driver->advance(kAnswerMs);
  ASSERT_TRUE(shell().daily()->shown());
  const std::int32_t amount = shell().daily()->rules().rewardcount();
  EXPECT_GE(amount, 1700);
  EXPECT_LE(amount, 1800);
  // The word under the key casket takes a tap as the casket does.
  const display::Node* word = inside(shell::kDailyName, "ktxt1");
  ASSERT_NE(word, nullptr);
  const render::Rect box = word->stageBounds();
  driver->tapAt({box.x + box.width / 2, box.y + box.height / 2});
  tapInside(shell::kDailyName, "c1");
  driver->advance(kFlightsMs);
  EXPECT_EQ(coins(), 899 + amount);
  EXPECT_EQ(driver->game().balances().keys(), 1.0);
  // Each free cell's claim was logged, in the order of the taps.
  std::ifstream log(saves.path() / services::LocalAnalyticsLog::kFileName);
  std::vector<std::string> claims;
  for (std::string line; std::getline(log, line);)
    if (line.find("Daily_RewardAd") != std::string::npos) claims.push_back(line);
  EXPECT_EQ(
      claims,
      (std::vector<std::string>{
          R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREEKEY","content_type":"Daily_RewardAd"})",
          R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREECOIN","content_type":"Daily_RewardAd"})"}));
  // The next chest is not due yet: a tap on it tells so for a while.
  tapInside(shell::kDailyName, "c2");
  EXPECT_TRUE(shown("load1"));
  driver->advance(economy::DailyReward::kLoadingNoteMs);
  EXPECT_FALSE(shown("load1"));
  tapInside(shell::kDailyName, "btnClose");
  EXPECT_FALSE(shell().daily()->shown());
  ASSERT_TRUE(shell().store().shown());
  EXPECT_EQ(lamp(), 1) << "the lamp behind the panel went dark with its opening";

  // Taken: the lamp stays dark at the store's next opening, and the box
  // tells the eight hours to wait, whatever the balance.
  tap("btnClose");
  tap("earncoin_mc");
  EXPECT_EQ(lamp(), 1);
  driver->game().balances().addCoins(100 - coins());
  tap("dailybtn");
  driver->advance(kAnswerMs);
  ASSERT_TRUE(shown("drpopup"));
  EXPECT_EQ(shell().daily()->drpopup().step(), shell::DailyNotice::kNoticeStep);
  const auto* hours = dynamic_cast<const display::TextField*>(inside("drpopup", "ttxt"));
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(hours->text(), "8");
  EXPECT_FALSE(shell().daily()->shown());
  EXPECT_EQ(coins(), 100);
}

}  // namespace
}  // namespace pelverine::playtest
