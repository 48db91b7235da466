// Glitter and walkthrough purchases over a real main record in a scratch
// folder: which step each offer opens on, what the buttons charge and
// record, and the store taken whenever the balance does not cover the price.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/glitter.h"
#include "economy/walkthrough.h"
#include "host/record/level_lists.h"

namespace pelverine::economy {
namespace {

constexpr int kLevel = 12;

// Its hooks do no work beyond appending their argument to the vectors at the end, so a test can
// check which steps ran and in what order. They capture this, which stays valid because the
// unique_ptr members and the declared destructor leave the struct neither copyable nor movable.
struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "help-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<Balances>(*main);
    glitter = std::make_unique<Glitter>(*main, *balances);
    Glitter::Hooks hooks;
    hooks.switched = [this](bool on) { switches.push_back(on); };
    hooks.earnCoins = [this](int reason) { stores.push_back(reason); };
    hooks.logGliterGlowYes = [this](int level) { bought.push_back(level); };
    glitter->setHooks(hooks);
    // Indexed by level number, hence kLevel + 1 entries. Levels 2 to 11 keep empty strings, and an
    // empty link means the level has no video.
    std::vector<std::string> links(kLevel + 1);
    links[1] = "https://video.example.com/one";
    links[kLevel] = "https://video.example.com/twelve";
    walk = std::make_unique<Walkthrough>(*main, *balances, links);
    walk->setHooks({[this](const std::string& link) { opened.push_back(link); },
                    [this](int reason) { stores.push_back(reason); }});
  }
  ~Fixture() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void setCoins(std::int32_t coins) { main->fields().totalCoins = coins; }
  // What a restart would find.
  host::MainFields reread() const { return host::MainStorage(dir).fields(); }

  // Declaration order matters: members are destroyed in reverse, so walk and glitter go before the
  // balances and main they were built on.
  std::filesystem::path dir;
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<Glitter> glitter;
  std::unique_ptr<Walkthrough> walk;
  std::vector<bool> switches;
  std::vector<int> stores;
  std::vector<int> bought;
  std::vector<std::string> opened;
};

TEST(Glitter, OpensOnTheStepTheLevelsGlitterStateCalls) {
  struct Case {
    const char* name;
    bool paid, on, free;
    std::int32_t coins;
    GlitterStep step;
    bool storeOpened;
  };
  // 250 and 249 sit on either side of the glitter price. The first three rows hold 0 coins, which
  // shows that an on, paid or free level does not depend on the balance.
  const Case cases[] = {
      {"switched on", true, true, false, 0, GlitterStep::turnOff, false},
      {"paid, off", true, false, false, 0, GlitterStep::freeOn, false},
      {"the free level, off", false, false, true, 0, GlitterStep::freeOn, false},
      {"unpaid with the price", false, false, false, 250, GlitterStep::buy, false},
      {"unpaid one coin short", false, false, false, 249, GlitterStep::closed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    host::MainFields& fields = f.main->fields();
    if (c.paid) host::addLevelOnce(fields.arrGlitercoindeducted, kLevel);
    if (c.on) host::addLevelOnce(fields.arrGliterEnabled, kLevel);
    // 3 is just a level other than 12, so the free rule cannot match in the other rows.
    fields.freeGlow = c.free ? kLevel : 3;
    f.setCoins(c.coins);
    EXPECT_EQ(f.glitter->deductGliterCoins(kLevel), c.step);
    // In the short row the store opens from deductGliterCoins itself, before any confirm.
    EXPECT_EQ(f.stores, c.storeOpened ? std::vector<int>{kGlitterStoreReason} : std::vector<int>{});
    EXPECT_EQ(f.glitter->priceTagShown(kLevel), !c.paid && !c.on && !c.free);
  }
}

TEST(Glitter, BuyingAtExactlyThePriceLeavesNothingAndSwitchingIsFreeAfter) {
  Fixture f;
  f.setCoins(250);
  ASSERT_EQ(f.glitter->deductGliterCoins(kLevel), GlitterStep::buy);
  f.glitter->confirm();
  EXPECT_EQ(f.balances->coins(), 0);
  EXPECT_EQ(f.bought, std::vector<int>{kLevel});
  // Bought help is not spend: the level-end reward does not grow from it.
  EXPECT_EQ(f.balances->helpSpent(kLevel), 0);
  EXPECT_EQ(f.glitter->deductGliterCoins(kLevel), GlitterStep::turnOff);
  f.glitter->turnOff();
  EXPECT_EQ(f.glitter->deductGliterCoins(kLevel), GlitterStep::freeOn);
  f.glitter->confirm();
  EXPECT_EQ(f.balances->coins(), 0);
  // The purchase also switches the glitter on, so the list reads: on from the buy, off from
  // turnOff, on from the free confirm.
  EXPECT_EQ(f.switches, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(f.stores.empty());
  // All of it reached the file.
  const host::MainFields saved = f.reread();
  EXPECT_EQ(saved.totalCoins, 0);
  EXPECT_TRUE(host::holdsLevel(saved.arrGlitercoindeducted, kLevel));
  EXPECT_TRUE(host::holdsLevel(saved.arrGliterEnabled, kLevel));
  EXPECT_FALSE(f.glitter->priceTagShown(kLevel));
}

// confirm has to compare the balance again instead of relying on the step already shown: 250
// opened the buy step, three charged seconds leave 247, and nothing is taken or switched on.
TEST(Glitter, ConfirmAfterTheChargeTookCoinsGoesToTheStoreUnpaid) {
  Fixture f;
  f.setCoins(250);
  ASSERT_EQ(f.glitter->deductGliterCoins(kLevel), GlitterStep::buy);
  // Three seconds of play under the open offer.
  for (int second = 0; second < 3; ++second) f.balances->chargeSecond(kLevel);
  f.glitter->confirm();
  EXPECT_EQ(f.balances->coins(), 247);
  EXPECT_EQ(f.stores, std::vector<int>{kGlitterStoreReason});
  EXPECT_TRUE(f.switches.empty());
  EXPECT_FALSE(f.glitter->switchedOn(kLevel));
}

// 400 coins would cover the price of 250, so the untouched balance shows that the offer was
// dropped. A confirm with no offer open still ends at the store.
TEST(Glitter, TheTitleWithdrawsTheOffer) {
  Fixture f;
  f.setCoins(400);
  ASSERT_EQ(f.glitter->deductGliterCoins(kLevel), GlitterStep::buy);
  f.glitter->reset();
  f.glitter->confirm();
  EXPECT_EQ(f.balances->coins(), 400);
  EXPECT_EQ(f.stores, std::vector<int>{kGlitterStoreReason});
}

// The pairs sit on both sides of each step: 25 up to 14 completed levels, 30 from 15, 35 from 30,
// 40 from 50 and 50 from 75.
TEST(Walkthrough, PriceRisesWithTheLevelsCompleted) {
  const std::pair<std::int32_t, std::int32_t> ladder[] = {{0, 25},  {14, 25}, {15, 30}, {29, 30},
                                                          {30, 35}, {49, 35}, {50, 40}, {74, 40},
                                                          {75, 50}, {100, 50}};
  for (auto [completed, price] : ladder) {
    EXPECT_EQ(initWalkthroughValue(completed), price) << completed << " completed";
  }
}

TEST(Walkthrough, BuyingChargesOnceAndABoughtOneOpensFreeWhateverTheBalance) {
  Fixture f;
  f.main->fields().levels_completed_totally = 15;
  f.setCoins(30);
  ASSERT_EQ(f.walk->deductWalkthroughCoins(kLevel), WalkthroughStep::buy);
  EXPECT_EQ(f.walk->price(), 30);
  f.walk->confirm();
  EXPECT_EQ(f.balances->coins(), 0);
  EXPECT_EQ(f.opened, std::vector<std::string>{"https://video.example.com/twelve"});
  EXPECT_EQ(f.balances->helpSpent(kLevel), 0);
  // The balance is now 0, below the price of 30, so ownership has to count ahead of the coins.
  EXPECT_EQ(f.walk->deductWalkthroughCoins(kLevel), WalkthroughStep::bought);
  f.walk->watchAgain();
  EXPECT_EQ(f.balances->coins(), 0);
  EXPECT_EQ(f.opened.size(), 2u);
  const host::MainFields saved = f.reread();
  EXPECT_EQ(saved.totalCoins, 0);
  // The list is addressed by level: slot 12 holds the integer 12.
  EXPECT_EQ(saved.arrWalkthroughEnabled.at(kLevel), storage::Value::integer(kLevel));
}

// Unlike glitter, opening the offer while short adds nothing to stores. The three entries come
// from confirm, ULwalkfun and the second confirm.
TEST(Walkthrough, ShortOfCoinsEveryConfirmGoesToTheStore) {
  Fixture f;
  f.setCoins(24);
  ASSERT_EQ(f.walk->deductWalkthroughCoins(kLevel), WalkthroughStep::shortOfCoins);
  f.walk->confirm();
  f.walk->ULwalkfun();
  // Enough at the opening, then the charge ran on under the offer.
  f.setCoins(25);
  // With no levels completed the price is 25, so this opens as buy; one charged second leaves 24
  // and confirm falls through to the store.
  ASSERT_EQ(f.walk->deductWalkthroughCoins(kLevel), WalkthroughStep::buy);
  f.balances->chargeSecond(kLevel);
  f.walk->confirm();
  EXPECT_EQ(f.stores, (std::vector<int>{ENABLE_WALKTHROUGH_COINS, walkthrough_Selection,
                                        ENABLE_WALKTHROUGH_COINS}));
  EXPECT_EQ(f.balances->coins(), 24);
  EXPECT_TRUE(f.opened.empty());
  EXPECT_FALSE(f.walk->bought(kLevel));
}

TEST(Walkthrough, ABeginnersFirstLevelOpensAtOnceAndAnExpertIsOffered) {
  struct Case {
    const char* name;
    bool expert;
    std::optional<WalkthroughStep> step;
    std::int32_t coinsAfter;
  };
  const Case cases[] = {{"beginner", false, std::nullopt, 100},
                        {"expert", true, WalkthroughStep::buy, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Beginner_var is true in both rows, so the expert row shows that Expert_var overrides it.
    f.main->fields().Beginner_var = true;
    f.main->fields().Expert_var = c.expert;
    f.setCoins(100);
    EXPECT_EQ(f.walk->deductWalkthroughCoins(1), c.step);
    EXPECT_EQ(f.balances->coins(), c.coinsAfter);
    // The beginner's level is recorded as bought although no coin is taken.
    EXPECT_EQ(f.walk->bought(1), !c.expert);
    EXPECT_EQ(f.opened.size(), c.expert ? 0u : 1u);
  }
}

TEST(Walkthrough, ALevelWithoutAVideoCostsNothingAndOpensNothing) {
  Fixture f;
  f.setCoins(100);
  constexpr int kNoVideo = 7;
  // Level 7 has an empty link. The offer still opens as buy, and confirm is where the purchase
  // ends without a charge or a record.
  ASSERT_EQ(f.walk->deductWalkthroughCoins(kNoVideo), WalkthroughStep::buy);
  f.walk->confirm();
  EXPECT_EQ(f.balances->coins(), 100);
  EXPECT_TRUE(f.opened.empty());
  EXPECT_FALSE(f.walk->bought(kNoVideo));
}

TEST(Walkthrough, TheCheckBoxTogglesAndIsSaved) {
  Fixture f;
  // toggleCheckBox returns the new state, starting from false, and saves by itself: reread opens
  // the file anew with no other call in between.
  EXPECT_TRUE(f.walk->toggleCheckBox());
  EXPECT_TRUE(f.reread().dontshow_videovar);
  EXPECT_FALSE(f.walk->toggleCheckBox());
  EXPECT_FALSE(f.reread().dontshow_videovar);
}

}  // namespace
}  // namespace pelverine::economy
