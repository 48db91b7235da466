// The daily reward's gate, draw, claims, store box and automatic opening,
// with the server clock's answers handed in by the test in any order.
#include "economy/daily_reward.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pelverine::economy {
namespace {

using Kind = services::ClockAnswer::Kind;

constexpr double kNow = 1'000'000;  // server seconds of the first answer

// Builds the reward over a real record in a scratch folder. Questions to the server clock are not
// answered but kept in `asked`, so a test decides when, in what order and whether an answer comes.
// Coins change through the balances, other state directly through the record's fields.
struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "daily-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    // The record needs the folder, the balances need the record and the reward needs both, hence
    // this order. Members are destroyed in reverse, so the reward goes before what it refers to.
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<Balances>(*main);
    daily = std::make_unique<DailyReward>(DailyReward::Services{
        *main, *balances, scheduler, wall, [this] { return r; },
        [this](services::ServerClock::Answer answer) { asked.push_back(std::move(answer)); }});
    DailyReward::Hooks hooks;
    hooks.openPanel = [this] { ++opened; };
    hooks.waitNotice = [this](int hours, bool noAnswer) {
      // Only the latest notice is kept, as a word and the hours: "none 8" means the clock gave no
      // answer, "wait 1" that one hour is left.
      notice = (noAnswer ? "none " : "wait ") + std::to_string(hours);
    };
    hooks.richNotice = [this] { notice = "rich"; };
    hooks.logEvent = [this](services::DailyCell cell) { events.push_back(cell); };
    daily->setHooks(std::move(hooks));
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Adds the difference, so the balance ends at exactly this number whatever it was before.
  void setCoins(std::int32_t coins) { balances->addCoins(coins - balances->coins()); }
  // Answers question `i` (in the order asked).
  void answer(std::size_t i, Kind kind, double seconds = 0) { asked.at(i)({kind, seconds}); }
  host::MainFields& fields() { return main->fields(); }
  // Opens the panel with the gate known open and records the opening at `at`.
  void openAt(double at) {
    // With the gate known open the panel opens without asking. The newest question is then the one
    // that records the opening, and its answer becomes the time later waits are measured from.
    fields().gift_Timer_checked = true;
    daily->dailyreward();
    answer(asked.size() - 1, Kind::seconds, at);
  }

  std::filesystem::path dir;
  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  time::FollowingWallClock wall{clock, 1'767'225'600'000};  // 2026-01-01
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<DailyReward> daily;
  // Stands in for the random draw; 0 gives the lowest amount of a band.
  double r = 0;
  std::vector<services::ServerClock::Answer> asked;
  std::vector<services::DailyCell> events;
  int opened = 0;
  std::string notice;
};

TEST(DailyReward, DrawsFromTheBandOfTheBalanceBothEndsIncluded) {
  struct Case {
    std::int32_t balance;
    std::int32_t low;
    std::int32_t high;
  };
  for (const Case& c :
       {Case{-3, 2700, 3000}, Case{0, 2700, 3000}, Case{300, 2700, 3000}, Case{301, 2200, 2400},
        Case{600, 2200, 2400}, Case{601, 1700, 1800}, Case{2000000000, 1700, 1800}}) {
    // The balance picks the band: up to 300 coins the draw is 2700 to 3000, up to 600 it is 2200
    // to 2400, and above that 1700 to 1800. Negative balances fall in the first band.
    EXPECT_EQ(DailyReward::drawAmount(c.balance, 0.0), c.low) << c.balance;
    EXPECT_EQ(DailyReward::drawAmount(c.balance, 0.9999999), c.high) << c.balance;
  }
  // Every whole number is equally likely: the top one has its own share.
  EXPECT_EQ(DailyReward::drawAmount(0, 300.0 / 301.0), 3000);
  // The first band has 301 whole numbers, so the draw is scaled by 301 and cut down: 299.9 becomes
  // 299, giving 2999.
  EXPECT_EQ(DailyReward::drawAmount(0, 299.9 / 301.0), 2999);
}

TEST(DailyReward, HoursLeftCountABegunHourWhole) {
  struct Case {
    double elapsed;
    int hours;
  };
  // The result is the whole hours left plus one: after 3600 s exactly 7 hours remain and it says
  // 8, after 3601 s it says 7. At 28800 s it still says 1. Outside 1 to 28800 seconds, as with a
  // clock that ran backwards, the second argument comes back unchanged.
  for (const Case& c : {Case{1, 8}, Case{3600, 8}, Case{3601, 7}, Case{25200, 2}, Case{25201, 1},
                        Case{28800, 1}, Case{28801, 5}, Case{0, 5}, Case{-40, 5}}) {
    EXPECT_EQ(DailyReward::hoursLeft(c.elapsed, 5), c.hours) << c.elapsed;
  }
}

TEST(DailyReward, OpeningStartsAFreshDayAndRecordsTheServerTime) {
  Fixture f;
  f.setCoins(250);
  // Claims left over from an earlier day, which the opening has to clear.
  f.fields().FreeCoin[0] = true;
  f.fields().FreeKey[2] = true;
  f.daily->dailyreward();  // a new game: known open, no question for the gate
  ASSERT_EQ(f.opened, 1);
  EXPECT_EQ(f.daily->rewardcount(), 2700);
  EXPECT_FALSE(f.daily->closable());
  EXPECT_FALSE(f.fields().FreeCoin[0]);
  EXPECT_FALSE(f.fields().FreeKey[2]);
  // The opening uses up the knowledge that the gate is open, so the next one has to ask the server
  // again.
  EXPECT_FALSE(f.fields().gift_Timer_checked);
  EXPECT_EQ(f.daily->coinStep(1), SlotStep::ready);
  EXPECT_EQ(f.daily->keyStep(1), SlotStep::ready);
  EXPECT_EQ(f.daily->coinStep(2), SlotStep::locked);
  // The local date is written at the opening itself, before the server has answered.
  EXPECT_EQ(f.main->record().get("Year_Before").intOr(0), 2026);
  ASSERT_EQ(f.asked.size(), 1u);  // the recording question
  f.answer(0, Kind::seconds, kNow);
  EXPECT_EQ(f.fields().gift_opened_server_Time, kNow);
  // It reached the file: a restart measures from it.
  host::MainStorage again(f.dir);
  EXPECT_EQ(again.fields().gift_opened_server_Time, kNow);
  EXPECT_FALSE(again.fields().gift_Timer_checked);
}

TEST(DailyReward, ARecordingThatFailsOrIsNoNumberKeepsTheOldTime) {
  for (const Kind kind : {Kind::failed, Kind::notNumber}) {
    Fixture f;
    // A recognisable old value: it would be lost if a failed answer were stored as a number.
    f.fields().gift_opened_server_Time = 77;
    f.daily->dailyreward();
    f.answer(0, kind);
    EXPECT_EQ(f.fields().gift_opened_server_Time, 77);
  }
}

// Exactly 28800 seconds is still too early and 28801 is enough. A failed or non-numeric answer
// keeps the gate shut whatever number comes with it.
TEST(DailyReward, TheGateOpensOnlyPastEightServerHours) {
  struct Case {
    Kind kind;
    double elapsed;
    bool opens;
  };
  for (const Case& c : {Case{Kind::seconds, 28800, false}, Case{Kind::seconds, 28801, true},
                        Case{Kind::failed, 99999, false}, Case{Kind::notNumber, 99999, false}}) {
    Fixture f;
    f.setCoins(100);
    f.openAt(kNow);
    // openAt counted an opening of its own, so the count starts again before the part under test.
    f.opened = 0;
    f.daily->dailyreward();  // the gate check
    EXPECT_TRUE(f.daily->dateKeeperRunning());
    f.answer(f.asked.size() - 1, c.kind, kNow + c.elapsed);
    EXPECT_EQ(f.opened, c.opens ? 1 : 0) << c.elapsed;
    // The date keeper runs while the gate is shut and stops as the panel opens.
    EXPECT_EQ(f.daily->dateKeeperRunning(), !c.opens);
    // Unchanged even where the panel opened, because that opening's recording question has not
    // been answered yet.
    EXPECT_EQ(f.fields().gift_opened_server_Time, kNow);
  }
}

TEST(DailyReward, AGateAnswerAboveThreeHundredCoinsOnlyKnowsTheGateOpen) {
  Fixture f;
  // One coin over the limit at which this check still opens the panel.
  f.setCoins(301);
  f.openAt(kNow);
  f.opened = 0;
  f.daily->dailyreward();
  f.answer(f.asked.size() - 1, Kind::seconds, kNow + 30000);
  EXPECT_EQ(f.opened, 0);
  // The answer is not wasted: the gate stays known open, so once the coins fall to 300 the panel
  // opens without another question.
  EXPECT_TRUE(f.fields().gift_Timer_checked);
  f.setCoins(300);
  const std::size_t questions = f.asked.size();
  f.daily->dailyreward();
  EXPECT_EQ(f.opened, 1);
  EXPECT_EQ(f.asked.size(), questions + 1);  // only the recording, no gate check
}

TEST(DailyReward, AnswersToQuestionsAskedBeforeTheLastOpeningAreDropped) {
  // Two presses of the store box: the first answer opens the panel, the
  // second, measured against the old opening, must not open it again.
  Fixture f;
  f.setCoins(100);
  f.openAt(kNow);
  f.opened = 0;
  f.daily->drpopupfun();
  f.daily->drpopupfun();
  // Each press asks a question of its own, so the last two entries are the two presses, the
  // earlier one first.
  const std::size_t first = f.asked.size() - 2;
  f.answer(first, Kind::seconds, kNow + 30000);
  ASSERT_EQ(f.opened, 1);
  ASSERT_TRUE(f.daily->AD_Click_coin(1) == Claim::coins);
  // The opening has added its recording question at the end of the list. It is answered before the
  // late press, whose question is older than the opening.
  f.answer(f.asked.size() - 1, Kind::seconds, kNow + 30001);  // the new recording
  f.answer(first + 1, Kind::seconds, kNow + 30002);           // the late press
  EXPECT_EQ(f.opened, 1);
  // The dropped answer must not mark the gate open either, or the next check would open the panel
  // without any wait.
  EXPECT_FALSE(f.fields().gift_Timer_checked);
  // A second opening would have made this slot ready again and its coins claimable twice.
  EXPECT_EQ(f.daily->coinStep(1), SlotStep::claimed);
  EXPECT_EQ(f.fields().gift_opened_server_Time, kNow + 30001);
}

TEST(DailyReward, AClockAnswerThatFailsIsLateHangsOrIsNoNumberOpensNothingAndLosesNothing) {
  enum class Way { fails, noNumber, hangs, askedBeforeTheLastOpening, whileTheOpeningIsRecorded };
  // Both routes that ask the clock, the gate check and the store box, go through the same five
  // troubles.
  for (const bool store : {false, true}) {
    for (const auto& [way, how] :
         {std::pair{Way::fails, "fails"}, std::pair{Way::noNumber, "is no number"},
          std::pair{Way::hangs, "hangs"},
          std::pair{Way::askedBeforeTheLastOpening, "was asked before the last opening"},
          std::pair{Way::whileTheOpeningIsRecorded, "comes while the opening is recorded"}}) {
      const std::string name = std::string(store ? "store box: " : "gate check: ") + how;
      Fixture f;
      f.openAt(kNow);
      // Claiming leaves a trace: a wrongful opening would reset the slot, which the checks on
      // FreeCoin and coinStep would show.
      ASSERT_EQ(f.daily->AD_Click_coin(1), Claim::coins);
      f.setCoins(100);  // little enough for either question to open the panel
      const auto ask = [&] { store ? f.daily->drpopupfun() : f.daily->dailyreward(); };
      std::size_t question = 0;
      // This question is asked before the second opening and answered after it.
      if (way == Way::askedBeforeTheLastOpening) {
        ask();
        question = f.asked.size() - 1;
      }
      std::size_t recording = 0;
      if (way == Way::askedBeforeTheLastOpening || way == Way::whileTheOpeningIsRecorded) {
        // A rightful opening since, its coins taken.
        f.fields().gift_Timer_checked = true;
        f.daily->dailyreward();
        recording = f.asked.size() - 1;
        // In the other case the recording stays unanswered for now, so the question below is asked
        // and answered while the new opening time is unknown.
        if (way == Way::askedBeforeTheLastOpening) f.answer(recording, Kind::seconds, kNow + 30001);
        ASSERT_EQ(f.daily->AD_Click_coin(1), Claim::coins);
        f.setCoins(100);
      }
      // Taken just before the answer, so that the comparisons below see only what the answer
      // itself did.
      const int opened = f.opened;
      const double keys = f.balances->keys();
      const double recorded = f.fields().gift_opened_server_Time;
      if (way != Way::askedBeforeTheLastOpening) {
        ask();
        question = f.asked.size() - 1;
      }
      // Far past any wait, had it counted.
      const Kind kind = way == Way::fails      ? Kind::failed
                        : way == Way::noNumber ? Kind::notNumber
                                               : Kind::seconds;
      // A hanging question is simply never answered; it must not block the one asked at the end.
      if (way != Way::hangs) f.answer(question, kind, kNow + 99'999);
      EXPECT_EQ(f.opened, opened) << name;
      EXPECT_NE(f.notice, "rich") << name;
      EXPECT_FALSE(f.fields().gift_Timer_checked) << name;
      EXPECT_EQ(f.fields().gift_opened_server_Time, recorded) << name;
      EXPECT_EQ(f.balances->coins(), 100) << name;
      EXPECT_EQ(f.balances->keys(), keys) << name;
      EXPECT_EQ(f.daily->coinStep(1), SlotStep::claimed) << name;
      EXPECT_TRUE(f.fields().FreeCoin[0]) << name;
      // Nothing is lost either: once recorded, the next eight hours open it.
      if (way == Way::whileTheOpeningIsRecorded) f.answer(recording, Kind::seconds, kNow + 30001);
      f.daily->dailyreward();
      // Measured from the recorded time and not from kNow, because two of the five ways have moved
      // it to 30001 seconds later.
      f.answer(f.asked.size() - 1, Kind::seconds, f.fields().gift_opened_server_Time + 28'801);
      EXPECT_EQ(f.opened, opened + 1) << name;
    }
  }
}

TEST(DailyReward, StoreBoxTellsTheWaitTheRichesOrTheSilence) {
  struct Case {
    std::int32_t coins;
    Kind kind;
    double elapsed;
    std::string notice;
    int opened;
  };
  // The store box opens the panel below 900 coins, a higher limit than the 300 of the gate check.
  // A failed clock and a non-number both name 8 hours, but only the failure is told as no answer.
  // After 3601 seconds the wait is 7 hours, as hoursLeft counts it.
  for (const Case& c :
       {Case{100, Kind::seconds, 28800, "wait 1", 0}, Case{100, Kind::seconds, 3601, "wait 7", 0},
        Case{100, Kind::failed, 0, "none 8", 0}, Case{100, Kind::notNumber, 0, "wait 8", 0},
        Case{900, Kind::seconds, 28801, "rich", 0}, Case{899, Kind::seconds, 28801, "", 1}}) {
    Fixture f;
    f.setCoins(c.coins);
    f.openAt(kNow);
    f.opened = 0;
    f.daily->drpopupfun();
    f.answer(f.asked.size() - 1, c.kind, kNow + c.elapsed);
    EXPECT_EQ(f.notice, c.notice) << c.coins << " " << c.elapsed;
    EXPECT_EQ(f.opened, c.opened) << c.coins << " " << c.elapsed;
    // The gate stays known open only when the player was too rich to use it; an actual opening
    // uses it up, and a wait never sets it.
    EXPECT_EQ(f.fields().gift_Timer_checked, c.notice == "rich") << c.coins;
  }
}

TEST(DailyReward, ClaimsPayOnceAndOnlyTheCoinClaimAllowsClosing) {
  Fixture f;
  // The low draw of 2700 is added to this debt, which makes the 2695 checked below.
  f.setCoins(-5);  // a restored negative balance still draws
  f.daily->dailyreward();
  EXPECT_EQ(f.daily->rewardcount(), 2700);
  EXPECT_EQ(f.daily->AD_Click_key(1), Claim::key);
  // A claimed key is not enough: the panel stays locked until the coins are taken.
  EXPECT_FALSE(f.daily->closable());
  EXPECT_EQ(f.fields().NewTotalKeyCount, 1);
  EXPECT_EQ(f.daily->AD_Click_key(1), Claim::nothing);
  EXPECT_EQ(f.daily->AD_Click_coin(3), Claim::nothing);
  EXPECT_EQ(f.daily->AD_Click_coin(2), Claim::nothing);  // not ready before the claim
  EXPECT_EQ(f.daily->AD_Click_coin(1), Claim::coins);
  EXPECT_TRUE(f.daily->closable());
  EXPECT_EQ(f.balances->coins(), 2695);
  EXPECT_EQ(f.daily->AD_Click_coin(1), Claim::nothing);
  // After the first claim the second slot is no longer refused, but it answers with a loading note
  // and pays nothing, so the balance stays at 2695.
  EXPECT_EQ(f.daily->AD_Click_coin(2), Claim::loadingNote);
  EXPECT_EQ(f.balances->coins(), 2695);
  // Both loaders stand at the second slot once the first coin and the first key are claimed.
  EXPECT_EQ(f.daily->coinloader(), 2);
  EXPECT_EQ(f.daily->keyloader(), 2);
  // One event for each paid claim, in the order of the claims; the refused tries and the loading
  // note log nothing.
  EXPECT_EQ(f.events, (std::vector<services::DailyCell>{services::DailyCell::FreeKey,
                                                        services::DailyCell::FreeCoin}));
  // A reopening starts afresh with a new draw.
  f.fields().gift_Timer_checked = true;
  // With 2695 coins the draw is now from the lowest band: half of its 101 numbers is 50.5, cut to
  // 50, so 1750.
  f.r = 0.5;
  f.daily->dailyreward();
  EXPECT_EQ(f.daily->rewardcount(), 1750);
  EXPECT_EQ(f.daily->coinStep(1), SlotStep::ready);
  EXPECT_EQ(f.daily->coinStep(2), SlotStep::locked);
  EXPECT_FALSE(f.daily->closable());
  EXPECT_FALSE(f.fields().FreeCoin[0]);
}

TEST(DailyReward, AClaimedKeyStillFlyingIsKeptByTheSaveOnTheWayToTheBackground) {
  Fixture f;
  f.daily->dailyreward();
  // The claim puts the key in the record's fields at once, without waiting for a refresh of the
  // counters, so a plain save already carries it.
  ASSERT_EQ(f.daily->AD_Click_key(1), Claim::key);
  // Its counter's refresh comes when it lands; the game goes away first.
  ASSERT_TRUE(f.main->save());
  // A second storage on the same folder reads the file, which proves the key was written and not
  // just held in memory.
  EXPECT_EQ(host::MainStorage(f.dir).fields().NewTotalKeyCount, 1);
}

TEST(DailyReward, TheTitleOpensItselfOnceAfterTheBeginnerPopupAndOnceARun) {
  Fixture f;
  f.setCoins(200);
  // This call changes nothing, not even the mark that an automatic opening was tried.
  f.daily->titleEntry();  // the beginner popup is not shown yet
  EXPECT_EQ(f.opened, 0);
  f.fields().Begpop_var = true;
  f.setCoins(500);
  f.daily->titleEntry();  // tried, too rich: marked tried anyway
  EXPECT_EQ(f.opened, 0);
  // The mark is set by the attempt and not by an opening, so being too rich still counts as tried.
  EXPECT_TRUE(f.fields().dummyvar24);
  f.setCoins(200);
  f.daily->titleEntry();  // the run's once, in the run that marked it
  EXPECT_EQ(f.opened, 1);
  // With the gate known open and few enough coins, only the limit of one opening a run can hold
  // the panel back here.
  f.fields().gift_Timer_checked = true;
  f.daily->titleEntry();  // spent for this run
  EXPECT_EQ(f.opened, 1);
  // The next run tries at its first title entry, through the gate.
  f.main->save();
  // A new storage and a new reward over the same folder stand for the next start of the game: the
  // saved fields carry over, while the run's own limit starts afresh.
  host::MainStorage again(f.dir);
  Balances balances(again);
  std::vector<services::ServerClock::Answer> asked;
  int opened = 0;
  DailyReward next({again, balances, f.scheduler, f.wall, [] { return 0.0; },
                    [&](services::ServerClock::Answer a) { asked.push_back(std::move(a)); }});
  // Only the opening hook is set; the other three stay empty, as this path shows no notice and
  // claims nothing.
  next.setHooks({[&] { ++opened; }, {}, {}, {}});
  // With the gate not known open, the title entry has to ask the server instead of opening at
  // once.
  again.fields().gift_Timer_checked = false;
  next.titleEntry();
  ASSERT_EQ(asked.size(), 1u);
  asked[0]({Kind::seconds, again.fields().gift_opened_server_Time + 28801});
  EXPECT_EQ(opened, 1);
}

TEST(DailyReward, TheDateKeeperWritesTheDateEverySecondUntilTheOpening) {
  Fixture f;
  f.setCoins(100);
  // A new game starts with the gate known open; without this line the first call would open the
  // panel and no date keeper would run.
  f.fields().gift_Timer_checked = false;
  f.daily->dailyreward();
  f.daily->dailyreward();  // starting it again changes nothing
  // One second is one tick of the keeper. Moving the clock runs nothing by itself, so the
  // scheduler is called by hand.
  f.clock.advance(1000);
  f.scheduler.runDue(f.clock.nowMs());
  EXPECT_EQ(f.main->record().get("DailyDate").intOr(0), 1);
  // Months are written counting from 1, so January is 1.
  EXPECT_EQ(f.main->record().get("DailyMonth").intOr(0), 1);
  EXPECT_EQ(f.main->record().get("Dailyyear").intOr(0), 2026);
  // Both calls asked a question, and this answers the second. No opening was ever recorded, so
  // 28801 server seconds are already past the wait, and the opening stops the keeper.
  f.answer(1, Kind::seconds, 28801);
  EXPECT_FALSE(f.daily->dateKeeperRunning());
}

}  // namespace
}  // namespace pelverine::economy
