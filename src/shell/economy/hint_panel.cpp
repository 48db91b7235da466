/*
 * Puts the paid hints' not-enough-coins step on screen and carries its presses back to them. The
 * constructor lays out texts and buttons, then links both ways: button handlers call hints_, and
 * hints_ gets a view of callbacks that show, hide and update this panel. The balance arrives by
 * two paths, that view and a counter registered with the balances, and both end in showCoins().
 * The hourglass's visibility is itself the waiting state, so showing and hiding the panel both put
 * it back to rest.
 */
#include "shell/economy/hint_panel.h"

#include <string>

#include "economy/video_rewards.h"

namespace pelverine::shell {
namespace {

constexpr const char* kStoreButton = "btnConfirm";
constexpr const char* kPurseButton = "btnConfirm1";
constexpr const char* kVideoButton = "btnConfirm_ADS";
constexpr const char* kCloseButton = "btnClose";
constexpr const char* kRewardBadge = "Xreward";
constexpr const char* kSpinner = "pros";
constexpr int kSpinnerFirstStep = 2;

// Places on the slate, in scene pixels; the words are chalked on it.
constexpr TextBox kTitleBox{600, 222, 720, 100};
constexpr TextBox kBodyBox{600, 334, 720, 92};
constexpr TextBox kOfferBox{964, 428, 360, 172};
// Scripts with tall lines (Arabic, Thai, Hindi) need the height to stay
// readable; the caption stands over the balance, clear of the offer.
constexpr TextBox kCoinsCaptionBox{778, 424, 150, 82};
// Ends at x 928 (778 + 150), 36 pixels short of the offer, which starts at 964.
constexpr TextBox kCoinsBox{778, 504, 150, 68};
constexpr TextBox kStoreBox{690, 674, 220, 100};
constexpr TextBox kVideoBox{1108, 674, 190, 100};
constexpr TextBox kRewardBox{1280, 646, 72, 34};
constexpr double kTitleSize = 44;
constexpr double kBodySize = 28;
constexpr double kOfferSize = 26;
constexpr double kCaptionSize = 22;
constexpr double kCoinsSize = 44;
constexpr double kButtonSize = 34;
constexpr double kRewardSize = 22;
// The amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

}  // namespace

// The parts are moved into parts_ first, so the later initializers and the body read the member;
// parts_ must stay declared before panel_.
HintPanel::HintPanel(PanelParts parts, host::MainStorage& main, economy::Balances& balances,
                     economy::HintLevel level, economy::HintRoutes routes)
    : parts_(std::move(parts)),
      panel_(parts_.screen.library, parts_.layer, kHintPanelSymbol, kHintPanelName),
      hints_(main, balances, std::move(level), std::move(routes)) {
  display::Node& art = panel_.art();
  art.setName(kHintPanelArt);
  const ShellTexts& texts = parts_.screen.texts;
  words_.add(texts, art, "hints.short.title", "Not enough coins", kTitleBox, Ink::Pale, kTitleSize)
      .setName("txt1");
  words_
      .add(texts, art, "hints.short.body", "This hint costs more coins than your purse holds.",
           kBodyBox, Ink::Pale, kBodySize)
      .setName("txt5");
  words_
      .add(texts, art, "hints.short.offer",
           "Get more in the store, or watch a short video for free coins.", kOfferBox, Ink::Pale,
           kOfferSize)
      .setName("txt6");
  if (display::Node* store = panel_.control(kStoreButton)) {
    words_.add(texts, *store, "hints.short.store", "Store", kStoreBox, Ink::Pale, kButtonSize)
        .setName("txt7");
  }
  words_
      .add(texts, art, "hints.short.coins", "Your coins", kCoinsCaptionBox, Ink::Pale, kCaptionSize)
      .setName("txt8");
  if (display::Node* video = panel_.control(kVideoButton)) {
    words_.add(texts, *video, "hints.short.video", "Watch", kVideoBox, Ink::Pale, kButtonSize)
        .setName("label");
  }
  txtCoins = &addText(art, "", kCoinsBox, Ink::Pale, kCoinsSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
  if (display::Node* badge = panel_.control(kRewardBadge)) {
    display::TextField& amount = addText(*badge, "+" + std::to_string(economy::WATCH_VIDEO_COINS),
                                         kRewardBox, Ink::Pale, kRewardSize, kNumberLanguage);
    // The box is in scene pixels, but a child is placed relative to its parent, so the badge's own
    // position is taken off: a field at x 1290 in a badge at x 1270 goes to 20.
    amount.setPosition(amount.x() - badge->x(), amount.y() - badge->y());
  }
  pros = dynamic_cast<display::Clip*>(panel_.control(kSpinner));
  if (pros != nullptr) {
    pros->gotoAndStop(1);
    pros->setVisible(false);
  }

  economy::PaidHints* hints = &hints_;
  const std::function<void()> click = parts_.click;
  // Wraps an action so that the click sounds first. The click is copied into the wrapper and may
  // be empty; the action must be callable.
  auto clicked = [click](std::function<void()> action) {
    return [click, action = std::move(action)] {
      if (click) click();
      action();
    };
  };
  wireControl(panel_.control(kStoreButton), display::EventType::Press,
              clicked([hints] { hints->btnConfirm(); }));
  wireControl(panel_.control(kPurseButton), display::EventType::Press,
              clicked([hints] { hints->btnConfirm1(); }));
  // The video plaque is silent: the video's own sound follows at once.
  wireControl(panel_.control(kVideoButton), display::EventType::Press, [this] {
    // The hourglass starts before the request, so that if the call hides the panel at once, hide()
    // finds it turning and stops it; in the other order it would be left turning.
    if (pros != nullptr) {
      pros->setVisible(true);
      pros->gotoAndPlay(kSpinnerFirstStep);
    }
    hints_.btnConfirm_ADS();
  });
  wireControl(panel_.control(kCloseButton), display::EventType::Press,
              clicked([hints] { hints->btnClose(); }));

  economy::HintPanelView view;
  view.showShort = [this](std::int32_t coins) { showShort(coins); };
  view.hide = [this] { hide(); };
  view.shown = [this] { return shown(); };
  view.showCoins = [this](std::int32_t coins) { showCoins(coins); };
  hints_.setPanel(std::move(view));
  // Only the coins are used here; the second value is ignored. counter_ is the last member, so it
  // is destroyed before the members its callback reads.
  counter_ = balances.addCounter(economy::CounterPlace::HintPanel,
                                 [this](std::int32_t coins, double) { showCoins(coins); });
}

void HintPanel::showShort(std::int32_t coins) {
  words_.relabel(parts_.screen.texts);
  showCoins(coins);
  // Clears a wait left from an earlier video request, so the panel opens with waiting() false.
  if (pros != nullptr) {
    pros->gotoAndStop(1);
    pros->setVisible(false);
  }
  panel_.show();
}

void HintPanel::hide() {
  if (pros != nullptr) {
    pros->gotoAndStop(1);
    pros->setVisible(false);
  }
  panel_.hide();
}

void HintPanel::showCoins(std::int32_t coins) {
  if (txtCoins != nullptr) txtCoins->setText(std::to_string(coins));
}

bool HintPanel::waiting() const { return pros != nullptr && pros->visible(); }

}  // namespace pelverine::shell
