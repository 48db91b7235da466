// The spin wheel on the real game, by taps: which segment the drawn wheel
// shows under its pointer at each stop angle and that this is the one paid,
// one spin at a time however the panel is closed and opened, and a wait
// that runs on across a restart.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>

#include "economy/spin_stop_bag.h"
#include "economy/spin_wheel.h"
#include "playtest/game_fixture.h"

namespace pelverine::playtest {
namespace {

// A turn, the award medallion and the coins' flight, with frames to spare.
constexpr std::int64_t kSpinMs = 3200;

class SpinWheelGame : public GameFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(make(options()));
    startToTitle();
  }
  void startToTitle() {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(toTitle());
    answerBeginner();
  }
  // A finger on the spin button wherever it is drawn, also while it takes
  // no presses.
  void pressSpinner() {
    const display::Node* button = driver->findShown("spinner");
    ASSERT_NE(button, nullptr);
    const render::Rect box = button->stageBounds();
    driver->tapAt({box.x + box.width / 2, box.y + box.height / 2});
  }
  std::int32_t coins() { return driver->game().balances().coins(); }
  std::int32_t spins() { return shell().spins().SpinWheelCount(); }
  // The pegs of the segments, `h1` to `h8`, on the wheel's face.
  std::vector<display::Node*> pegs() {
    std::vector<display::Node*> found;
    display::Node* face = shell().spinWheel().wheel().childAt(0);
    for (int k = 1; k <= economy::SpinWheel::kSegments; ++k) {
      found.push_back(face->child("h" + std::to_string(k)));
    }
    return found;
  }
};

std::int32_t paysFor(int segment) {
  return economy::SpinWheel::kSegmentCoins.at(static_cast<std::size_t>(segment - 1));
}

double centreX(const render::Rect& box) { return box.x + box.width / 2; }
double centreY(const render::Rect& box) { return box.y + box.height / 2; }

TEST_F(SpinWheelGame, AtEveryStopAngleThePegUnderThePointerIsTheSegmentPaid) {
  tap("spwheel");
  ASSERT_TRUE(shell().spinWheel().shown());
  const display::Node* pointer = driver->findShown("sp");
  ASSERT_NE(pointer, nullptr);
  const render::Rect tip = pointer->stageBounds();
  economy::SpinStopBag bag([] { return 0.0; });
  for (int angle : bag.original()) {
    shell().spinWheel().wheel().setRotation(std::fmod(angle, 360.0));
    const int paid = shell().spinWheel().segmentUnderPointer();
    // Pegs are small: at every resting angle exactly one meets the pointer,
    // so no later segment is overruled by an earlier one.
    int meeting = 0;
    int topmost = 0;
    double topY = 1e9;
    const auto all = pegs();
    for (std::size_t k = 0; k < all.size(); ++k) {
      ASSERT_NE(all[k], nullptr);
      const render::Rect box = all[k]->stageBounds();
      if (!box.intersect(tip).empty()) ++meeting;
      if (centreY(box) < topY) {
        topY = centreY(box);
        topmost = static_cast<int>(k) + 1;
      }
    }
    EXPECT_EQ(meeting, 1) << angle;
    // The paid segment's peg stands right under the pointer's point, the
    // highest of the eight, and its number reads at the wheel's top.
    EXPECT_EQ(paid, topmost) << angle;
    EXPECT_NEAR(centreX(all[static_cast<std::size_t>(paid - 1)]->stageBounds()), centreX(tip), 2)
        << angle;
    const int expected = (8 - (angle % 360) / 45) % 8 + 1;
    EXPECT_EQ(paid, expected) << angle;
  }
}

TEST_F(SpinWheelGame, ASpinByTapsPaysTheSegmentItStopsOnAndTheCloseRingOpensTheStore) {
  // A new game has its spin at once: the title's wheel medallion is bright.
  const auto* button = dynamic_cast<const display::Clip*>(driver->findShown("spwheel"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->currentStep(), 2);
  const std::int32_t before = coins();
  tap("spwheel");
  tap("spinner");
  driver->advance(kSpinMs);
  const int segment = shell().spinWheel().segmentUnderPointer();
  ASSERT_GE(segment, 1);
  EXPECT_EQ(coins(), before + paysFor(segment));
  EXPECT_EQ(spins(), 0);
  // The wheel rests at its drawn angle, held within a half turn.
  EXPECT_LE(std::abs(shell().spinWheel().wheel().rotation()), 180);
  // The countdown comes with the first tick.
  driver->advance(economy::SpinWheel::kTickDelayMs + economy::SpinWheel::kTickMs);
  EXPECT_NE(driver->findShown("timebox"), nullptr);
  tap("sbtnClose");
  EXPECT_FALSE(shell().spinWheel().shown());
  EXPECT_EQ(button->currentStep(), 1);
  // Closing the wheel opens the store.
  EXPECT_TRUE(shell().store().shown());
}

TEST_F(SpinWheelGame, ClosingAndOpeningMidSpinStartsNoSecondSpinAndTheSpinStillPaysOnce) {
  struct Case {
    const char* when;
    std::int64_t closeAfterMs;
  };
  // During the turn, and during the award medallion's rise.
  for (const Case c : {Case{"turning", 300}, Case{"award", 1600}}) {
    SCOPED_TRACE(c.when);
    driver->game().mainStorage().fields().SpinWheelCount = 2;
    const std::int32_t before = coins();
    tap("spwheel");
    tap("spinner");
    driver->advance(c.closeAfterMs);
    tap("sbtnClose");
    tap("spwheel");
    pressSpinner();  // the spin under way is the only one
    driver->advance(kSpinMs);
    const int segment = shell().spinWheel().segmentUnderPointer();
    ASSERT_GE(segment, 1);
    EXPECT_EQ(coins(), before + paysFor(segment));
    EXPECT_EQ(spins(), 1);
    // Closed for good mid-turn: it lands and pays unseen.
    const std::int32_t unseen = coins();
    tap("spinner");
    tap("sbtnClose");
    driver->advance(kSpinMs);
    EXPECT_EQ(spins(), 0);
    EXPECT_GT(coins(), unseen);
    tap("sbtnClose");  // the last spin's end opened the wheel again
  }
}

TEST_F(SpinWheelGame, ARestartDuringTheWaitResumesTheCountdownFromTheStoredStart) {
  tap("spwheel");
  tap("spinner");
  driver->advance(kSpinMs);
  tap("sbtnClose");
  ASSERT_EQ(spins(), 0);
  const double stamp = driver->game().mainStorage().fields().spinentry;
  driver->calendar().setDate(driver->calendar().epochMs() + std::int64_t{2} * 3'600'000);
  startToTitle();  // as after the program was ended
  EXPECT_EQ(spins(), 0);
  EXPECT_EQ(driver->game().mainStorage().fields().spinentry, stamp);
  tap("spwheel");
  driver->advance(economy::SpinWheel::kTickDelayMs + economy::SpinWheel::kTickMs);
  EXPECT_EQ(shell().spins().spintimeformat().hours, 21);
  // The day runs out: the spin is back and the wheel opens by itself.
  tap("sbtnClose");
  driver->calendar().setDate(static_cast<std::int64_t>(stamp) + economy::SpinWheel::onedaytime);
  driver->advance(economy::SpinWheel::kTickMs);
  EXPECT_EQ(spins(), 1);
  EXPECT_TRUE(shell().spinWheel().shown());
}

}  // namespace
}  // namespace pelverine::playtest
