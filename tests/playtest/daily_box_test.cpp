// The store's daily box played on the real game by taps, with no server set
// (the device's clock answers): its lamp, its notice for a player with plenty
// of coins, the daily panel it opens below 900 coins, and the wait it tells
// once the reward was taken.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string_view>

#include "app/data_paths.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kToTitleMs = 7100;
// The clock's answer comes a turn later; the claims' flights are over in this.
constexpr std::int64_t kAnswerMs = 100;
constexpr std::int64_t kFlightsMs = 1500;

class DailyBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(saves_.path().empty());
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver_ = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
    driver_->advance(kToTitleMs);
    if (shell().screen() == shell::kLangLabel) tap("Titlecontinue");
    ASSERT_EQ(shell().screen(), shell::kTitleLabel);
    driver_->advance(shell::BeginnerPopup::kCheckDelayMs);
    if (driver_->findShown("beginner_pop") != nullptr) tap("beginer");
    ASSERT_NE(shell().daily(), nullptr);
  }
  shell::ShellRoot& shell() { return driver_->game().shell(); }
  void tap(const char* name) {
    std::string error;
    std::ostringstream out;
    ASSERT_TRUE(driver_->run(Command{0, name, Tap{Target{name, 0, 0}}}, out, error)) << error;
  }
  bool shown(const char* name) const { return driver_->findShown(name) != nullptr; }
  // The first element named `name` under the shown element `root`.
  static const display::Node* search(const display::Node& node, std::string_view name) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
      const display::Node& child = *node.childAt(i);
      if (child.name() == name) return &child;
      if (const display::Node* found = search(child, name)) return found;
    }
    return nullptr;
  }
  const display::Node* inside(const char* root, const char* name) const {
    const display::Node* shownRoot = driver_->findShown(root);
    return shownRoot == nullptr ? nullptr : search(*shownRoot, name);
  }
  // A tap on that element where a player's finger reaches it.
  void tapInside(const char* root, const char* name) {
    const display::Node* node = inside(root, name);
    ASSERT_NE(node, nullptr) << root << " " << name;
    const auto point = driver_->aim(*node);
    ASSERT_TRUE(point.has_value()) << root << " " << name << " is covered";
    driver_->tapAt(*point);
  }
  int lamp() {
    const auto* drbox = dynamic_cast<const display::Clip*>(driver_->findShown("drbox"));
    return drbox == nullptr ? 0 : drbox->currentStep();
  }
  std::int32_t coins() { return driver_->game().balances().coins(); }
  host::MainFields& fields() { return driver_->game().mainStorage().fields(); }

  TempSaves saves_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(DailyBox, OpensThePanelBelowNineHundredCoinsAndThenTellsTheWait) {
  // A new game: the gate is known open and the lamp lit, but 2,000 coins
  // are plenty.
  tap("earncoin_mc");
  EXPECT_EQ(lamp(), shell().daily()->drboxStep());
  EXPECT_EQ(lamp(), 2);
  tap("dailybtn");
  driver_->advance(kAnswerMs);
  ASSERT_TRUE(shown("drpopup1"));
  EXPECT_TRUE(fields().gift_Timer_checked);
  tapInside("drpopup1", "btnclose");
  EXPECT_FALSE(shown("drpopup1"));

  // With 899 coins the box opens the panel over the store, where its chests
  // take the taps.
  driver_->game().balances().addCoins(899 - coins());
  tap("dailybtn");
  driver_->advance(kAnswerMs);
  ASSERT_TRUE(shell().daily()->shown());
  const std::int32_t amount = shell().daily()->rules().rewardcount();
  EXPECT_GE(amount, 1700);
  EXPECT_LE(amount, 1800);
  // The word under the key casket takes a tap as the casket does.
  const display::Node* word = inside(shell::kDailyName, "ktxt1");
  ASSERT_NE(word, nullptr);
  const render::Rect box = word->stageBounds();
  driver_->tapAt({box.x + box.width / 2, box.y + box.height / 2});
  tapInside(shell::kDailyName, "c1");
  driver_->advance(kFlightsMs);
  EXPECT_EQ(coins(), 899 + amount);
  EXPECT_EQ(driver_->game().balances().keys(), 1.0);
  // Each free cell's claim was logged, in the order of the taps.
  std::ifstream log(saves_.path() / services::LocalAnalyticsLog::kFileName);
  std::vector<std::string> claims;
  for (std::string line; std::getline(log, line);)
    if (line.find("Daily_RewardAd") != std::string::npos) claims.push_back(line);
  EXPECT_EQ(
      claims,
      (std::vector<std::string>{
          R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREEKEY","content_type":"Daily_RewardAd"})",
          R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREECOIN","content_type":"Daily_RewardAd"})"}));
  tapInside(shell::kDailyName, "btnClose");
  EXPECT_FALSE(shell().daily()->shown());
  ASSERT_TRUE(shell().store().shown());
  EXPECT_EQ(lamp(), 1) << "the lamp behind the panel went dark with its opening";

  // Taken: the lamp stays dark at the store's next opening, and the box
  // tells the eight hours to wait, whatever the balance.
  tap("btnClose");
  tap("earncoin_mc");
  EXPECT_EQ(lamp(), 1);
  driver_->game().balances().addCoins(100 - coins());
  tap("dailybtn");
  driver_->advance(kAnswerMs);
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
