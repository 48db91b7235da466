// Paid hints over a real main record in a scratch folder: what a request
// charges, owns and answers, and where the hint panel's buttons lead.
#include "economy/paid_hints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelverine::economy {
namespace {

// Kind 2 is filed in ZSarrShownHint and kind 0 in SarrShownHint.
constexpr int kSceneKind = 2;

struct Fixture {
  explicit Fixture(std::int32_t coins = 1000, int startLevel = 4) : level(startLevel) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hints-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    main = std::make_unique<host::MainStorage>(dir);
    main->fields().totalCoins = coins;
    balances = std::make_unique<Balances>(*main);
    HintLevel hosted;
    // The level is read through this hook, not fixed at construction, so assigning f.level later
    // changes the key of the next ask.
    hosted.level = [this] { return this->level; };
    hosted.loaded = [] { return true; };
    hosted.stepLabel = [] { return std::string("main1"); };
    hosted.refreshCoins = [this] { ++hudRefreshes; };
    HintRoutes routes;
    routes.earnCoins = [this](int reason) { storeReasons.push_back(reason); };
    routes.watchVideo = [this] { ++videos; };
    hints = std::make_unique<PaidHints>(*main, *balances, std::move(hosted), std::move(routes));
    HintPanelView panel;
    // These three hooks act as the panel: showShort and hide set panelShown and shown reads it
    // back, so PaidHints sees the state its own calls produced.
    panel.showShort = [this](std::int32_t shown) {
      panelShown = true;
      panelCoins = shown;
    };
    panel.hide = [this] { panelShown = false; };
    panel.shown = [this] { return panelShown; };
    hints->setPanel(std::move(panel));
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Each callback adds one entry to answers, so an empty vector means the request is still
  // unanswered, while true or false tells a granted hint from a refused one.
  void ask(int number, int kind = kSceneKind) {
    hints->deductHint1PuzzleCoins([this](bool paid) { answers.push_back(paid); }, number, kind);
  }
  std::int32_t coins() const { return balances->coins(); }

  std::filesystem::path dir;
  int level;
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<PaidHints> hints;
  std::vector<bool> answers;
  std::vector<int> storeReasons;
  int videos = 0;
  int hudRefreshes = 0;
  bool panelShown = false;
  std::int32_t panelCoins = -1;
};

TEST(PaidHints, PriceRisesToTwoHundredFromTenCompletedLevels) {
  // The step lies between 9 and 10 completed levels: 9 leaves 1000 - 100 = 900, 10 leaves 1000 -
  // 200 = 800.
  for (const auto& [completed, price] : {std::pair{0, 100}, {9, 100}, {10, 200}, {30, 200}}) {
    Fixture f;
    f.main->fields().levels_completed_totally = completed;
    f.ask(15);
    EXPECT_EQ(f.answers, std::vector<bool>{true}) << completed;
    EXPECT_EQ(f.coins(), 1000 - price) << completed;
    EXPECT_EQ(f.hints->currentPrice(), price) << completed;
  }
}

TEST(PaidHints, PaidHintIsOwnedSavedAndCountedTowardsTheLevelReward) {
  Fixture f(100);
  f.ask(15);
  EXPECT_EQ(f.answers, std::vector<bool>{true});
  // A balance just covering the price is spent to 0.
  EXPECT_EQ(f.coins(), 0);
  EXPECT_FALSE(f.panelShown);
  EXPECT_GE(f.hudRefreshes, 1);
  // A paid hint counts as spend, unlike glitter or a walkthrough, where helpSpent stays 0.
  EXPECT_EQ(f.balances->helpSpent(4), 100);
  EXPECT_TRUE(f.main->fields().hintvar);
  EXPECT_TRUE(f.main->fields().dontshow_hintvar);

  // Everything reached the file: a restart finds the hint owned and the coins spent.
  host::MainStorage reread(f.dir);
  EXPECT_EQ(reread.fields().totalCoins, 0);
  ASSERT_EQ(reread.fields().ZSarrShownHint.size(), 1u);
  // The key is level 4 followed by hint 15, joined as text with no separator.
  EXPECT_EQ(reread.fields().ZSarrShownHint.at(0).textOr(""), "415");
  EXPECT_TRUE(reread.fields().hintvar);
}

TEST(PaidHints, LevelOneCountsFiveAsSpentWhateverTheHintCost) {
  // Only the amount counted differs on level 1; the balance still falls by the full 100. Level 11
  // guards against a match on a leading 1.
  for (const auto& [level, spend] : {std::pair{1, 5}, {2, 100}, {11, 100}}) {
    Fixture f(1000, level);
    f.ask(3);
    EXPECT_EQ(f.coins(), 900) << level;
    EXPECT_EQ(f.balances->helpSpent(level), spend) << level;
  }
}

TEST(PaidHints, OwnedHintIsFreeFromEitherListEvenWithTooFewCoins) {
  struct Case {
    const char* list;
    int kind;
  };
  // Each kind is tried against its own list and the other one. 20 coins cannot cover the price of
  // 100, so a true answer has to come from finding the key in either list.
  for (const Case c : {Case{"SarrShownHint", 0}, Case{"ZSarrShownHint", 0},
                       Case{"SarrShownHint", kSceneKind}, Case{"ZSarrShownHint", kSceneKind}}) {
    Fixture f(20);
    // This has to be a reference: a copy would leave the record's own list empty and the hint
    // unowned.
    storage::List& list = std::string(c.list) == "SarrShownHint" ? f.main->fields().SarrShownHint
                                                                 : f.main->fields().ZSarrShownHint;
    list.push(storage::Value::text("415"));
    f.ask(15, c.kind);
    EXPECT_EQ(f.answers, std::vector<bool>{true}) << c.list << " " << c.kind;
    EXPECT_FALSE(f.panelShown) << c.list << " " << c.kind;
    EXPECT_EQ(f.coins(), 20);
    EXPECT_EQ(f.balances->helpSpent(4), 0);
    // One entry in total, because a free answer must not file the key a second time in either
    // list.
    EXPECT_EQ(f.main->fields().SarrShownHint.size() + f.main->fields().ZSarrShownHint.size(), 1u);
  }
}

TEST(PaidHints, KindZeroKeepsItsOwnList) {
  Fixture f;
  f.ask(15, 0);
  EXPECT_EQ(f.main->fields().SarrShownHint.size(), 1u);
  EXPECT_EQ(f.main->fields().ZSarrShownHint.size(), 0u);
  EXPECT_EQ(f.coins(), 900);
}

TEST(PaidHints, KeyIsLevelThenNumberSoOtherLevelsPayAgainAndLookAlikesCountAsOne) {
  Fixture f;
  f.ask(15);
  // Level 5 with hint 15 gives "515", a new key, so the second ask takes another 100.
  f.level = 5;
  f.ask(15);
  EXPECT_EQ(f.coins(), 800);
  // Level 1 with hint 15 and level 11 with hint 5 both read "115".
  f.level = 1;
  f.ask(15);
  f.level = 11;
  f.ask(5);
  // Four asks but three charges: the last one finds "115" already owned, so 1000 - 300 = 700.
  EXPECT_EQ(f.coins(), 700);
  EXPECT_EQ(f.answers, (std::vector<bool>{true, true, true, true}));
}

TEST(PaidHints, ShortPurseShowsThePanelAndItsCloseRefusesWithoutMovingACoin) {
  Fixture f(60);
  f.ask(15);
  // The callback is held while the panel is up and runs when btnClose refuses.
  EXPECT_TRUE(f.answers.empty());
  EXPECT_TRUE(f.panelShown);
  EXPECT_EQ(f.panelCoins, 60);
  EXPECT_EQ(f.hints->requiredCoins(), 100);
  f.hints->btnClose();
  EXPECT_EQ(f.answers, std::vector<bool>{false});
  EXPECT_FALSE(f.panelShown);
  EXPECT_EQ(f.coins(), 60);
  EXPECT_FALSE(f.hints->owns("415"));
  EXPECT_EQ(f.balances->helpSpent(4), 0);
  // A second close has no request left to answer.
  f.hints->btnClose();
  EXPECT_EQ(f.answers.size(), 1u);
}

TEST(PaidHints, StoreAndVideoLeaveTheRequestUnansweredAndTheNextAskPays) {
  Fixture f(60);
  f.ask(15);
  // btnConfirm and btnConfirm1 both lead to the store, under different reasons, and btnConfirm_ADS
  // leads to the video. None of them runs the callback.
  f.hints->btnConfirm();
  f.hints->btnConfirm1();
  f.hints->btnConfirm_ADS();
  EXPECT_EQ(f.storeReasons, (std::vector<int>{Hint1_PUZZLE_EARN_COINS, hint1_Selection}));
  EXPECT_EQ(f.videos, 1);
  EXPECT_TRUE(f.answers.empty());
  EXPECT_EQ(f.coins(), 60);
  EXPECT_FALSE(f.hints->coinsCover());

  // The video's coins arrive; the request has lapsed, so nothing is bought
  // until the level asks again, and then the hint is paid from the new balance.
  f.balances->addCoins(150);
  EXPECT_TRUE(f.hints->coinsCover());
  EXPECT_TRUE(f.answers.empty());
  f.hints->btnClose();
  // Clearing drops whatever the close may have answered, so the check below sees the new ask
  // alone. 60 + 150 = 210 covers the price and leaves 110.
  f.answers.clear();
  f.ask(15);
  EXPECT_EQ(f.answers, std::vector<bool>{true});
  EXPECT_EQ(f.coins(), 110);
}

TEST(PaidHints, ResetHidesThePanelAndDropsThePendingRequest) {
  Fixture f(60);
  f.ask(1603, 1);
  ASSERT_TRUE(f.panelShown);
  EXPECT_EQ(f.hints->pendingNumber(), 1603);
  EXPECT_EQ(f.hints->pendingKind(), 1);
  // reset drops the callback without running it, where btnClose would answer false; the close that
  // follows shows that nothing is left to answer.
  f.hints->reset();
  EXPECT_FALSE(f.panelShown);
  EXPECT_EQ(f.hints->pendingNumber(), 0);
  EXPECT_EQ(f.hints->pendingKind(), 0);
  f.hints->btnClose();
  EXPECT_TRUE(f.answers.empty());
}

}  // namespace
}  // namespace pelverine::economy
