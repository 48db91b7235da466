// The spin wheel's bag of stop angles, its wait on the device's calendar and
// the pay-once course of a spin, on a manual clock over a real main record in
// a scratch folder; a restart reads that record back from its file.
#include "economy/spin_wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/random/uniform_source.h"
#include "platform/storage/record_file.h"

namespace pelverine::economy {
namespace {

constexpr std::int64_t kDay = SpinWheel::onedaytime;
constexpr std::int64_t kDate = 1'780'000'000'000;  // some day in 2026
constexpr int kFirstSegment = 1;                   // `h1`, worth 5

struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    start();
  }
  ~Fixture() {
    wheel.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // A new process: the record is read back from its file, nothing else kept.
  void start() {
    wheel.reset();
    balances.reset();
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<Balances>(*main);
    wheel = std::make_unique<SpinWheel>(*main, *balances, scheduler, device,
                                        [this] { return chance.next(); });
    SpinWheelView view;
    view.countdown = [this] { ++countdowns; };
    view.waitOver = [this] { ++opened; };
    wheel->setView(std::move(view));
  }
  void pass(std::int64_t ms) {
    clock.advance(ms);
    scheduler.runDue(clock.nowMs());
  }
  // One whole spin that lands on `segment`, as the panel runs it.
  void spin(int segment) {
    ASSERT_TRUE(wheel->startSpin().has_value());
    wheel->land(segment);
    wheel->award();
    wheel->collected();
  }
  storage::Value inFile(const char* key) const {
    const auto record = storage::RecordFile(dir, host::kMainStorageFile).read();
    const auto map = record ? record->asMap() : std::nullopt;
    return map ? map->get(key) : storage::Value();
  }
  std::int32_t coins() const { return balances->coins(); }
  std::int32_t count() const { return wheel->SpinWheelCount(); }

  std::filesystem::path dir;
  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  time::FollowingWallClock device{clock, kDate};
  random::UniformSource chance{7};
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<SpinWheel> wheel;
  int countdowns = 0;
  int opened = 0;
};

TEST(SpinStopBag, ShufflesByFisherYatesWithTheInjectedDraws) {
  std::vector<double> draws{0.5, 0.0, 0.9};
  std::size_t next = 0;
  std::vector<int> array{1, 2, 3};
  SpinStopBag::shuffleArray(array, [&] { return draws[next++]; });
  EXPECT_EQ(array, (std::vector<int>{3, 1, 2}));

  // Draws of 0 rotate the angles by one; the bag hands out from the end.
  SpinStopBag bag([] { return 0.0; });
  std::vector<int> order;
  order.reserve(SpinStopBag::kAngles);
  for (int i = 0; i < SpinStopBag::kAngles; ++i) order.push_back(bag.getRandomNumber());
  EXPECT_EQ(order, (std::vector<int>{720, 1080, 1035, 990, 945, 900, 855, 810, 765}));
}

TEST(SpinStopBag, EachRunOfNineGivesEveryAngleOnceAndATitleEntryStartsAfresh) {
  random::UniformSource chance(3);
  SpinStopBag bag([&] { return chance.next(); });
  const std::set<int> all(bag.original().begin(), bag.original().end());
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(*all.begin(), 720);
  EXPECT_EQ(*all.rbegin(), 1080);
  for (int run = 0; run < 3; ++run) {
    std::multiset<int> drawn;
    for (int i = 0; i < SpinStopBag::kAngles; ++i) drawn.insert(bag.getRandomNumber());
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), all) << "run " << run;
    EXPECT_EQ(drawn.size(), 9u);
    bag.resetArray();  // a landing
  }
  // Four draws into a bag, then a title entry: the next nine are a whole bag.
  for (int i = 0; i < 4; ++i) bag.getRandomNumber();
  bag.reset();
  std::set<int> drawn;
  for (int i = 0; i < SpinStopBag::kAngles; ++i) drawn.insert(bag.getRandomNumber());
  EXPECT_EQ(drawn, all);
}

TEST(SpinWheel, ANewGameHasOneSpinThatPaysItsSegmentAndStampsTheWait) {
  Fixture f;
  EXPECT_EQ(f.count(), 1);
  f.wheel->titleEntry();
  EXPECT_FALSE(f.wheel->ticking());  // no wait while a spin is left
  const std::int32_t before = f.coins();
  f.pass(5000);  // the stamp is the time of the award's end
  f.spin(5);     // `h5`: 20 coins
  EXPECT_EQ(f.coins(), before + 20);
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.main->fields().spinentry, static_cast<double>(kDate + 5000));
  EXPECT_EQ(f.inFile("SpinWheelCount").intOr(-1), 0);
  EXPECT_EQ(f.inFile("tcoin").intOr(-1), before + 20);
  EXPECT_EQ(f.inFile("spinentry").realOr(0), static_cast<double>(kDate + 5000));
  EXPECT_FALSE(f.inFile("spinsuccess").boolOr(true));
  // The countdown is hidden until the first tick, which shows 23:59.
  EXPECT_FALSE(f.wheel->waitShown());
  EXPECT_FALSE(f.wheel->startSpin().has_value());
  f.pass(SpinWheel::kTickDelayMs + SpinWheel::kTickMs);
  EXPECT_TRUE(f.wheel->waitShown());
  const auto left = f.wheel->spintimeformat();
  EXPECT_EQ(left.hours, 23);
  EXPECT_EQ(left.minutes, 59);
  EXPECT_EQ(f.countdowns, 1);
}

TEST(SpinWheel, TheWaitEndsAtOneDayAtTheCheckOrAtTheFirstTickBefore) {
  struct Case {
    std::int64_t waited;
    bool spinAtCheck;
  };
  for (const Case c : {Case{kDay - 1, false}, Case{kDay, true}}) {
    Fixture f;
    f.spin(kFirstSegment);
    f.device.setDate(kDate + c.waited);
    f.main->fields().spinentry = static_cast<double>(kDate);
    f.wheel->titleEntry();
    EXPECT_EQ(f.count() == 1, c.spinAtCheck) << c.waited;
    EXPECT_EQ(f.wheel->ticking(), !c.spinAtCheck) << c.waited;
    f.pass(SpinWheel::kTickDelayMs + SpinWheel::kTickMs);
    EXPECT_EQ(f.count(), 1) << c.waited;
    EXPECT_EQ(f.wheel->spinhrstime(), 0);
    EXPECT_FALSE(f.wheel->ticking());
    // Only a tick opens the wheel by itself.
    EXPECT_EQ(f.opened, c.spinAtCheck ? 0 : 1);
  }
}

TEST(SpinWheel, AnEndingWaitKeepsACountAboveOne) {
  Fixture f;
  f.main->fields().SpinWheelCount = 0;
  f.wheel->titleEntry();  // stamps the wait now
  f.main->fields().SpinWheelCount = 3;
  f.device.setDate(kDate + kDay);
  f.pass(SpinWheel::kTickDelayMs + SpinWheel::kTickMs);
  EXPECT_EQ(f.count(), 3);
  EXPECT_EQ(f.opened, 1);
}

TEST(SpinWheel, ARestartDuringTheWaitResumesItFromTheStoredStamp) {
  Fixture f;
  f.spin(kFirstSegment);
  f.device.setDate(kDate + 3 * std::int64_t{3'600'000});  // three hours on, the program ends
  f.start();
  f.wheel->titleEntry();
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.main->fields().spinentry, static_cast<double>(kDate));
  f.pass(SpinWheel::kTickDelayMs + SpinWheel::kTickMs);
  EXPECT_EQ(f.wheel->spintimeformat().hours, 20);
  // Moving the device's calendar moves the end of the wait.
  f.device.setDate(kDate + kDay);
  f.pass(SpinWheel::kTickMs);
  EXPECT_EQ(f.count(), 1);
}

TEST(SpinWheel, OneSpinRunsAtATimeAndPaysOnceWhateverThePanelDoes) {
  Fixture f;
  f.main->fields().SpinWheelCount = 2;
  const std::int32_t before = f.coins();
  ASSERT_TRUE(f.wheel->startSpin().has_value());
  // Closed and opened again while it turns: no second spin starts.
  EXPECT_FALSE(f.wheel->startSpin().has_value());
  EXPECT_TRUE(f.wheel->spinning());
  EXPECT_EQ(f.wheel->land(2), 15);
  EXPECT_EQ(f.wheel->land(3), 0);  // a second landing changes nothing
  // Closed during the award clip: its end comes without the award, which
  // the collection still pays once.
  f.wheel->collected();
  EXPECT_FALSE(f.wheel->award());
  f.wheel->collected();
  EXPECT_EQ(f.coins(), before + 15);
  EXPECT_EQ(f.count(), 1);
  EXPECT_FALSE(f.wheel->spinning());
  // A turn that meets no segment pays nothing and keeps the spin.
  ASSERT_TRUE(f.wheel->startSpin().has_value());
  EXPECT_EQ(f.wheel->land(0), 0);
  EXPECT_FALSE(f.wheel->award());
  EXPECT_EQ(f.count(), 1);
  EXPECT_EQ(f.coins(), before + 15);
  EXPECT_TRUE(f.wheel->startSpin().has_value());
}

TEST(SpinWheel, EndingTheProgramBetweenTheAwardAndTheStampGivesNoFreeSpin) {
  Fixture f;
  // A wait that ended long ago leaves its flag and old stamp behind.
  f.main->fields().SpinWheelCount = 0;
  f.wheel->titleEntry();
  f.device.setDate(kDate + 2 * kDay);
  f.wheel->titleEntry();
  ASSERT_EQ(f.count(), 1);
  const std::int32_t before = f.coins();
  ASSERT_TRUE(f.wheel->startSpin().has_value());
  f.wheel->land(kFirstSegment);
  f.wheel->award();
  // The program ends before the award clip's end stamps the new wait.
  f.start();
  EXPECT_EQ(f.coins(), before + 5);
  f.wheel->titleEntry();
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.main->fields().spinentry, static_cast<double>(kDate + 2 * kDay));
  f.start();  // and again: still no spin
  f.wheel->titleEntry();
  EXPECT_EQ(f.count(), 0);
  EXPECT_FALSE(f.wheel->startSpin().has_value());
}

}  // namespace
}  // namespace pelverine::economy
