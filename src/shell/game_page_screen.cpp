/*
 * Drives the page that stands while a level loads: a one-shot animation or a percent bar shows the
 * load, and an error with retry takes the place of the loading text when it fails. The constructor
 * finds the scene's parts and adds the labels, enter() resets them on an arrival, and playLoader()
 * or showBar() then picks the indicator. That choice is kept in barInUse_, which decides whether
 * showProgress() has an effect. The timer homeLater_ brings Home in late, and the methods that end
 * the wait cancel it.
 */
#include "shell/game_page_screen.h"

#include <algorithm>

namespace pelverine::shell {
namespace {

constexpr const char* kAnimation = "LoaderBar1";
constexpr const char* kBar = "LoaderBar";
constexpr const char* kBarFill = "bar_fill";
constexpr const char* kErrorArt = "txtInfo1";
constexpr const char* kRetryButton = "refresBtn";
constexpr const char* kHomeButton = "Homebtn";
constexpr const char* kSlowArt = "weak";
// The loader animation: step 1 rests, it plays from step 2 to its last.
constexpr int kAnimationFirstStep = 2;
// Home shows this long after the page is entered or a retry starts.
constexpr std::int64_t kHomeDelayMs = 1600;
constexpr int kFullPercent = 100;

constexpr TextBox kLoadBox{660, 916, 600, 60};
constexpr TextBox kErrorBox{560, 330, 800, 170};
constexpr TextBox kRetryBox{800, 648, 320, 96};
constexpr TextBox kSlowBox{1496, 880, 330, 110};
constexpr double kLoadSize = 24;
constexpr double kSlowSize = 22;
constexpr double kErrorSize = 28;
constexpr double kRetrySize = 32;

}  // namespace

GamePageScreen::GamePageScreen(ScreenParts parts, display::Node& parent, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kGamePageSymbol);
  // A part that the scene lacks stays null, which is why later methods test these pointers before
  // use. The labels are created here in any case and are used without a test.
  animation_ = dynamic_cast<display::Clip*>(scene->child(kAnimation));
  bar_ = scene->child(kBar);
  fill_ = scene->child(kBarFill);
  errorArt_ = scene->child(kErrorArt);
  slowArt_ = scene->child(kSlowArt);
  loadText_ =
      &addLabel(*scene, parts_.texts, "page.loading", "Loading…", kLoadBox, Ink::Pale, kLoadSize);
  errorText_ = &addLabel(*scene, parts_.texts, "page.error", "The level could not be opened.",
                         kErrorBox, Ink::Dark, kErrorSize);
  retryText_ =
      &addLabel(*scene, parts_.texts, "page.retry", "Retry", kRetryBox, Ink::Pale, kRetrySize);
  slowText_ = &addLabel(*scene, parts_.texts, "page.slow",
                        "This is taking a while. The level is still opening.", kSlowBox, Ink::Dark,
                        kSlowSize);
  if (animation_ != nullptr) {
    animation_->gotoAndStop(1);
    // The script empties atEnd_ before it calls what was in it, so a callback runs at most once
    // and may itself call playLoader() with a new one.
    animation_->setStepScript(animation_->totalSteps(), [this](display::Clip& self) {
      self.stop();
      if (auto atEnd = std::exchange(atEnd_, {})) atEnd();
    });
  }
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
}

void GamePageScreen::enter() {
  root_->setVisible(true);
  // The percent bar stands until the search picks the loader for the level.
  setBarInUse(true);
  // This needs the bar put in use first: after a level that used the animation, barInUse_ would
  // still be false and the call would return without resetting the fill.
  showProgress(0);
  loadText_->setVisible(true);
  setError(false);
  setSlow(false);
  // Home starts the title music, which stops every sound: it clicks after that.
  wireQuietButton(root_->child(kHomeButton), display::EventType::Click, actions_.home);
  wireButton(root_->child(kRetryButton), display::EventType::Click, parts_.audio, actions_.retry);
  showHomeLater();
}

void GamePageScreen::playLoader(std::function<void()> atEnd) {
  atEnd_ = std::move(atEnd);
  if (animation_ == nullptr) {
    // Without its animation the page loads at once.
    if (auto run = std::exchange(atEnd_, {})) run();
    return;
  }
  setBarInUse(false);
  animation_->setVisible(true);
  animation_->gotoAndPlay(kAnimationFirstStep);
}

void GamePageScreen::showBar() {
  if (animation_ != nullptr) {
    animation_->gotoAndStop(1);
    animation_->setVisible(false);
  }
  setBarInUse(true);
}

void GamePageScreen::setBarInUse(bool inUse) {
  barInUse_ = inUse;
  if (bar_ != nullptr) bar_->setVisible(inUse);
  if (fill_ != nullptr) fill_->setVisible(inUse);
}

void GamePageScreen::showProgress(int percent) {
  // Under the loader animation the load's steps show nothing.
  if (!barInUse_) return;
  // At 100 or more both parts are hidden, and a lower value shows them again, so the
  // showProgress(0) of a retry brings the bar back.
  const bool done = percent >= kFullPercent;
  if (bar_ != nullptr) bar_->setVisible(!done);
  if (fill_ == nullptr) return;
  fill_->setVisible(!done);
  // The fill is scaled to its share of the full width: 45 gives 0.45 and -5 is held at 0. The
  // divisor is a double because 45 / 100 in integers would give 0.
  fill_->setScaleX(std::clamp(percent, 0, kFullPercent) / static_cast<double>(kFullPercent));
}

void GamePageScreen::showSlow() { setSlow(true); }

void GamePageScreen::setSlow(bool shown) {
  if (slowArt_ != nullptr) slowArt_->setVisible(shown);
  slowText_->setVisible(shown);
}

void GamePageScreen::showError() {
  // After an error Home is shown at once, so the rest of its delay is dropped.
  homeLater_.cancel();
  loadText_->setVisible(false);
  setError(true);
  if (display::Node* home = root_->child(kHomeButton)) home->setVisible(true);
}

void GamePageScreen::retrying() {
  setError(false);
  loadText_->setVisible(true);
  showProgress(0);
  showHomeLater();
}

void GamePageScreen::stopLoader() {
  // Emptying the callback is what calls off the load: the script on the last step then only stops
  // the clip.
  atEnd_ = {};
  if (animation_ != nullptr) animation_->gotoAndStop(1);
  showProgress(0);
  homeLater_.cancel();
  setError(false);
}

void GamePageScreen::handedOver() {
  // A level ready after 900 ms would otherwise see Home come back 700 ms later, when the timer ran
  // out.
  homeLater_.cancel();
  loadText_->setVisible(false);
  if (bar_ != nullptr) bar_->setVisible(false);
  if (fill_ != nullptr) fill_->setVisible(false);
  if (display::Node* home = root_->child(kHomeButton)) home->setVisible(false);
}

void GamePageScreen::hide() {
  homeLater_.cancel();
  root_->setVisible(false);
}

// Hides Home and counts the delay from this call, so a retry waits the full 1600 ms again. Without
// the button no timer is started.
void GamePageScreen::showHomeLater() {
  display::Node* home = root_->child(kHomeButton);
  if (home == nullptr) return;
  home->setVisible(false);
  homeLater_ = parts_.scheduler.after(kHomeDelayMs, [home] { home->setVisible(true); });
}

void GamePageScreen::setError(bool shown) {
  if (errorArt_ != nullptr) errorArt_->setVisible(shown);
  if (display::Node* retry = root_->child(kRetryButton)) retry->setVisible(shown);
  errorText_->setVisible(shown);
  retryText_->setVisible(shown);
}

}  // namespace pelverine::shell
