/*
 * Builds the prize wheel from the art and runs a spin as a chain of timed pictures. A press
 * reaches spinclickfun, which asks the SpinWheel for an angle and turns spinner1 to it;
 * stopspinner reads the segment under the pointer, awardStep raises the medallion, award tells the
 * wheel to pay, coinStep flies the coins and coincollected ends the spin. Each link starts the
 * next and they share step_ and won_, so their order must hold. Pictures looked up in the art may
 * be null, and their uses are guarded for that.
 */
#include "shell/economy/spin_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <spdlog/spdlog.h>

namespace pelverine::shell {
namespace {

// Scene pixels divided by this give node units: the axle at 680, 560 becomes a position of about
// 453.3, 373.3.
constexpr double kPixelsPerUnit = 1.5;
// Where the wheel's axle stands on the board, in scene pixels; the face's
// art is drawn round the same point.
constexpr double kAxleX = 680;
constexpr double kAxleY = 560;
// Each segment's number, across the segment this far from the axle.
constexpr double kNumberRadius = 190;
constexpr TextBox kNumberBox{-80, -48, 160, 96};
constexpr double kNumberSize = 44;
// Eight segments of 45 degrees fill the full turn, so this has to change together with
// SpinWheel::kSegments.
constexpr double kSegmentDegrees = 45;
constexpr TextBox kSpinBox{1240, 612, 260, 90};
constexpr TextBox kNextBox{1180, 322, 380, 66};
constexpr TextBox kBadgeBox{1484, 566, 88, 76};
constexpr TextBox kCoinsBox{1310, 158, 252, 82};
constexpr TextBox kWonBox{kAxleX - 130, kAxleY - 44, 260, 130};
constexpr std::array<TextBox, 3> kClockBoxes{
    TextBox{1176, 434, 108, 92}, TextBox{1316, 434, 108, 92}, TextBox{1456, 434, 108, 92}};
constexpr double kSpinSize = 40;
constexpr double kNextSize = 28;
constexpr double kBadgeSize = 36;
constexpr double kCoinsSize = 40;
constexpr double kWonSize = 64;
constexpr double kClockSize = 48;
// The medallion rises from this scale to its full size.
constexpr double kAwardFromScale = 0.3;
// The coins leave the medallion one after another, each taking this many
// steps to reach the purse's coin, in scene pixels.
constexpr int kCoinLagSteps = 2;
// These steps fit the panel's kCoinsLastStep: the fifth coin starts from step 2 + 4 * 2 = 10 and
// arrives ten steps later, at step 20. A longer lag, a longer flight or another coin needs a later
// last step, or the flight is cut short.
constexpr int kCoinFlightSteps = 10;
constexpr double kPurseX = 1282;
constexpr double kPurseY = 222;
// The flight takes its coins to start in a row 70 pixels below the axle, at x 620, 650, 680, 710
// and 740, so the row is centred on the axle.
constexpr double kGemY = kAxleY + 70;
constexpr double kGemFirstX = kAxleX - 60;
constexpr double kGemStepX = 30;
// The segment whose sound is the prize's; the others pop.
constexpr int kPrizeSegment = 5;
constexpr int kGems = 5;
// Numbers are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

// Folds an angle into the range above -180 up to and including 180, the same direction without the
// whole turns. For example 1845 becomes 45, 270 becomes -90, and -180 becomes 180.
double held(double degrees) {
  double angle = std::fmod(degrees, 360.0);
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  return angle;
}

// Pads one digit with a zero, so 7 gives "07" and 12 gives "12". The value must not be negative,
// since any number below 10 gets the zero in front.
std::string twoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

bool meet(const render::Rect& a, const render::Rect& b) { return !a.intersect(b).empty(); }

// A number placed on one of the art's pictures, by a box in the art's scene
// pixels, so that it shows and hides with the picture.
display::TextField* numberOn(display::Node* parent, const TextBox& box, Ink ink, double size) {
  if (parent == nullptr) return nullptr;
  display::TextField& field = addText(*parent, "", box, ink, size, kNumberLanguage);
  // The box is measured from the art's origin but the field now hangs from the picture, so the
  // picture's own offset is taken off again.
  field.setPosition(field.x() - parent->x(), field.y() - parent->y());
  return &field;
}

}  // namespace

SpinPanel::SpinPanel(PanelParts parts, display::Tweener& tweener, economy::SpinWheel& wheel,
                     const economy::Balances& balances, Actions actions)
    : parts_(std::move(parts)),
      tweener_(tweener),
      spinWheel_(wheel),
      balances_(balances),
      actions_(std::move(actions)),
      panel_(parts_.screen.library, parts_.layer, kSpinPanelSymbol, kSpinPanelName) {
  display::Node& art = panel_.art();
  buildWheel();
  sp = art.child("sp");
  spinner = dynamic_cast<display::Clip*>(art.child("spinner"));
  spinpurchase = dynamic_cast<display::Clip*>(art.child("spinpurchase"));
  ssr = art.child("ssr");
  s1 = art.child("s1");
  timebox = art.child("timebox");
  nextspin = art.child("nextspin");
  const ShellTexts& texts = parts_.screen.texts;
  if (spinner != nullptr) {
    texts_.add(texts, *spinner, "wheel.spin", "Spin", kSpinBox, Ink::Dark, kSpinSize)
        .setName("spinsstxt");
  }
  if (nextspin != nullptr) {
    texts_.add(texts, *nextspin, "wheel.next", "Next free spin in", kNextBox, Ink::Dark, kNextSize)
        .setName("txt");
  }
  sptxt = numberOn(ssr, kBadgeBox, Ink::Pale, kBadgeSize);
  sctxt = numberOn(&art, kCoinsBox, Ink::Pale, kCoinsSize);
  hrtxt = numberOn(timebox, kClockBoxes[0], Ink::Pale, kClockSize);
  mintxt = numberOn(timebox, kClockBoxes[1], Ink::Pale, kClockSize);
  sectxt = numberOn(timebox, kClockBoxes[2], Ink::Pale, kClockSize);
  // The amount won stands on the medallion and rises with it.
  if (s1 != nullptr) {
    // numberOn takes off the offset of ss1 alone, not that of s1 above it. Moving ss1 back by the
    // position of s1 makes up for that, so at full scale the amount stands in kWonBox.
    ss1 = &s1->addChild(std::make_unique<display::Node>("ss1"));
    ssb1 = numberOn(ss1, kWonBox, Ink::Pale, kWonSize);
    ss1->setPosition(-s1->x(), -s1->y());
  }
  // The resting place is kept with each coin because coinStep works out every position from it,
  // and restAward puts the coin back there.
  for (int i = 1; i <= kGems; ++i) {
    if (display::Node* gem = art.child("gem" + std::to_string(i))) {
      gems_.push_back({gem, {gem->x(), gem->y()}});
    }
  }
  if (sptxt != nullptr) sptxt->setName("sptxt");
  if (sctxt != nullptr) sctxt->setName("sctxt");
  if (ssb1 != nullptr) ssb1->setName("ssb1");
  // Wired once: a press with no spin left, or during a spin, only clicks.
  wireControl(spinner, display::EventType::Press, [this] { spinclickfun(); });
  wireControl(spinpurchase, display::EventType::Press, parts_.click);
  wireControl(panel_.control("sbtnClose"), display::EventType::Press, [this] { closspin(); });
  restAward();
  // The wheel calls back through these while the panel may be hidden. Both hold this panel's
  // address, so the panel has to be alive whenever the wheel can call them.
  economy::SpinWheelView view;
  view.countdown = [this] { spintimeformat(); };
  view.waitOver = [this] {
    if (actions_.onTitle && actions_.onTitle()) spin_fun();
  };
  spinWheel_.setView(std::move(view));
}

void SpinPanel::buildWheel() {
  display::Node& art = panel_.art();
  // The holder's origin is the axle, and the face inside it is moved back by the same amount.
  // Rotating the holder therefore turns the face about its drawn centre, and the numbers turn with
  // it.
  auto holder = std::make_unique<display::Node>("spinner1");
  holder->setPosition(kAxleX / kPixelsPerUnit, kAxleY / kPixelsPerUnit);
  spinner1 = holder.get();
  // Over the board, under the pointer and everything else.
  art.addChildAt(std::move(holder), art.childCount() > 0 ? 1 : 0);
  auto face = sceneOrEmpty(parts_.screen.library, kSpinFaceSymbol);
  face->setPosition(-kAxleX / kPixelsPerUnit, -kAxleY / kPixelsPerUnit);
  display::Node& placed = spinner1->addChild(std::move(face));
  for (int segment = 1; segment <= economy::SpinWheel::kSegments; ++segment) {
    display::Node* area = placed.child("h" + std::to_string(segment));
    if (area == nullptr) spdlog::error("the wheel's face has no segment 'h{}'", segment);
    // A missing segment is stored as null rather than left out, so that index i still means
    // segment i + 1.
    segments_.push_back(area);
    // The number across the segment, reading outwards from the axle.
    const double degrees = kSegmentDegrees * (segment - 1);
    const double radians = degrees * std::numbers::pi / 180.0;
    auto& across =
        spinner1->addChild(std::make_unique<display::Node>("n" + std::to_string(segment)));
    // Angles run clockwise from the top and y grows downwards, hence sine for x and minus cosine
    // for y. Segment 1 stands at 0, -126.7 and segment 3, at 90 degrees, at 126.7, 0.
    across.setPosition(kNumberRadius * std::sin(radians) / kPixelsPerUnit,
                       -kNumberRadius * std::cos(radians) / kPixelsPerUnit);
    across.setRotation(degrees);
    addText(
        across,
        std::to_string(economy::SpinWheel::kSegmentCoins[static_cast<std::size_t>(segment - 1)]),
        kNumberBox, Ink::Pale, kNumberSize, kNumberLanguage);
  }
}

void SpinPanel::spin_fun() {
  parts_.click();
  panel_.show();
  texts_.relabel(parts_.screen.texts);
  // A spin under way keeps its button, medallion and coins as they are.
  if (!spinWheel_.spinning()) {
    if (spinner != nullptr) {
      spinner->setInputEnabled(true);
      spinner->gotoAndStop(1);
    }
    restAward();
  }
  spintimeformat();
  showCount();
  if (sctxt != nullptr) sctxt->setText(std::to_string(balances_.coins()));
  if (spinpurchase != nullptr) spinpurchase->gotoAndStop(spinWheel_.spinsLeft() ? 2 : 1);
  if (!spinWheel_.spinsLeft()) spinWheel_.SpinWheelTimeHandler();
}

void SpinPanel::spinclickfun() {
  parts_.click();
  // The wheel decides whether a spin may start. Without an angle the press ends here, before any
  // picture or timer is touched.
  const auto angle = spinWheel_.startSpin();
  if (!angle) return;
  parts_.click();
  if (spinner != nullptr) {
    // The button stays disabled past its pressed look, through the turn and the award, until
    // coincollected enables it or spin_fun finds no spin under way.
    spinner->setInputEnabled(false);
    spinner->gotoAndStop(2);
  }
  press_ = parts_.screen.scheduler.after(kPressMs, [this] {
    if (spinner != nullptr) spinner->gotoAndStop(1);
    texts_.relabel(parts_.screen.texts);
    showCount();
    parts_.screen.audio.Playsound("spinwheelrotate");
  });
  turn_ = tweener_.to(*spinner1, {.rotation = static_cast<double>(*angle)}, kTurnMs,
                      display::Ease::EaseOut, [this] { stopspinner(); });
}

// Neighbouring bounding rectangles can overlap at the pointer, so the order of the loop decides
// which segment wins. Null segments are passed over, and a missing pointer gives 0.
int SpinPanel::segmentUnderPointer() const {
  if (sp == nullptr) return 0;
  const render::Rect pointer = sp->stageBounds();
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i] != nullptr && meet(segments_[i]->stageBounds(), pointer)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

void SpinPanel::stopspinner() {
  // The whole turns are dropped once the wheel stands still, which changes nothing on the screen
  // and lets the next turn start from a small angle.
  spinner1->setRotation(held(spinner1->rotation()));
  const int segment = segmentUnderPointer();
  won_ = spinWheel_.land(segment);
  // A landing that wins nothing ends the chain here, with no medallion and no coins.
  if (won_ == 0) return;
  parts_.screen.audio.Playsound(segment == kPrizeSegment ? "spingift" : "rrpop");
  step_ = 1;
  if (s1 != nullptr) {
    s1->setScale(kAwardFromScale);
    s1->setVisible(true);
  }
  awardClip_ = parts_.screen.scheduler.every(kStepMs, [this] { awardStep(); });
}

// Each tick raises the scale evenly from 0.3 at step 1 to 1 at step 10. The first tick makes step
// 2, so along is 1/9 and the scale about 0.38.
void SpinPanel::awardStep() {
  ++step_;
  const double along = static_cast<double>(step_ - 1) / (kAwardLastStep - 1);
  if (s1 != nullptr) s1->setScale(kAwardFromScale + (1 - kAwardFromScale) * along);
  if (step_ < kAwardLastStep) return;
  // The timer repeats, so it is cancelled before going on; otherwise the next tick would run
  // award() a second time.
  awardClip_.cancel();
  award();
}

void SpinPanel::award() {
  if (ssb1 != nullptr) ssb1->setText("+" + std::to_string(won_));
  // The wheel is told of the award before showCount, so the badge shows the count as it stands
  // afterwards.
  spinWheel_.award();
  showCount();
  parts_.screen.audio.Playsound("coinsmovement");
  // The medallion and the coins share step_. That works because awardClip_ is cancelled before the
  // coins' timer starts.
  step_ = kCoinsFirstStep;
  for (auto& [gem, rest] : gems_) {
    gem->setPosition(rest.first, rest.second);
    gem->setVisible(true);
  }
  coinClip_ = parts_.screen.scheduler.every(kStepMs, [this] { coinStep(); });
}

void SpinPanel::coinStep() {
  ++step_;
  for (std::size_t i = 0; i < gems_.size(); ++i) {
    auto& [gem, rest] = gems_[i];
    // Negative until the coin's turn comes, and the clamp then keeps it at rest. The second coin
    // (i = 1) at step 9 has 9 - 2 - 2 = 5 steps behind it and is halfway.
    const int started = step_ - kCoinsFirstStep - kCoinLagSteps * static_cast<int>(i);
    const double along = std::clamp(static_cast<double>(started) / kCoinFlightSteps, 0.0, 1.0);
    const double fromX = kGemFirstX + kGemStepX * static_cast<double>(i);
    // The constants give just the distance to fly, which is added to the resting place. The first
    // coin moves (1282 - 620) / 1.5 = 441.3 units right and 272 up.
    gem->setPosition(rest.first + (kPurseX - fromX) / kPixelsPerUnit * along,
                     rest.second + (kPurseY - kGemY) / kPixelsPerUnit * along);
    gem->setVisible(along < 1.0);
  }
  if (step_ < kCoinsLastStep) return;
  coinClip_.cancel();
  coincollected();
}

void SpinPanel::coincollected() {
  // The wheel closes the spin first, because the count, spinsLeft and spin_fun below all read its
  // state.
  spinWheel_.collected();
  if (spinner != nullptr) spinner->setInputEnabled(true);
  restAward();
  // award() leaves the purse's number alone; it is rewritten here, when the last coin has arrived.
  if (sctxt != nullptr) sctxt->setText(std::to_string(balances_.coins()));
  showCount();
  if (!spinWheel_.spinsLeft()) {
    if (spinpurchase != nullptr) spinpurchase->gotoAndStop(1);
    // The last spin refreshes the panel, which opens it again on the title
    // when it was closed meanwhile.
    if (shown() || (actions_.onTitle && actions_.onTitle())) spin_fun();
  }
}

void SpinPanel::closspin() {
  parts_.click();
  closespinpanel();
  if (actions_.earnCoins) actions_.earnCoins(0);
}

void SpinPanel::closespinpanel() {
  panel_.hide();
  if (ssr != nullptr) ssr->setVisible(true);
  // A spin under way keeps its medallion and coins while hidden, and coincollected clears them
  // when it ends.
  if (!spinWheel_.spinning()) restAward();
  if (actions_.spwheelshow) actions_.spwheelshow();
}

void SpinPanel::restAward() {
  if (s1 != nullptr) s1->setVisible(false);
  for (auto& [gem, rest] : gems_) {
    gem->setVisible(false);
    gem->setPosition(rest.first, rest.second);
  }
}

// Runs on each refresh and whenever the wheel reports its countdown. The digits hang from timebox,
// so they hide with it, and are written even while hidden.
void SpinPanel::spintimeformat() {
  const bool waiting = spinWheel_.waitShown();
  if (timebox != nullptr) timebox->setVisible(waiting);
  if (nextspin != nullptr) nextspin->setVisible(waiting);
  const economy::SpinWheel::Countdown left = spinWheel_.spintimeformat();
  if (hrtxt != nullptr) hrtxt->setText(twoDigits(left.hours));
  if (mintxt != nullptr) mintxt->setText(twoDigits(left.minutes));
  if (sectxt != nullptr) sectxt->setText(twoDigits(left.seconds));
}

void SpinPanel::showCount() {
  if (sptxt != nullptr) sptxt->setText(std::to_string(spinWheel_.SpinWheelCount()));
}

}  // namespace pelverine::shell
