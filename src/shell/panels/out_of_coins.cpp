#include "shell/panels/out_of_coins.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

// Where the words go, in scene pixels of the notice's art: the labels under
// the plaques' marks, the message on the tag beside the empty purse.
constexpr TextBox kHomeBox{166, 80, 146, 54};
constexpr TextBox kMessageBox{414, 28, 340, 106};
constexpr TextBox kStoreBox{782, 80, 146, 54};
constexpr double kMessageSize = 24;
constexpr double kButtonSize = 28;

}  // namespace

OutOfCoinsPopup::OutOfCoinsPopup(ScreenParts parts, display::Node& layer, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  // No veil: the level plays on beneath the notice.
  root_ = &addNotice(layer, parts_.library, kOutOfCoinsName, kOutOfCoinsSymbol);
  display::Node* art = root_->childAt(0);
  auto wire = [art](const char* name, const std::function<void()>& action) {
    display::Node* button = art->child(name);
    if (button == nullptr) return;
    button->setHandCursor(true);
    button->on(display::EventType::Press, "coins", [&action](display::Event&) {
      if (action) action();
    });
  };
  wire("storebtn", actions_.store);
  wire("homebtn", actions_.home);
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void OutOfCoinsPopup::show() {
  const ShellTexts& texts = parts_.texts;
  // Shown again at every tick: the words change only with the language,
  // which the HUD's globe can switch while the notice is up.
  if (shown() && shownLanguage_ == texts.language()) return;
  shownLanguage_ = texts.language();
  words_->removeChildren();
  const std::string& language = texts.language();
  addText(*words_,
          texts.text("coins.out", "Your coins are spent. Earn more in the store, or go home."),
          kMessageBox, Ink::Dark, kMessageSize, language)
      .setName("txt1");
  addText(*words_, texts.text("coins.store", "Store"), kStoreBox, Ink::Pale, kButtonSize, language);
  addText(*words_, texts.text("coins.home", "Home"), kHomeBox, Ink::Pale, kButtonSize, language);
  showOnTop(*root_);
}

void OutOfCoinsPopup::hide() { root_->setVisible(false); }

bool OutOfCoinsPopup::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
