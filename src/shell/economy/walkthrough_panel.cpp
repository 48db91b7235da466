/*
 * Shows the offer of a level's walkthrough video in one of three states: buy it, short of coins,
 * or already bought. show() picks the state, then shows the one button that fits, sets the tick
 * box, writes the words anew and brings the panel to the top. Presses go to the owner's actions,
 * and the panel itself neither charges coins nor changes its state. The balance is kept in coins_
 * because the field that shows it is replaced on each show().
 */
#include "shell/economy/walkthrough_panel.h"

#include <string>

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

using economy::WalkthroughStep;

// These three buttons stand for the three states, and show() makes one of them visible at a time.
// They share a single label, placed in kButtonBox.
constexpr const char* kConfirm = "btnConfirm";
constexpr const char* kEarn = "btnConfirm1";
constexpr const char* kAgain = "btnConfirm2";
constexpr const char* kClose = "btnClose";
constexpr const char* kCheckBox = "chk_box";
constexpr const char* kPricePlate = "price";
constexpr const char* kClear = "clear";
constexpr const char* kTicked = "ticked";

// On the screen, the plate, the purse and the plaques, in art pixels.
constexpr TextBox kTitleBox{900, 226, 480, 100};
constexpr TextBox kMessageBox{900, 336, 480, 294};
constexpr TextBox kPriceBox{588, 660, 174, 60};
constexpr TextBox kCoinsBox{626, 758, 138, 56};
constexpr TextBox kButtonBox{1004, 712, 240, 106};
// Under the tick box, as wide as the board allows, so a short label stays
// on one line.
constexpr TextBox kCheckBox_{1200, 832, 256, 90};
constexpr double kTitleSize = 44;
constexpr double kMessageSize = 30;
constexpr double kNumberSize = 40;
constexpr double kButtonSize = 38;
constexpr double kCheckSize = 22;
// The amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

// Holds a text key and English words for the message and for the button. The pointers refer to
// string literals, so the struct can be returned and copied freely.
struct StepWords {
  const char* messageKey;
  const char* message;
  const char* buttonKey;
  const char* button;
};

StepWords wordsOf(WalkthroughStep step) {
  switch (step) {
    case WalkthroughStep::shortOfCoins:
      return {"walk.short.body", "You need more coins for this level's walkthrough video.",
              "walk.earn_button", "Get coins"};
    case WalkthroughStep::bought:
      return {"walk.bought.body", "This walkthrough is yours. Watch it again for free.",
              "walk.again_button", "Watch"};
    // Covers the buy state. The reset step does not arrive here from show(), which has already
    // turned it into buy.
    default:
      return {"walk.buy.body", "Stuck? Watch a video of this level solved step by step.",
              "walk.buy_button", "Watch"};
  }
}

}  // namespace

WalkthroughPanel::WalkthroughPanel(const PanelParts& parts, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  root_ = &addPanel(parts_.layer, parts_.screen.library, kWalkthroughPanelName,
                    kWalkthroughPanelSymbol);
  art_ = root_->childAt(1);
  // This helper is gone when the constructor ends, but the handlers stay. They refer to the
  // members of actions_ and not to copies, so the panel must keep its address while its controls
  // can be pressed.
  auto wire = [this](const char* name, const std::function<void()>& action) {
    wireControl(art_->child(name), display::EventType::Press, [this, &action] {
      if (!shown()) return;
      if (parts_.click) parts_.click();
      if (action) action();
    });
  };
  wire(kConfirm, actions_.confirm);
  wire(kEarn, actions_.earn);
  wire(kAgain, actions_.watchAgain);
  wire(kClose, actions_.close);
  wire(kCheckBox, actions_.checkBox);
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  // The words lie over the art, so they take no input; otherwise a label could catch the press
  // meant for the button under it.
  words_->setInputEnabled(false);
}

void WalkthroughPanel::show(WalkthroughStep step, std::int32_t price, bool ticked) {
  // The reset step's whole work is to return the panel to the offer.
  step_ = step == WalkthroughStep::reset ? WalkthroughStep::buy : step;
  const auto showPart = [this](const char* name, bool visible) {
    if (display::Node* part = art_->child(name)) part->setVisible(visible);
  };
  showPart(kConfirm, step_ == WalkthroughStep::buy);
  showPart(kEarn, step_ == WalkthroughStep::shortOfCoins);
  showPart(kAgain, step_ == WalkthroughStep::bought);
  // A bought walkthrough costs nothing, so its plate is taken down.
  showPart(kPricePlate, step_ != WalkthroughStep::bought);
  showTicked(ticked);
  writeWords(price);
  showOnTop(*root_);
}

void WalkthroughPanel::writeWords(std::int32_t price) {
  // This removes the field txtCoins points to. The pointer is stale until it is set again at the
  // end, so nothing in between may use it or return early.
  words_->removeChildren();
  const ShellTexts& texts = parts_.screen.texts;
  // The language is read on each call, so a change of language shows the next time the panel is
  // shown.
  const std::string& language = texts.language();
  const StepWords words = wordsOf(step_);
  addText(*words_, texts.text("walk.title", "Walkthrough"), kTitleBox, Ink::Dark, kTitleSize,
          language)
      .setName("txt2");
  addText(*words_, texts.text(words.messageKey, words.message), kMessageBox, Ink::Dark,
          kMessageSize, language)
      .setName("txt3");
  addText(*words_, texts.text(words.buttonKey, words.button), kButtonBox, Ink::Pale, kButtonSize,
          language);
  addText(*words_, texts.text("walk.dont_show", "Don't show again"), kCheckBox_, Ink::Pale,
          kCheckSize, language);
  // A bought walkthrough gets an empty price, in keeping with the plate that show() hides.
  addText(*words_, step_ == WalkthroughStep::bought ? "" : std::to_string(price), kPriceBox,
          Ink::Pale, kNumberSize, kNumberLanguage)
      .setName("num");
  txtCoins =
      &addText(*words_, std::to_string(coins_), kCoinsBox, Ink::Pale, kNumberSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
}

void WalkthroughPanel::showBalance(std::int32_t coins) {
  // The amount is kept even when no field exists yet. With showBalance(40) before the first
  // show(), coins_ holds 40 and writeWords later creates the field with "40".
  coins_ = coins;
  if (txtCoins != nullptr) txtCoins->setText(std::to_string(coins));
}

// The look changes here and not on the press itself: a press runs the checkBox action, and the
// owner then passes in the new state. Without a clip of that name nothing happens.
void WalkthroughPanel::showTicked(bool ticked) {
  if (auto* box = dynamic_cast<display::Clip*>(art_->child(kCheckBox))) {
    box->gotoAndStop(ticked ? kTicked : kClear);
  }
}

}  // namespace pelverine::shell
