/*
 * Builds a hidden card once, refills its words at each opening, and lets a countdown decide which
 * button shows. Both buttons lead to the same press handler, which runs the leave callback given
 * at opening at most once. A press does not itself hide the card; close does.
 */
#include "shell/panels/ad_card.h"

#include <string>
#include <utility>

#include "shell/kit/screen_kit.h"
#include "shell/panels/panel_layer.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

using services::ads::AdKind;

constexpr const char* kCloseButton = "closeBtn";
constexpr const char* kSkipButton = "skipBtn";
// In the card's scene pixels.
constexpr TextBox kTitleBox{660, 250, 600, 80};
constexpr TextBox kNoteBox{640, 350, 640, 200};
constexpr TextBox kStatusBox{640, 560, 640, 70};
constexpr TextBox kSecondsBox{895, 668, 130, 100};
constexpr TextBox kCloseBox{800, 890, 320, 96};
constexpr TextBox kSkipBox{1580, 200, 260, 60};
constexpr double kTitleSize = 44;
constexpr double kNoteSize = 28;
constexpr double kStatusSize = 26;
constexpr double kSecondsSize = 60;
constexpr double kCloseSize = 36;
constexpr double kSkipSize = 20;

}  // namespace

AdCard::AdCard(display::Node& layer, display::ClipLibrary& library, const ShellTexts& texts,
               std::function<void()> click)
    : texts_(texts), click_(std::move(click)) {
  root_ = &addPanel(layer, library, kAdCardName, kAdCardSymbol);
  // The art is taken by position, so this relies on addPanel putting it second among the panel's
  // children.
  art_ = root_->childAt(1);
  closeBtn = art_->child(kCloseButton);
  skipBtn = art_->child(kSkipButton);
  wireControl(closeBtn, display::EventType::Press, [this] { press(); });
  wireControl(skipBtn, display::EventType::Press, [this] { press(); });
  // The words have a node of their own, so each opening can clear them without touching the art.
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void AdCard::open(AdKind kind, int seconds, std::function<void()> leave) {
  kind_ = kind;
  leave_ = std::move(leave);
  // The label pointers still refer to the removed fields until they are set below, so nothing may
  // use them in between.
  words_->removeChildren();
  const std::string& language = texts_.language();
  const bool video = kind == AdKind::RewardedVideo;
  addText(*words_, texts_.text("ads.card.title", "Advertisement"), kTitleBox, Ink::Dark, kTitleSize,
          language);
  addText(*words_,
          texts_.text("ads.card.note",
                      "An advertisement would play on this stage. None is connected to this game, "
                      "so this card stands in for it."),
          kNoteBox, Ink::Dark, kNoteSize, language);
  status_ = &addText(
      *words_,
      video ? texts_.text("ads.card.video", "Stay to the end to earn the reward.") : std::string(),
      kStatusBox, Ink::Dark, kStatusSize, language);
  status_->setName("status");
  seconds_ =
      &addText(*words_, std::to_string(seconds), kSecondsBox, Ink::Pale, kSecondsSize, language);
  seconds_->setName("countdown");
  closeLabel_ = &addText(*words_, texts_.text("ads.card.close", "Close"), kCloseBox, Ink::Pale,
                         kCloseSize, language);
  skipLabel_ = &addText(*words_, texts_.text("ads.card.skip", "Leave, no reward"), kSkipBox,
                        Ink::Pale, kSkipSize, language);
  // An opening with 0 seconds shows the close button at once; with 5, a video shows the skip
  // button and other kinds show neither.
  showButtons(seconds <= 0);
  showOnTop(*root_);
}

void AdCard::countdown(int secondsLeft) {
  if (seconds_ != nullptr) seconds_->setText(std::to_string(secondsLeft));
  // Zero and negative values both count as finished.
  if (secondsLeft > 0) return;
  showButtons(true);
  if (kind_ == AdKind::RewardedVideo && status_ != nullptr) {
    status_->setText(texts_.text("ads.card.earned", "Reward earned."));
  }
}

void AdCard::showButtons(bool finished) {
  // The close plaque once the time is up; before it, a video's ring.
  const bool skip = !finished && kind_ == AdKind::RewardedVideo;
  if (closeBtn != nullptr) closeBtn->setVisible(finished);
  if (closeLabel_ != nullptr) closeLabel_->setVisible(finished);
  if (skipBtn != nullptr) skipBtn->setVisible(skip);
  if (skipLabel_ != nullptr) skipLabel_->setVisible(skip);
}

void AdCard::press() {
  if (click_) click_();
  // Emptying leave_ before the call means a second press only clicks, and a leave callback that
  // opens the card again does not lose the new callback. The local copy also lives on if the
  // callback calls close.
  if (auto leave = std::exchange(leave_, {})) leave();
}

void AdCard::close() {
  // Drops the callback without running it, so closing from outside does not count as the player
  // leaving.
  leave_ = {};
  root_->setVisible(false);
}

}  // namespace pelverine::shell
