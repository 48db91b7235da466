#include "shell/economy/key_converter_popup.h"

#include <string>

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kButton = "convert_btn";
constexpr const char* kCoins = "coin1";
// Where the words go, in scene pixels of the converter's art.
constexpr TextBox kMessageBox{640, 214, 640, 100};
constexpr TextBox kKeysBox{650, 640, 230, 70};
constexpr TextBox kCoinsBox{1040, 640, 230, 70};
constexpr TextBox kButtonBox{770, 792, 380, 92};
constexpr double kMessageSize = 34;
constexpr double kNumberSize = 44;
constexpr double kButtonSize = 40;
// The amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

}  // namespace

KeyConverterPopup::KeyConverterPopup(ScreenParts parts, display::Node& layer,
                                     economy::Balances& balances)
    : parts_(parts), balances_(balances) {
  root_ = &addPanel(layer, parts_.library, kKeyConverterName, kKeyConverterSymbol);
  art_ = root_->childAt(1);
  coin1 = std::make_unique<CoinCollectClip>(*art_, kCoins, kCollectLong, parts_.audio,
                                            [this] { key_converter_popup_VisibleFalse(); });
  wireButton(art_->child(kButton), display::EventType::Press, parts_.audio,
             [this] { Key_convert(); });
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void KeyConverterPopup::writeWords() {
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addText(*words_, texts.text("coins.keys.message", "Each key is worth 5 coins."), kMessageBox,
          Ink::Dark, kMessageSize, language)
      .setName("txt");
  addText(*words_, texts.text("coins.keys.button", "Exchange"), kButtonBox, Ink::Pale, kButtonSize,
          language)
      .setName("convert_btn_txt");
  txtKeys = &addText(*words_, "", kKeysBox, Ink::Pale, kNumberSize, kNumberLanguage);
  txtKeys->setName("txtKeys");
  txtCoins = &addText(*words_, "", kCoinsBox, Ink::Pale, kNumberSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
}

void KeyConverterPopup::showBalances() {
  txtCoins->setText(balanceText(balances_.coins()));
  txtKeys->setText(balanceText(balances_.keys()));
}

void KeyConverterPopup::key_converter_popup_Visible() {
  later_.cancel();
  writeWords();
  showBalances();
  coin1->rest();
  showOnTop(*root_);
}

void KeyConverterPopup::Key_convert() {
  // A press while the coins fly does not start them over.
  if (!shown() || coin1->playing()) return;
  coin1->play();
}

void KeyConverterPopup::key_converter_popup_VisibleFalse() {
  balances_.convertKeys();
  showBalances();
  // A second tap's coins land while the first close is pending: it stays.
  if (later_.pending()) return;
  later_ = parts_.scheduler.after(kCloseMs, [this] {
    coin1->rest();
    root_->setVisible(false);
    balances_.updateCoins();
  });
}

void KeyConverterPopup::hide() {
  // Keys already changed are saved before the popup goes.
  if (later_.pending()) {
    later_.cancel();
    balances_.updateCoins();
  }
  coin1->rest();
  root_->setVisible(false);
}

bool KeyConverterPopup::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
